pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Tidewisp.Kit
import Tidewisp.Monitor

// The Network tab: the download and upload cards, and a card listing the
// interfaces of the latest pass. Rows are kept by position and take each
// pass's records.
ColumnLayout {
    id: root
    objectName: "monitorNetworkTab"

    required property SystemMonitorViewModel viewModel
    required property MonitorTexts texts
    property bool isVisible: false

    spacing: 16

    RowLayout {
        spacing: 12
        Layout.fillWidth: true
        LargeNetworkCard {
            objectName: "downloadSpeedCard"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            icon: "arrow.down.circle.fill"
            title: root.texts.downloadSpeed
            speed: root.viewModel.networkDownload
            total: root.viewModel.totalDownload
            totalPrefix: root.texts.totalPrefix
            color: TidewispTheme.accent
            index: 0
            isVisible: root.isVisible
        }
        LargeNetworkCard {
            objectName: "uploadSpeedCard"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            icon: "arrow.up.circle.fill"
            title: root.texts.uploadSpeed
            speed: root.viewModel.networkUpload
            total: root.viewModel.totalUpload
            totalPrefix: root.texts.totalPrefix
            color: TidewispTheme.success
            index: 1
            isVisible: root.isVisible
        }
    }

    CardStyle {
        objectName: "interfacesCard"
        Layout.fillWidth: true

        ColumnLayout {
            spacing: 10
            RowLayout {
                spacing: 8
                SymbolImage {
                    name: "network"
                    size: 12
                    weight: Font.Bold
                    color: TidewispTheme.accent
                }
                Text {
                    text: root.texts.activeInterfaces
                    font: Fonts.ui(14, Font.DemiBold)
                    color: TidewispTheme.textPrimary
                    textFormat: Text.PlainText
                }
            }
            Repeater {
                model: root.viewModel.networkInterfaces.length
                delegate: InterfaceRow {
                    required property int index
                    objectName: "interfaceRow" + index
                    Layout.fillWidth: true
                    networkInterface: root.viewModel.networkInterfaces[index]
                    activeText: root.texts.activeBadge
                }
            }
        }
    }
}
