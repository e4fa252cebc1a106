pragma ComponentBehavior: Bound
import QtQuick
import Tidewisp.Kit

// The page's alert: a dimmed cover over the page with a card holding a title,
// a message and its buttons, the default (last) one filled. The owner binds
// `open`, hears `chosen(index)` for a button and then closes it;
// Escape chooses the button whose role is "cancel" (else the last).
//     LargeFilesAlert { buttons: [{ title: "Cancel", role: "cancel" },
//                                 { title: "Delete", role: "destructive" }] }
Item {
    id: root

    property bool open: false
    property string title
    property string message
    // { title, role: "cancel" | "destructive" | "default" }, in order.
    property var buttons: []

    signal chosen(int index)

    // The owner closes the alert (through what `open` is bound to).
    function choose(index: int) {
        if (root.open)
            root.chosen(index)
    }

    function cancelIndex(): int {
        for (let i = 0; i < root.buttons.length; ++i) {
            if (root.buttons[i].role === "cancel")
                return i
        }
        return root.buttons.length - 1
    }

    anchors.fill: parent
    visible: opacity > 0
    opacity: open ? 1 : 0
    z: 100
    Behavior on opacity { EaseInOut { curve: TidewispTheme.animationFast } }

    onOpenChanged: if (open) card.forceActiveFocus()

    // Takes every click and wheel so nothing under the cover reacts.
    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.45)
        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.AllButtons
            onWheel: wheel => wheel.accepted = true
        }
    }

    Item {
        id: card
        objectName: "alertCard"
        anchors.centerIn: parent
        width: 320
        height: body.implicitHeight + 40
        scale: root.open ? 1 : 0.94
        Behavior on scale { Spring { response: 0.3; dampingFraction: 0.8 } }
        Keys.onEscapePressed: root.choose(root.cancelIndex())
        Keys.onReturnPressed: root.choose(root.buttons.length - 1)

        ContinuousRectangle {
            anchors.fill: parent
            radius: 18
            color: Qt.rgba(0.14, 0.16, 0.22, 0.97)
            strokeWidth: 1
            strokeColor: Qt.rgba(1, 1, 1, 0.12)
        }

        Column {
            id: body
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 20 }
            spacing: 10

            Text {
                objectName: "alertTitle"
                width: parent.width
                text: root.title
                font: Fonts.ui(14, Font.Bold)
                color: TidewispTheme.textPrimary
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
            }
            Text {
                objectName: "alertMessage"
                width: parent.width
                visible: text.length > 0
                text: root.message
                font: Fonts.ui(12)
                color: TidewispTheme.textSecondary
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
            }
            Item { width: 1; height: 4 }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 10
                Repeater {
                    model: root.buttons
                    delegate: Item {
                        id: button
                        required property var modelData
                        required property int index
                        readonly property bool isDefault: index === root.buttons.length - 1
                        readonly property bool isDestructive: modelData.role === "destructive"
                        objectName: "alertButton_" + modelData.title
                        width: Math.max(110, label.implicitWidth + 32)
                        height: 30
                        ContinuousRectangle {
                            anchors.fill: parent
                            radius: 8
                            color: button.isDefault ? (button.isDestructive ? SystemColors.red : TidewispTheme.accent)
                                                    : Qt.rgba(1, 1, 1, press.pressed ? 0.18 : 0.1)
                            opacity: press.pressed && button.isDefault ? 0.8 : 1
                        }
                        Text {
                            id: label
                            anchors.centerIn: parent
                            text: button.modelData.title
                            font: Fonts.ui(13, Font.Medium)
                            color: !button.isDefault && button.isDestructive ? SystemColors.red : "white"
                            textFormat: Text.PlainText
                        }
                        MouseArea {
                            id: press
                            anchors.fill: parent
                            onClicked: root.choose(button.index)
                        }
                    }
                }
            }
        }
    }
}
