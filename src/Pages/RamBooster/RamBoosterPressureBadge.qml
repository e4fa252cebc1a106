import QtQuick
import Tidewisp.Kit

// The pressure level: a dot and its word in the level's colour, on a capsule
// of that colour at 0.12.
Item {
    id: root
    objectName: "ramPressureBadge"

    property string text
    property color tint: "white"

    implicitWidth: row.width + 12
    implicitHeight: row.height + 4

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, 0.12)
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 5
            height: 5
            radius: 2.5
            color: root.tint
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            font: Fonts.rounded(9, Font.DemiBold)
            color: root.tint
        }
    }
}
