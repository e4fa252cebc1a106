import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Window
import Tidewisp.Engine
import Tidewisp.Kit

// The update checker's own dialog: checking, up to date, a newer version with
// a way to its download page, or could not check. A dialog window, so the
// hide / show rules of the main window leave it alone.
Window {
    id: dialog
    objectName: "updateDialog"

    // The checker it shows; the program's by default, a fake in tests.
    property var updater: UpdateManager.updater
    readonly property int state: updater ? updater.state : UpdateCheck.Idle
    readonly property bool checking: state === UpdateCheck.Checking
    readonly property bool updateAvailable: state === UpdateCheck.UpdateAvailable
    readonly property bool canOpenPage: updateAvailable && updater.downloadPage.toString().length > 0

    flags: Qt.Dialog
    modality: Qt.NonModal
    title: "Software Update"
    color: "#1C1C1E"
    width: 460
    height: Math.max(150, body.implicitHeight + 48)
    minimumWidth: width
    maximumWidth: width
    minimumHeight: height
    maximumHeight: height

    function dismiss() {
        if (checking && updater)
            updater.cancel()
        dialog.close()
    }

    // The window closing (title bar, Escape) stops a check still running.
    onClosing: if (checking && updater) updater.cancel()

    Shortcut {
        sequence: StandardKey.Cancel
        onActivated: dialog.dismiss()
    }
    Shortcut {
        sequences: ["Return", "Enter"]
        onActivated: {
            if (dialog.canOpenPage)
                dialog.updater.openDownloadPage()
            dialog.dismiss()
        }
    }

    component DialogButton: Rectangle {
        id: button
        property string text
        property bool primary: false
        signal clicked()

        implicitWidth: Math.max(84, label.implicitWidth + 28)
        implicitHeight: 30
        radius: 8
        color: primary ? (mouse.pressed ? "#0870DA" : "#0A84FF")
                       : (mouse.pressed ? Qt.rgba(1, 1, 1, 0.16) : mouse.containsMouse ? Qt.rgba(1, 1, 1, 0.12) : TidewispTheme.fillMedium)
        border.width: primary ? 0 : 1
        border.color: Qt.rgba(1, 1, 1, 0.12)

        Text {
            id: label
            anchors.centerIn: parent
            text: button.text
            color: "white"
            font.pixelSize: 13
            font.weight: button.primary ? Font.DemiBold : Font.Medium
        }
        MouseArea {
            id: mouse
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: button.clicked()
        }
    }

    RowLayout {
        id: body
        anchors.fill: parent
        anchors.margins: 24
        spacing: 18

        // What the check came to, at a glance.
        Item {
            Layout.alignment: Qt.AlignTop
            implicitWidth: 44
            implicitHeight: 44

            Rectangle {
                anchors.fill: parent
                radius: 12
                color: dialog.state === UpdateCheck.Failed ? Qt.rgba(1, 0.27, 0.23, 0.16)
                     : dialog.updateAvailable ? Qt.rgba(0.04, 0.52, 1, 0.18)
                     : Qt.rgba(0.19, 0.82, 0.35, 0.16)
                visible: !dialog.checking
            }
            SymbolImage {
                anchors.centerIn: parent
                visible: !dialog.checking
                size: 24
                name: dialog.state === UpdateCheck.Failed ? "exclamationmark.triangle.fill"
                    : dialog.updateAvailable ? "arrow.down.circle.fill"
                    : "checkmark.circle.fill"
                color: dialog.state === UpdateCheck.Failed ? "#FF453A"
                     : dialog.updateAvailable ? "#0A84FF"
                     : "#30D158"
            }
            BusyIndicator {
                anchors.centerIn: parent
                width: 36
                height: 36
                running: dialog.checking
                visible: dialog.checking
                palette.dark: "#0A84FF"
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 6

            Text {
                objectName: "updateTitle"
                Layout.fillWidth: true
                text: dialog.updater ? dialog.updater.title : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: "white"
                font.pixelSize: 15
                font.weight: Font.DemiBold
            }
            Text {
                objectName: "updateMessage"
                Layout.fillWidth: true
                visible: text.length > 0
                text: dialog.updater ? dialog.updater.message : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Qt.rgba(1, 1, 1, 0.65)
                font.pixelSize: 13
            }
            Text {
                objectName: "updateDetail"
                Layout.fillWidth: true
                visible: text.length > 0
                text: dialog.updater ? dialog.updater.detail : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Qt.rgba(1, 1, 1, 0.4)
                font.pixelSize: 12
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: 12
                spacing: 10

                Item { Layout.fillWidth: true }
                DialogButton {
                    objectName: "dismissButton"
                    text: dialog.checking ? "Cancel" : dialog.updateAvailable ? "Later" : "OK"
                    primary: !dialog.checking && !dialog.canOpenPage
                    onClicked: dialog.dismiss()
                }
                DialogButton {
                    objectName: "openPageButton"
                    visible: dialog.canOpenPage
                    text: "Open Download Page"
                    primary: true
                    onClicked: {
                        dialog.updater.openDownloadPage()
                        dialog.close()
                    }
                }
            }
        }
    }
}
