import QtQuick
import QtQuick.Window
import Tidewisp.Engine

// The menu-bar extra's panel: a frameless window that hangs under the tray icon.
Window {
    id: panel
    objectName: "trayPanel"
    readonly property var appState: AppState

    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    width: 340
    height: 560
    color: "transparent"

    MenuBarPopoverView {
        anchors.fill: parent
    }

    onActiveChanged: if (!active && visible) panel.hide()
}
