import QtQuick
import Tidewisp.Engine

// One application of the list as a plain row: the selection mark, the name
// (the bundle's own text, shown as plain text), the size bar against the
// list's largest and the size. While it is a removal target it fades out and
// rises by 20 points.
Item {
    id: root

    required property string appId
    required property string name
    required property string sizeText
    required property real sizeFraction
    required property bool isSelected
    required property bool isTargeted
    property bool isRemoving: false

    signal toggleApp(string appId)

    implicitHeight: 56
    opacity: isTargeted ? 0 : 1
    transform: Translate { id: lift; y: root.isTargeted ? -20 : 0
        Behavior on y { NumberAnimation { duration: 400; easing.type: Easing.InOutQuad } } }
    Behavior on opacity { NumberAnimation { duration: 400; easing.type: Easing.InOutQuad } }

    Rectangle {
        anchors.fill: parent
        radius: 14
        color: root.isSelected ? Qt.rgba(0.25, 0.45, 0.95, 0.12) : Qt.rgba(1, 1, 1, 0.05)
        border.width: 1
        border.color: root.isSelected ? Qt.rgba(0.25, 0.45, 0.95, 0.35) : Qt.rgba(1, 1, 1, 0.08)
        antialiasing: true
    }

    SymbolImage {
        id: mark
        objectName: "appSelectionMark"
        anchors { left: parent.left; leftMargin: 14; verticalCenter: parent.verticalCenter }
        name: root.isSelected ? "checkmark.circle.fill" : "circle"
        size: 18
        color: root.isSelected ? TidewispTheme.accent : Qt.rgba(1, 1, 1, 0.4)
        opacity: root.isRemoving ? 0.5 : 1
        Accessible.role: Accessible.CheckBox
        Accessible.name: root.name
        Accessible.checked: root.isSelected
        Accessible.onPressAction: if (!root.isRemoving) root.toggleApp(root.appId)
        MouseArea {
            anchors.fill: parent
            anchors.margins: -6
            enabled: !root.isRemoving
            cursorShape: Qt.PointingHandCursor
            onClicked: root.toggleApp(root.appId)
        }
    }

    SymbolImage {
        id: icon
        anchors { left: mark.right; leftMargin: 12; verticalCenter: parent.verticalCenter }
        name: "app.fill"
        size: 28
        color: Qt.rgba(1, 1, 1, 0.35)
    }

    Text {
        objectName: "appName"
        anchors {
            left: icon.right; leftMargin: 12
            right: bar.left; rightMargin: 16
            verticalCenter: parent.verticalCenter
        }
        text: root.name
        textFormat: Text.PlainText
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignLeft
        font: Fonts.ui(14, Font.DemiBold)
        color: TidewispTheme.textPrimary
    }

    Rectangle {
        id: bar
        anchors { right: size.left; rightMargin: 12; verticalCenter: parent.verticalCenter }
        width: 80
        height: 4
        radius: 2
        color: Qt.rgba(1, 1, 1, 0.08)
        Rectangle {
            anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
            width: parent.width * Math.max(0, Math.min(1, root.sizeFraction))
            radius: 2
            color: TidewispTheme.accent
        }
    }

    Text {
        id: size
        objectName: "appSize"
        anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
        width: 72
        horizontalAlignment: Text.AlignRight
        text: root.sizeText
        textFormat: Text.PlainText
        font: Fonts.mono(12, Font.Medium)
        color: TidewispTheme.textSecondary
    }
}
