pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Tidewisp.Kit
import Tidewisp.Monitor

// The Storage tab: the volume's header, the bar of the five categories and
// the free space, its legend, and the total, available and used cards. The
// bar's segments follow its width (window resizes); a row wider than the bar
// is cut at the trailing end by the bar's rounded outline.
ColumnLayout {
    id: root
    objectName: "monitorStorageTab"

    required property SystemMonitorViewModel viewModel
    required property MonitorTexts texts
    property bool isVisible: false

    spacing: 16

    // The breakdown block, padded 10, no surface of its own.
    ColumnLayout {
        Layout.fillWidth: true
        Layout.margins: 10
        spacing: 12

        RowLayout {
            spacing: 8
            Layout.fillWidth: true
            SymbolImage {
                name: "internaldrive"
                size: 12
                weight: Font.Bold
                color: TidewispTheme.warning
            }
            Text {
                text: root.texts.volumeName
                font: Fonts.ui(14, Font.DemiBold)
                color: TidewispTheme.textPrimary
                textFormat: Text.PlainText
            }
            Item { Layout.fillWidth: true }
            Text {
                objectName: "storageHeader"
                text: MonitorDisplay.storageHeaderText(root.viewModel.storageUsedGB, root.viewModel.storageTotalGB)
                font: Fonts.rounded(12, Font.Medium)
                color: TidewispTheme.textSecondary
                textFormat: Text.PlainText
            }
        }

        Item {
            id: bar
            objectName: "storageBar"
            Layout.fillWidth: true
            implicitHeight: 14
            clip: true

            readonly property var segments: MonitorDisplay.storageBar(width,
                root.viewModel.systemDataPercent, root.viewModel.appsPercent, root.viewModel.documentsPercent,
                root.viewModel.mailPercent, root.viewModel.otherUsersPercent)
            readonly property var fills: [
                TidewispTheme.accent, TidewispTheme.accentLight, TidewispTheme.warning, SystemColors.purple,
                TidewispTheme.opacity(TidewispTheme.danger, 0.7), TidewispTheme.fillSubtle]

            // The rounded outline cuts the row where effects draw masks; the
            // software renderer cuts it square.
            layer.enabled: GlassTheme.effectsSupported(GraphicsInfo.api)
            layer.effect: OpacityMask {
                maskSource: ContinuousRectangle {
                    width: bar.width
                    height: bar.height
                    radius: 7
                    color: "white"
                }
            }

            Repeater {
                model: 6
                delegate: ContinuousRectangle {
                    required property int index
                    objectName: "storageSegment" + index
                    readonly property monitorBarSegment segment: bar.segments[index]
                    x: LayoutMirroring.enabled ? bar.width - segment.x - segment.width : segment.x
                    width: segment.width
                    height: bar.height
                    radius: 3
                    color: bar.fills[index]
                }
            }
        }

        RowLayout {
            spacing: 10
            Layout.fillWidth: true
            LegendItem {
                color: Qt.rgba(0.25, 0.45, 0.95, 1)
                label: root.texts.systemData
                value: MonitorDisplay.storageLegendText(root.viewModel.systemDataGB)
            }
            LegendItem {
                color: Qt.rgba(0.4, 0.6, 1.0, 1)
                label: root.texts.apps
                value: MonitorDisplay.storageLegendText(root.viewModel.appsGB)
            }
            LegendItem {
                color: Qt.rgba(1.0, 0.65, 0.15, 1)
                label: root.texts.docs
                value: MonitorDisplay.storageLegendText(root.viewModel.documentsGB)
            }
            LegendItem {
                color: SystemColors.purple
                label: root.texts.mail
                value: MonitorDisplay.storageLegendText(root.viewModel.mailGB)
            }
            LegendItem {
                color: Qt.rgba(0.95, 0.3, 0.35, 0.7)
                label: root.texts.otherUsers
                value: MonitorDisplay.storageLegendText(root.viewModel.otherUsersGB)
            }
            LegendItem {
                objectName: "freeLegend"
                color: Qt.rgba(1, 1, 1, 0.15)
                label: root.texts.free
                value: MonitorDisplay.storageWholeText(root.viewModel.freeGB)
            }
            Item { Layout.fillWidth: true }
        }
    }

    RowLayout {
        spacing: 12
        Layout.fillWidth: true
        StorageInfoCard {
            objectName: "totalCapacityCard"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            title: root.texts.totalCapacity
            value: MonitorDisplay.storageWholeText(root.viewModel.storageTotalGB)
            icon: "internaldrive"
        }
        StorageInfoCard {
            objectName: "availableCard"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            title: root.texts.available
            value: MonitorDisplay.storageWholeText(root.viewModel.freeGB)
            icon: "externaldrive.badge.checkmark"
        }
        StorageInfoCard {
            objectName: "usedCard"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            title: root.texts.used
            value: MonitorDisplay.storageWholeText(root.viewModel.storageUsedGB)
            icon: "externaldrive.badge.minus"
        }
    }
}
