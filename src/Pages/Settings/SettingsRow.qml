import QtQuick
import QtQuick.Layouts
import Tidewisp.Kit

// One row of a card: the symbol, the title and, at the trailing end, the
// control given as the row's child.
//     SettingsRow { icon: "power"; title: texts.launchAtLogin
//                   ToggleSwitch { ... } }
Item {
    id: root

    property string icon
    property string title
    // The control, placed at the trailing end.
    default property alias control: controlSlot.data

    Layout.fillWidth: true
    implicitHeight: row.implicitHeight + 12
    implicitWidth: row.implicitWidth

    RowLayout {
        id: row
        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter }
        spacing: 8

        Item {
            implicitWidth: 20
            implicitHeight: 16
            SymbolImage {
                anchors.centerIn: parent
                name: root.icon
                size: 13
                color: TidewispTheme.textSecondary
            }
        }
        Text {
            objectName: "rowTitle"
            Layout.fillWidth: true
            text: root.title
            font: Fonts.ui(13, Font.Medium)
            color: TidewispTheme.textPrimary
            horizontalAlignment: Text.AlignLeft
            elide: Text.ElideRight
            textFormat: Text.PlainText
        }
        Item {
            id: controlSlot
            implicitWidth: childrenRect.width
            implicitHeight: childrenRect.height
        }
    }
}
