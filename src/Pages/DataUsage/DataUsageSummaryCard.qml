import QtQuick
import QtQuick.Layouts
import Tidewisp.Kit
import Tidewisp.DataUsage

// The totals of the chosen period: its title and total on the leading side,
// download over upload on the trailing side, and in the Month range with a
// cap the cap bar with "x GB used" and "of n GB" under it.
DataUsageCard {
    id: root

    required property DataUsageViewModel viewModel

    ColumnLayout {
        spacing: 12

        RowLayout {
            Layout.fillWidth: true

            ColumnLayout {
                spacing: 4
                Text {
                    objectName: "summaryTitle"
                    text: root.viewModel.summaryTitle
                    textFormat: Text.PlainText
                    font: Fonts.ui(11, Font.Medium)
                    color: TidewispTheme.textSecondary
                }
                Text {
                    objectName: "summaryTotal"
                    text: root.viewModel.totalText
                    textFormat: Text.PlainText
                    font: Fonts.rounded(28, Font.Bold)
                    color: TidewispTheme.textPrimary
                }
            }

            Item { Layout.fillWidth: true }

            ColumnLayout {
                spacing: 6
                Repeater {
                    model: [
                        { name: "summaryDownload", color: root.viewModel.downloadColor, text: root.viewModel.downloadText },
                        { name: "summaryUpload", color: root.viewModel.uploadColor, text: root.viewModel.uploadText }
                    ]
                    delegate: RowLayout {
                        id: totalRow
                        required property var modelData
                        Layout.alignment: Qt.AlignRight
                        spacing: 5
                        Rectangle {
                            Layout.preferredWidth: 7
                            Layout.preferredHeight: 7
                            radius: 3.5
                            color: totalRow.modelData.color
                        }
                        Text {
                            objectName: totalRow.modelData.name
                            text: totalRow.modelData.text
                            textFormat: Text.PlainText
                            font: Fonts.rounded(13, Font.DemiBold)
                            color: TidewispTheme.textPrimary
                        }
                    }
                }
            }
        }

        ColumnLayout {
            id: capSection
            objectName: "capSection"
            Layout.fillWidth: true
            visible: root.viewModel.capVisible
            spacing: 4

            readonly property color fillColor: TidewispPalette.named(root.viewModel.capColor)

            Item {
                id: capBar
                objectName: "capBar"
                Layout.fillWidth: true
                Layout.preferredHeight: 8
                ContinuousRectangle {
                    anchors.fill: parent
                    radius: 4
                    color: TidewispTheme.fillMedium
                }
                ContinuousRectangle {
                    objectName: "capFill"
                    x: capBar.LayoutMirroring.enabled ? capBar.width - width : 0
                    width: capBar.width * root.viewModel.capFill
                    height: capBar.height
                    radius: 4
                    mirrored: capBar.LayoutMirroring.enabled
                    // The colour's own gradient: a touch lighter at the top.
                    gradient: TidewispTheme.vertical(Qt.lighter(capSection.fillColor, 1.15), capSection.fillColor)
                }
            }
            RowLayout {
                Layout.fillWidth: true
                Text {
                    objectName: "capUsed"
                    text: root.viewModel.capUsedText
                    textFormat: Text.PlainText
                    font: Fonts.ui(10)
                    color: TidewispTheme.textSecondary
                }
                Item { Layout.fillWidth: true }
                Text {
                    objectName: "capLimit"
                    text: root.viewModel.capLimitText
                    textFormat: Text.PlainText
                    font: Fonts.ui(10)
                    color: TidewispTheme.textSecondary
                }
            }
        }
    }
}
