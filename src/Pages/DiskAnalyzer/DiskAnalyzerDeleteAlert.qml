import QtQuick
import Tidewisp.Kit

// The delete result alert: a title, the message and one OK button over a dim
// veil that takes every click and scroll while it is up. OK is its cancel
// button and its only one, so Escape and Return dismiss it as well.
Item {
    id: root

    property bool shown: false
    property string title
    property string message
    property string buttonTitle
    signal dismissed()

    visible: opacity > 0
    opacity: shown ? 1 : 0
    Behavior on opacity { NumberAnimation { duration: 150 } }

    onShownChanged: if (shown) forceActiveFocus()
    Keys.onEscapePressed: if (root.shown) root.dismissed()
    Keys.onReturnPressed: if (root.shown) root.dismissed()
    Keys.onEnterPressed: if (root.shown) root.dismissed()

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.35)
        MouseArea {
            anchors.fill: parent
            enabled: root.shown
            hoverEnabled: true
            onWheel: wheel => wheel.accepted = true
        }
    }

    Item {
        id: box
        anchors.centerIn: parent
        width: 300
        height: boxColumn.implicitHeight + 40
        scale: root.shown ? 1 : 0.95
        Behavior on scale { NumberAnimation { duration: 150 } }

        GlassBackground {
            surface: GlassSurface.modal
        }
        Rectangle {
            anchors.fill: parent
            radius: GlassSurface.radius(GlassSurface.modal)
            color: Qt.rgba(0.1, 0.13, 0.2, 0.85)
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.1)
        }

        Column {
            id: boxColumn
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 20 }
            spacing: 12

            Text {
                width: parent.width
                text: root.title
                horizontalAlignment: Text.AlignHCenter
                font: Fonts.ui(14, Font.Bold)
                color: TidewispTheme.textPrimary
                textFormat: Text.PlainText
            }
            Text {
                objectName: "deleteAlertMessage"
                width: parent.width
                text: root.message
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
                font: Fonts.ui(12)
                color: TidewispTheme.textSecondary
                textFormat: Text.PlainText
            }
            ActionButton {
                objectName: "deleteAlertOk"
                anchors.horizontalCenter: parent.horizontalCenter
                title: root.buttonTitle
                color: TidewispTheme.accent
                action: () => root.dismissed()
            }
        }
    }
}
