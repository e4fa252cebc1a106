import QtQuick
import QtQuick.Layouts
import Tidewisp.Kit

// A small tile: a tinted symbol and a title, a large figure and a caption,
// on the card glass, taking the width it is given. It enters with the
// staggered entrance and does not react to the pointer.
StaggeredAnimation {
    id: root

    property string icon
    property string title
    property string value
    property string subtitle
    property color color: TidewispTheme.accent

    Item {
        implicitWidth: column.implicitWidth + 28
        implicitHeight: column.implicitHeight + 28

        CardSurface {}

        ColumnLayout {
            id: column
            anchors { fill: parent; margins: 14 }
            spacing: 8

            RowLayout {
                spacing: 6
                SymbolImage {
                    name: root.icon
                    size: 11
                    weight: Font.Bold
                    color: root.color
                }
                Text {
                    text: root.title
                    font: Fonts.ui(11, Font.DemiBold)
                    color: TidewispTheme.textSecondary
                    textFormat: Text.PlainText
                }
            }
            Text {
                objectName: "miniValue"
                text: root.value
                font: Fonts.rounded(18, Font.Bold)
                color: TidewispTheme.textPrimary
                textFormat: Text.PlainText
            }
            Text {
                objectName: "miniSubtitle"
                text: root.subtitle
                font: Fonts.ui(10)
                color: TidewispTheme.textMuted
                textFormat: Text.PlainText
            }
        }
    }
}
