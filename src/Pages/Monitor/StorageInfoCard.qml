import QtQuick
import QtQuick.Layouts
import Tidewisp.Kit

// A centred storage figure: the accent symbol, the value and a caption, on
// the card glass, taking the width it is given. Padded above and below only.
Item {
    id: root

    property string title
    property string value
    property string icon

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
            size: 16
            weight: Font.Bold
            color: TidewispTheme.accent
        }
        Text {
            objectName: "storageCardValue"
            Layout.alignment: Qt.AlignHCenter
            text: root.value
            font: Fonts.rounded(14, Font.Bold)
            color: TidewispTheme.textPrimary
            textFormat: Text.PlainText
        }
        Text {
            Layout.alignment: Qt.AlignHCenter
            text: root.title
            font: Fonts.ui(10)
            color: TidewispTheme.textMuted
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
        }
    }
}
