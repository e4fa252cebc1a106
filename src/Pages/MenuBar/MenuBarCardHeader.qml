import QtQuick
import Tidewisp.Kit

// A card's header row: the symbol in the card's colour and the title.
Row {
    id: root

    property string icon
    property string title
    property color color

    spacing: 5

    SymbolImage {
        anchors.verticalCenter: parent.verticalCenter
        name: root.icon
        size: 10
        weight: Font.Bold
        color: root.color
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: root.title
        textFormat: Text.PlainText
        font: Fonts.latin(11, Font.DemiBold)
        color: Qt.rgba(1, 1, 1, 0.75)
    }
}
