import QtQuick
import QtQuick.Layouts
import Tidewisp.Kit

// One card of the page: the symbol and title over the rows on card glass,
// entering with the staggered rise of its `index` when `isVisible` turns true.
//     SettingsSection { title: texts.general; icon: "gearshape.2.fill"; color: TidewispTheme.accent
//                       index: 0; isVisible: page.isVisible
//                       SettingsRow { ... } }
StaggeredAnimation {
    id: root

    property string title
    property string icon
    property color color: TidewispTheme.accent
    // The card's rows, stacked top to bottom without spacing.
    default property alias content: rows.data

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight

    ColumnLayout {
        id: column
        anchors { left: parent.left; right: parent.right }
        spacing: 12

        RowLayout {
            spacing: 8
            SymbolImage {
                Layout.alignment: Qt.AlignVCenter
                name: root.icon
                size: 12
                weight: Font.Bold
                color: root.color
            }
            Text {
                Layout.alignment: Qt.AlignVCenter
                text: root.title
                font: Fonts.ui(15, Font.DemiBold)
                color: TidewispTheme.textPrimary
                textFormat: Text.PlainText
            }
        }

        Item {
            objectName: "settingsCard"
            Layout.fillWidth: true
            implicitHeight: rows.implicitHeight + 32

            CardSurface {}

            ColumnLayout {
                id: rows
                anchors { left: parent.left; right: parent.right; top: parent.top; margins: 16 }
                spacing: 0
            }
        }
    }
}
