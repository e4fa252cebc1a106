import QtQuick
import QtQuick.Layouts
import Tidewisp.Kit

// The strip that explains the three safety colours, on the card glass:
// green "Safe to delete", orange "May reset settings", red "Protected",
// centred across the width it is given.
Item {
    id: root

    implicitWidth: row.implicitWidth + 20
    implicitHeight: Math.ceil(row.implicitHeight) + 20

    GlassBackground {
        surface: GlassSurface.card
        isActive: false
    }

    RowLayout {
        id: row
        anchors.centerIn: parent
        spacing: 20

        Repeater {
            model: [
                { color: SystemColors.green, text: "Safe to delete" },
                { color: SystemColors.orange, text: "May reset settings" },
                { color: SystemColors.red, text: "Protected" }
            ]
            // One entry: the dot and its text.
            RowLayout {
                required property var modelData
                spacing: 6
                Rectangle {
                    Layout.alignment: Qt.AlignVCenter
                    implicitWidth: 8
                    implicitHeight: 8
                    radius: 4
                    color: parent.modelData.color
                }
                Text {
                    Layout.alignment: Qt.AlignVCenter
                    text: parent.modelData.text
                    font: Fonts.ui(11)
                    color: TidewispTheme.secondaryForeground
                    textFormat: Text.PlainText
                }
            }
        }
    }
}
