import QtQuick
import QtQuick.Window
import Tidewisp.Kit

// The main window's own title bar (the window is frameless): the window
// controls at the left, the title in the middle and the gear button at the
// trailing edge of the toolbar beside the controls, over the window colour.
// The controls are the desktop's, not the shell's: they stay at the left, in
// the same order, when the shell lays out right to left; the gear mirrors
// with the shell, ending up just right of the controls. Dragging the bar
// moves the window, a double-click maximises or restores it.
Item {
    id: bar

    property var window: null
    property string title: "Tidewisp"
    readonly property bool maximized: window !== null && window.visibility === Window.Maximized

    signal settingsRequested()

    implicitHeight: 44

    function toggleMaximized() {
        if (!window)
            return
        if (maximized)
            window.showNormal()
        else
            window.showMaximized()
    }

    // Below the buttons: a press that turns into a drag hands the move to the
    // window manager; a double-click maximises or restores.
    MouseArea {
        id: dragArea
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton
        property point pressedAt
        property bool moving: false

        onPressed: (mouse) => { pressedAt = Qt.point(mouse.x, mouse.y); moving = false }
        onPositionChanged: (mouse) => {
            if (!pressed || moving || !bar.window)
                return
            if (Math.abs(mouse.x - pressedAt.x) + Math.abs(mouse.y - pressedAt.y) >= Qt.styleHints.startDragDistance) {
                moving = true
                bar.window.startSystemMove()
            }
        }
        onReleased: moving = false
        onCanceled: moving = false
        onDoubleClicked: bar.toggleMaximized()
    }

    Row {
        id: controls
        objectName: "windowControls"
        LayoutMirroring.enabled: false
        LayoutMirroring.childrenInherit: true
        anchors { left: parent.left; leftMargin: 14; verticalCenter: parent.verticalCenter }
        spacing: 8

        WindowControlButton {
            objectName: "closeButton"
            kind: "close"
            Accessible.name: "Close"
            onClicked: if (bar.window) bar.window.close()
        }
        WindowControlButton {
            objectName: "minimizeButton"
            kind: "minimize"
            Accessible.name: "Minimize"
            onClicked: if (bar.window) bar.window.showMinimized()
        }
        WindowControlButton {
            objectName: "maximizeButton"
            kind: bar.maximized ? "restore" : "maximize"
            Accessible.name: bar.maximized ? "Restore" : "Maximize"
            onClicked: bar.toggleMaximized()
        }
    }

    Text {
        objectName: "windowTitle"
        anchors.centerIn: parent
        text: bar.title
        font: Fonts.ui(13, Font.DemiBold)
        color: TidewispTheme.textPrimary
        opacity: bar.window && !bar.window.active ? 0.55 : 0.9
    }

    Item {
        id: gear
        objectName: "settingsButton"
        width: 30
        height: 30
        // The toolbar's trailing edge: the bar's right end, or in right-to-left
        // layout its left end, which starts after the window controls.
        x: bar.LayoutMirroring.enabled ? controls.x + controls.width + 12 : bar.width - width - 12
        anchors.verticalCenter: parent.verticalCenter

        Accessible.role: Accessible.Button
        Accessible.name: "Settings"
        Accessible.description: "Open settings"
        Accessible.onPressAction: bar.settingsRequested()

        ContinuousRectangle {
            anchors.fill: parent
            radius: 9
            color: Qt.rgba(1, 1, 1, gearArea.pressed ? 0.14 : gearArea.containsMouse ? 0.08 : 0)
            Behavior on color { ColorAnimation { duration: 120 } }
        }
        SymbolImage {
            anchors.centerIn: parent
            name: "gearshape"
            size: 17
            color: gearArea.containsMouse ? TidewispTheme.textPrimary : TidewispTheme.textSecondary
        }
        MouseArea {
            id: gearArea
            anchors.fill: parent
            hoverEnabled: true
            onClicked: bar.settingsRequested()
        }
    }
}
