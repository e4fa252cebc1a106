import QtQuick
import QtQuick.Layouts
import Tidewisp.Kit

// One figure of the CPU card: a small symbol, its label and, at the far
// end, its value.
RowLayout {
    id: root

    property string icon
    property string label
    property string value

    spacing: 4

    Item {
        implicitWidth: 11
        implicitHeight: 8
        SymbolImage {
            anchors.centerIn: parent
            name: root.icon
            size: 8
            color: TidewispTheme.textMuted
        }
    }
    Text {
        text: root.label
        font: Fonts.latin(10)
        color: TidewispTheme.textSecondary
        textFormat: Text.PlainText
    }
    Item { Layout.fillWidth: true }
    Text {
        objectName: "miniStatValue"
        text: root.value
        font: Fonts.rounded(11, Font.DemiBold)
        color: TidewispTheme.textPrimary
        textFormat: Text.PlainText
    }
}
