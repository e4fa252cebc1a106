import QtQuick
import Tidewisp.Kit

// One entry of the storage legend: a dot in the segment's colour and its name.
Row {
    id: root

    property color color
    property string label

    spacing: 3

    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: 5
        height: 5
        radius: 2.5
        color: root.color
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: root.label
        textFormat: Text.PlainText
        font: Fonts.latin(8)
        color: Qt.rgba(1, 1, 1, 0.4)
    }
}
