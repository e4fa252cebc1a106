import QtQuick
import QtQuick.Layouts
import Tidewisp.Kit

// One direction of the network card: a tinted badge with its arrow beside
// the label and the rate, centred in the width it is given.
Item {
    id: root

    property string icon
    property string label
    property string value
    property color color: TidewispTheme.accent

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight

    RowLayout {
        id: row
        anchors.centerIn: parent
        spacing: 6

        Rectangle {
            implicitWidth: 24
            implicitHeight: 24
            radius: 12
            color: TidewispTheme.opacity(root.color, 0.12)
            SymbolImage {
                anchors.centerIn: parent
                name: root.icon
                size: 9
                weight: Font.Bold
                color: root.color
            }
        }
        ColumnLayout {
            spacing: 1
            Text {
                text: root.label
                font: Fonts.latin(9)
                color: TidewispTheme.textMuted
                textFormat: Text.PlainText
            }
            Text {
                objectName: "networkValue"
                text: root.value
                font: Fonts.rounded(11, Font.DemiBold)
                color: TidewispTheme.textPrimary
                textFormat: Text.PlainText
            }
        }
    }
}
