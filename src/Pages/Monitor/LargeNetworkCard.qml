import QtQuick
import QtQuick.Layouts
import Tidewisp.Kit

// A rate card of the Network tab: the symbol on a tinted disc beside the
// title and the current speed, and the running total under them, on the card
// glass, taking the width it is given. It enters with the staggered entrance.
StaggeredAnimation {
    id: root

    property string icon
    property string title
    property string speed
    property string total
    property color color: TidewispTheme.accent
    // "Total: ", the words before the total.
    property string totalPrefix

    Item {
        implicitWidth: column.implicitWidth + 32
        implicitHeight: column.implicitHeight + 32

        CardSurface {}

        ColumnLayout {
            id: column
            anchors { fill: parent; margins: 16 }
            spacing: 14

            RowLayout {
                spacing: 8
                Layout.fillWidth: true
                Rectangle {
                    implicitWidth: 40
                    implicitHeight: 40
                    radius: 20
                    color: TidewispTheme.opacity(root.color, 0.12)
                    SymbolImage {
                        anchors.centerIn: parent
                        name: root.icon
                        size: 16
                        weight: Font.Bold
                        color: root.color
                    }
                }
                ColumnLayout {
                    spacing: 2
                    Text {
                        text: root.title
                        font: Fonts.ui(12, Font.Medium)
                        color: TidewispTheme.textSecondary
                        textFormat: Text.PlainText
                    }
                    Text {
                        objectName: "largeSpeed"
                        text: root.speed
                        font: Fonts.rounded(20, Font.Bold)
                        color: TidewispTheme.textPrimary
                        textFormat: Text.PlainText
                    }
                }
                Item { Layout.fillWidth: true }
            }
            RowLayout {
                spacing: 8
                Layout.fillWidth: true
                Text {
                    objectName: "largeTotal"
                    text: root.totalPrefix + root.total
                    font: Fonts.ui(11)
                    color: TidewispTheme.textMuted
                    textFormat: Text.PlainText
                }
                Item { Layout.fillWidth: true }
            }
        }
    }
}
