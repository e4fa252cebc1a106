import QtQuick
import QtQuick.Window
import Tidewisp.Engine
import Tidewisp.Kit

// The main window scene: frameless, with the shell's own title bar; 1000 x 650
// at first, never smaller than 900 x 600. Its edges resize it. Closing hides
// it: the app lives on in the tray.
Window {
    id: window
    objectName: "mainWindow"
    readonly property var appState: AppState
    readonly property alias contentView: shell

    flags: Qt.Window | Qt.FramelessWindowHint
    title: "Tidewisp"
    width: 1000
    height: 650
    minimumWidth: 900
    minimumHeight: 600
    color: TidewispTheme.windowBackground

    // Window managers honour the minimum as a hint only; hold it ourselves too.
    onWidthChanged: if (width < minimumWidth) width = minimumWidth
    onHeightChanged: if (height < minimumHeight) height = minimumHeight

    onClosing: function(close) {
        close.accepted = false
        window.hide()
    }

    Item {
        id: surface
        anchors.fill: parent
        // What the glass surfaces of the shell and its pages lie on.
        property Item glassBackdrop: backdrop

        GlassBackdrop {
            id: backdrop
            anchors.fill: parent
        }

        ContentView {
            id: shell
            anchors.fill: parent
        }
    }

    // The frame's edges and corners, a few points wide, over everything.
    WindowResizeEdges {
        anchors.fill: parent
        window: window
        enabled: window.visibility !== Window.Maximized && window.visibility !== Window.FullScreen
    }

    // The "New" command is removed: Ctrl+N is taken and does nothing.
    Shortcut {
        sequence: StandardKey.New
        context: Qt.WindowShortcut
        onActivated: {}
    }
}
