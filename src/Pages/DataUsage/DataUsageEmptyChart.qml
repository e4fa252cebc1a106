import QtQuick
import Tidewisp.Kit

// In place of the chart when the range has no records: the chart symbol over
// the view model's "No data yet", centred in the chart's own height.
Item {
    id: root

    property string text
    property string symbol

    implicitHeight: 220

    Column {
        anchors.centerIn: parent
        spacing: 6
        SymbolImage {
            anchors.horizontalCenter: parent.horizontalCenter
            name: root.symbol
            size: 28
            color: TidewispTheme.opacity(TidewispTheme.textSecondary, 0.4)
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.text
            textFormat: Text.PlainText
            font: Fonts.ui(11)
            color: TidewispTheme.textSecondary
        }
    }
}
