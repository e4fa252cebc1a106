import QtQuick
import QtQuick.Window
import Tidewisp.Engine

// The main window scene: the shell at 1000 x 650, never smaller than 900 x 600.
Window {
    id: window
    objectName: "mainWindow"
    readonly property var appState: AppState

    title: "Tidewisp"
    width: 1000
    height: 650
    minimumWidth: 900
    minimumHeight: 600
    color: "#0E1117"

    // Window managers honour the minimum as a hint only; hold it ourselves too.
    onWidthChanged: if (width < minimumWidth) width = minimumWidth
    onHeightChanged: if (height < minimumHeight) height = minimumHeight

    ContentView {
        id: shell
        anchors.fill: parent
    }

    // The "New" command is removed: Ctrl+N is taken and does nothing.
    Shortcut {
        sequence: StandardKey.New
        context: Qt.WindowShortcut
        onActivated: {}
    }
}
