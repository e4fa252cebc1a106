import QtQuick
import QtQuick.Layouts
import Tidewisp.Kit

// A section's header: the symbol in `color` beside the title over the
// subtitle, pushed to the leading edge; it spans the width it is given.
//     SectionHeader { icon: "checkmark.shield.fill"; title: "Safe to Delete"; subtitle: "..."; color: SystemColors.green }
Item {
    id: root

    property string icon
    property string title
    property string subtitle
    property color color: TidewispTheme.accent

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight
    Layout.fillWidth: true

    RowLayout {
        id: row
        anchors.fill: parent
        spacing: 8

        SymbolImage {
            Layout.alignment: Qt.AlignVCenter
            name: root.icon
            size: 12
            weight: Font.Bold
            color: root.color
        }
        ColumnLayout {
            Layout.alignment: Qt.AlignVCenter
            Layout.fillWidth: true
            spacing: 1

            Text {
                Layout.fillWidth: true
                text: root.title
                font: Fonts.ui(14, Font.DemiBold)
                color: TidewispTheme.textPrimary
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                textFormat: Text.PlainText
            }
            Text {
                Layout.fillWidth: true
                text: root.subtitle
                font: Fonts.ui(11)
                color: TidewispTheme.textSecondary
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                textFormat: Text.PlainText
            }
        }
    }
}
