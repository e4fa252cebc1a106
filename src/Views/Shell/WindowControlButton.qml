import QtQuick
import Tidewisp.Kit

// One of the title bar's window controls: a small round button whose glyph
// shows its `kind` ("close", "minimize", "maximize" or "restore").
Item {
    id: button

    property string kind: "close"
    readonly property bool hovered: area.containsMouse
    readonly property bool pressed: area.pressed

    signal clicked()

    width: 22
    height: 22

    Accessible.role: Accessible.Button
    Accessible.onPressAction: button.clicked()

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: {
            if (button.kind === "close" && button.hovered)
                return TidewispTheme.opacity(TidewispTheme.danger, button.pressed ? 0.75 : 1)
            return Qt.rgba(1, 1, 1, button.pressed ? 0.2 : button.hovered ? 0.14 : 0.07)
        }
        border.width: 1
        border.color: TidewispTheme.fillSubtle
        Behavior on color { ColorAnimation { duration: 120 } }
    }

    readonly property color glyphColor: button.hovered ? TidewispTheme.textPrimary : TidewispTheme.textSecondary

    SymbolImage {
        anchors.centerIn: parent
        visible: button.kind === "close"
        name: "xmark"
        size: 10
        color: button.glyphColor
    }
    Rectangle {
        anchors.centerIn: parent
        visible: button.kind === "minimize"
        width: 9
        height: 1.5
        radius: 0.75
        color: button.glyphColor
    }
    Rectangle {
        anchors.centerIn: parent
        visible: button.kind === "maximize"
        width: 8
        height: 8
        radius: 1.5
        color: "transparent"
        border.width: 1.5
        border.color: button.glyphColor
    }
    Item {
        anchors.centerIn: parent
        visible: button.kind === "restore"
        width: 10
        height: 10
        Rectangle {
            x: 2; y: 0; width: 8; height: 8
            radius: 1.5
            color: "transparent"
            border.width: 1.2
            border.color: button.glyphColor
            opacity: 0.7
        }
        Rectangle {
            x: 0; y: 2; width: 8; height: 8
            radius: 1.5
            color: "transparent"
            border.width: 1.2
            border.color: button.glyphColor
        }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: button.clicked()
    }
}
