import QtQuick
import QtQuick.Window
import Tidewisp.Engine
import Tidewisp.Kit
import Tidewisp.MenuBar

// The menu-bar extra's panel: a frameless window that hangs under the tray
// icon, in the window colour, and goes away when it loses focus.
Window {
    id: panel
    objectName: "trayPanel"
    readonly property var appState: AppState

    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    // As wide and as tall as its content.
    width: view.implicitWidth
    height: view.implicitHeight
    color: TidewispTheme.windowBackground

    Item {
        anchors.fill: parent
        // What the panel's glass cards lie on.
        property Item glassBackdrop: backdrop

        GlassBackdrop {
            id: backdrop
            anchors.fill: parent
        }

        MenuBarPopoverView {
            id: view
            anchors.fill: parent
        }

        // The panel's rim, as a menu-bar panel has one.
        Rectangle {
            anchors.fill: parent
            color: "transparent"
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.12)
        }
    }

    onActiveChanged: if (!active && visible) panel.hide()
}
