import QtQuick
import QtQuick.Layouts
import Tidewisp.Kit

// One line of transfer speed: the symbol on a tinted disc, the title over the
// current speed, and the running total at the trailing edge, on the card
// glass. No entrance of its own.
Item {
    id: root

    property string icon
    property string title
    property string value
    property color color: TidewispTheme.accent
    property string total
    // "Total: ", the words before the total.
    property string totalPrefix

    implicitWidth: row.implicitWidth + 24
    implicitHeight: row.implicitHeight + 24

    CardSurface {}

    RowLayout {
        id: row
        anchors { fill: parent; margins: 12 }
        spacing: 10

        Rectangle {
            implicitWidth: 34
            implicitHeight: 34
            radius: 17
            color: TidewispTheme.opacity(root.color, 0.12)
            SymbolImage {
                anchors.centerIn: parent
                name: root.icon
                size: 13
                weight: Font.Bold
                color: root.color
            }
        }
        ColumnLayout {
            spacing: 2
            Text {
                text: root.title
                font: Fonts.ui(10, Font.Medium)
                color: TidewispTheme.textMuted
                textFormat: Text.PlainText
            }
            Text {
                objectName: "speedValue"
                text: root.value
                font: Fonts.rounded(14, Font.Bold)
                color: TidewispTheme.textPrimary
                textFormat: Text.PlainText
            }
        }
        Item { Layout.fillWidth: true }
        Text {
            objectName: "speedTotal"
            text: root.totalPrefix + root.total
            font: Fonts.ui(9)
            color: TidewispTheme.textMuted
            textFormat: Text.PlainText
        }
    }
}
