import QtQuick
import QtQuick.Controls
import Tidewisp.Kit

// The selection bar: the counts ("2 apps · 1 file") over the selected size,
// Clear, and Remove, which is disabled and reads "Removing..." with a spinner
// while a removal runs. The texts come formatted from the page model.
Item {
    id: root

    property string appCountText
    property string fileCountText
    property string sizeText
    property bool isRemoving: false
    property string clearText
    property string removeText
    property string removingText
    // What scrolls under the bar (the page's list): the glass blurs it.
    property Item blurSource: null

    signal clearClicked()
    signal removeClicked()

    readonly property alias removeButton: removeButton
    readonly property alias clearButton: clearButton

    implicitHeight: body.height + 16
    // The glass re-reads the part of the list under it only as a frame's
    // animations end: told here, it follows the bar's slide to its last step.
    onYChanged: glass.updateSample()

    Item {
        id: body
        anchors { left: parent.left; right: parent.right; leftMargin: 24; rightMargin: 24; top: parent.top }
        height: Math.max(summary.implicitHeight, removeButton.implicitHeight) + 24
        clip: true

        GlassBackground {
            id: glass
            surface: GlassSurface.modal
            isActive: false
            blurSource: root.blurSource
        }
        Rectangle {
            // The bar's own corner (14) over the modal glass.
            anchors.fill: parent
            radius: 14
            color: "transparent"
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.1)
            antialiasing: true
        }

        Column {
            id: summary
            anchors { left: parent.left; leftMargin: 20; verticalCenter: parent.verticalCenter }
            spacing: 2

            Row {
                anchors.left: parent.left
                spacing: 6
                Text {
                    objectName: "appCountText"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.appCountText.length > 0
                    text: root.appCountText
                    textFormat: Text.PlainText
                    font: Fonts.ui(13, Font.DemiBold)
                    color: TidewispTheme.textPrimary
                }
                Text {
                    objectName: "countSeparator"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.appCountText.length > 0 && root.fileCountText.length > 0
                    text: "\u00B7"
                    textFormat: Text.PlainText
                    font: Fonts.ui(13)
                    color: TidewispTheme.secondaryForeground
                }
                Text {
                    objectName: "fileCountText"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.fileCountText.length > 0
                    text: root.fileCountText
                    textFormat: Text.PlainText
                    font: Fonts.ui(13, Font.DemiBold)
                    color: TidewispTheme.textPrimary
                }
            }
            Text {
                objectName: "selectedSizeText"
                anchors.left: parent.left
                text: root.sizeText
                textFormat: Text.PlainText
                font: Fonts.rounded(11)
                color: TidewispTheme.secondaryForeground
            }
        }

        Item {
            id: clearButton
            objectName: "clearSelectionButton"
            anchors { right: removeButton.left; rightMargin: 12; verticalCenter: parent.verticalCenter }
            implicitWidth: clearLabel.implicitWidth + 24
            implicitHeight: clearLabel.implicitHeight + 14
            width: implicitWidth
            height: implicitHeight
            Accessible.role: Accessible.Button
            Accessible.name: root.clearText
            Accessible.onPressAction: root.clearClicked()
            Text {
                id: clearLabel
                anchors.centerIn: parent
                text: root.clearText
                textFormat: Text.PlainText
                font: Fonts.ui(12, Font.Medium)
                color: TidewispTheme.secondaryForeground
                opacity: clearMouse.pressed ? 0.6 : 1
            }
            MouseArea {
                id: clearMouse
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: root.clearClicked()
            }
        }

        Item {
            id: removeButton
            objectName: "removeButton"
            anchors { right: parent.right; rightMargin: 20; verticalCenter: parent.verticalCenter }
            enabled: !root.isRemoving
            implicitWidth: removeLabel.implicitWidth + 36
            implicitHeight: removeLabel.implicitHeight + 16
            width: implicitWidth
            height: implicitHeight
            Accessible.role: Accessible.Button
            Accessible.name: removeText.text
            Accessible.onPressAction: if (enabled) root.removeClicked()

            GlassCapsule {
                tinted: true
                tint: TidewispTheme.danger
                tintOpacity: 0.4
                opacity: removeButton.enabled ? 1 : 0.6
            }

            Row {
                id: removeLabel
                anchors.centerIn: parent
                spacing: 6
                opacity: removeMouse.pressed ? 0.7 : (removeButton.enabled ? 1 : 0.6)

                Item {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 14
                    height: 14
                    BusyIndicator {
                        objectName: "removingSpinner"
                        anchors.centerIn: parent
                        visible: root.isRemoving
                        running: root.isRemoving
                        palette.dark: "white"
                        width: 24
                        height: 24
                        scale: 0.6
                    }
                    SymbolImage {
                        anchors.centerIn: parent
                        visible: !root.isRemoving
                        name: "trash.fill"
                        size: 12
                        weight: Font.Bold
                        color: "white"
                    }
                }
                Text {
                    id: removeText
                    objectName: "removeText"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.isRemoving ? root.removingText : root.removeText
                    textFormat: Text.PlainText
                    font: Fonts.ui(13, Font.DemiBold)
                    color: "white"
                }
            }
            MouseArea {
                id: removeMouse
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: root.removeClicked()
            }
        }
    }
}
