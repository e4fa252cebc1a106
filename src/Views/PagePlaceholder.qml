import QtQuick

// Stands in for a page until its own view lands.
Item {
    property string title
    Text {
        anchors.centerIn: parent
        text: parent.title
        color: "white"
        font.pixelSize: 28
        font.weight: Font.DemiBold
    }
}
