import QtQuick
import QtQuick.Layouts
import Tidewisp.Kit
import Tidewisp.Settings

// The About card's content: the icon, the name, the version and the maker's
// link, and at the trailing end the update button.
Item {
    id: root

    required property SettingsViewModel viewModel
    required property SettingsTexts texts

    Layout.fillWidth: true
    implicitHeight: row.implicitHeight + 8
    implicitWidth: row.implicitWidth

    RowLayout {
        id: row
        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter }
        spacing: 8

        AppIconView {
            Layout.alignment: Qt.AlignVCenter
            size: 35
        }

        ColumnLayout {
            Layout.alignment: Qt.AlignVCenter
            spacing: 2

            Text {
                text: root.texts.productName
                font: Fonts.rounded(16, Font.Bold)
                color: TidewispTheme.textPrimary
                textFormat: Text.PlainText
            }
            Text {
                objectName: "versionText"
                text: root.viewModel.versionText
                font: Fonts.ui(12)
                color: TidewispTheme.textSecondary
                textFormat: Text.PlainText
            }
            Item {
                id: link
                objectName: "makerLink"
                Layout.topMargin: 2
                implicitWidth: linkRow.implicitWidth
                implicitHeight: linkRow.implicitHeight
                Accessible.role: Accessible.Link
                Accessible.name: root.viewModel.linkText

                Row {
                    id: linkRow
                    spacing: 3
                    SymbolImage {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "link"
                        size: 9
                        color: TidewispTheme.accent
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.viewModel.linkText
                        font.family: Fonts.uiFamily
                        font.pixelSize: 11
                        font.weight: Font.Medium
                        font.underline: true
                        color: TidewispTheme.accent
                        textFormat: Text.PlainText
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.viewModel.openLink()
                }
            }
        }

        Item { Layout.fillWidth: true }

        Item {
            id: updateButton
            objectName: "checkForUpdatesButton"
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: updateRow.implicitWidth + 28
            implicitHeight: updateRow.implicitHeight + 14
            Accessible.role: Accessible.Button
            Accessible.name: root.texts.checkForUpdates

            ContinuousRectangle {
                anchors.fill: parent
                radius: 8
                mirrored: updateButton.LayoutMirroring.enabled
                color: Qt.rgba(TidewispTheme.accent.r, TidewispTheme.accent.g, TidewispTheme.accent.b,
                               updateMouse.pressed ? 0.16 : 0.08)
                strokeWidth: 1
                strokeColor: Qt.rgba(TidewispTheme.accent.r, TidewispTheme.accent.g, TidewispTheme.accent.b, 0.2)
            }
            Row {
                id: updateRow
                anchors.centerIn: parent
                spacing: 6
                SymbolImage {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "arrow.triangle.2.circlepath"
                    size: 11
                    weight: Font.Medium
                    color: TidewispTheme.accent
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.texts.checkForUpdates
                    font: Fonts.ui(12, Font.Medium)
                    color: TidewispTheme.accent
                    textFormat: Text.PlainText
                }
            }
            MouseArea {
                id: updateMouse
                anchors.fill: parent
                onClicked: root.viewModel.checkForUpdates()
            }
        }
    }
}
