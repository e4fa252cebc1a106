import QtQuick
import Tidewisp.Kit

// One quick-scan folder as a button: its symbol on a tinted rounded square
// over its name, on the card glass.
Item {
    id: root

    property string icon
    property string name
    property color color: TidewispTheme.accent
    signal clicked()

    implicitHeight: column.implicitHeight + 32
    implicitWidth: column.implicitWidth + 32

    Accessible.role: Accessible.Button
    Accessible.name: name
    Accessible.onPressAction: root.clicked()

    CardSurface {}

    Column {
        id: column
        anchors.centerIn: parent
        spacing: 12

        ContinuousRectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 44
            height: 44
            radius: 12
            color: TidewispTheme.opacity(root.color, 0.1)
            SymbolImage {
                anchors.centerIn: parent
                name: root.icon
                size: 18
                weight: Font.Medium
                color: root.color
            }
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.name
            font: Fonts.ui(12, Font.DemiBold)
            color: TidewispTheme.textPrimary
            textFormat: Text.PlainText
        }
    }

    TapHandler {
        onTapped: root.clicked()
    }
}
