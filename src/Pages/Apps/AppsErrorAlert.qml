import QtQuick
import Tidewisp.Kit

// The page's alert: a title, the message as it is, and "OK". OK, a click
// beside the card and Escape all dismiss it.
Item {
    id: root

    property bool shown: false
    property string title
    property string message
    property string okText

    signal dismissed()

    visible: shown
    z: 100

    Keys.onEscapePressed: root.dismissed()
    onShownChanged: if (shown) forceActiveFocus()

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.35)
    }
    MouseArea {
        // Swallows clicks on the page; one beside the card dismisses.
        anchors.fill: parent
        onClicked: root.dismissed()
    }

    Item {
        id: card
        objectName: "appsAlertCard"
        anchors.centerIn: parent
        width: 300
        height: content.height + 40

        GlassBackground {
            surface: GlassSurface.modal
            isActive: false
        }
        MouseArea { anchors.fill: parent }

        Column {
            id: content
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 20 }
            spacing: 10

            Text {
                objectName: "appsAlertTitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: root.title
                textFormat: Text.PlainText
                font: Fonts.ui(14, Font.Bold)
                color: TidewispTheme.textPrimary
                wrapMode: Text.Wrap
            }
            Text {
                objectName: "appsAlertMessage"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: root.message
                textFormat: Text.PlainText
                font: Fonts.ui(12)
                color: TidewispTheme.textSecondary
                wrapMode: Text.Wrap
            }
            Item { width: 1; height: 4 }
            Item {
                id: okButton
                objectName: "appsAlertOk"
                width: parent.width
                height: 30
                Accessible.role: Accessible.Button
                Accessible.name: root.okText
                Accessible.onPressAction: root.dismissed()
                GlassCapsule {
                    radius: 8
                    tinted: true
                    tint: TidewispTheme.accent
                    tintOpacity: 0.5
                }
                Text {
                    anchors.centerIn: parent
                    text: root.okText
                    textFormat: Text.PlainText
                    font: Fonts.ui(13, Font.Medium)
                    color: "white"
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.dismissed()
                }
            }
        }
    }
}
