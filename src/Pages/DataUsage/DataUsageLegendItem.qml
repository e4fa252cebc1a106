import QtQuick
import Tidewisp.Kit

// One entry of the chart's legend row: the series' arrow (9 pt bold) in its
// colour beside its name (11 pt medium, secondary).
Row {
    id: root

    property string symbol
    property string title
    property color color: "white"

    spacing: 5

    SymbolImage {
        anchors.verticalCenter: parent.verticalCenter
        name: root.symbol
        size: 9
        weight: Font.Bold
        color: root.color
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: root.title
        textFormat: Text.PlainText
        font: Fonts.ui(11, Font.Medium)
        color: TidewispTheme.textSecondary
    }
}
