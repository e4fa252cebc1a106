import QtQuick
import QtQuick.Layouts
import Tidewisp.Kit

// A card's header: its symbol in the card's colour beside its title.
RowLayout {
    id: root

    property string icon
    property string title
    property color color: TidewispTheme.accent

    spacing: 5

    SymbolImage {
        name: root.icon
        size: 10
        weight: Font.Bold
        color: root.color
    }
    Text {
        text: root.title
        font: Fonts.latin(11, Font.DemiBold)
        color: TidewispTheme.textSecondary
        textFormat: Text.PlainText
    }
}
