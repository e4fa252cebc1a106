import QtQuick
import QtQuick.Layouts
import Tidewisp.Kit

// A centred figure: a tinted symbol, the value and a caption that wraps with
// centred lines, on the card glass, taking the width it is given. Padded
// above and below only. No entrance of its own, no reaction to the pointer.
Item {
    id: root

    property string title
    property string value
    property string icon
    property color color: TidewispTheme.accent

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight + 28

    CardSurface {}

    ColumnLayout {
        id: column
        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter }
        spacing: 8

        SymbolImage {
            Layout.alignment: Qt.AlignHCenter
            name: root.icon
            size: 14
            weight: Font.Bold
            color: root.color
        }
        Text {
            Layout.alignment: Qt.AlignHCenter
            text: root.value
            font: Fonts.rounded(16, Font.Bold)
            color: TidewispTheme.textPrimary
            textFormat: Text.PlainText
        }
        Text {
            Layout.fillWidth: true
            text: root.title
            font: Fonts.ui(10)
            color: TidewispTheme.textMuted
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
        }
    }
}
