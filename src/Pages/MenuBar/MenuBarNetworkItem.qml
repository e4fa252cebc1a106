import QtQuick
import Tidewisp.Kit

// One half of the network card: the direction's symbol in a tinted circle
// beside its label over the rate, centred in the half.
Item {
    id: root

    property string icon
    property string label
    property string value
    property color color

    implicitHeight: row.implicitHeight

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 24
            height: 24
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
        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 1
            Text {
                text: root.label
                textFormat: Text.PlainText
                font: Fonts.latin(9)
                color: Qt.rgba(1, 1, 1, 0.35)
            }
            Text {
                objectName: "rate"
                text: root.value
                textFormat: Text.PlainText
                font: Fonts.rounded(11, Font.DemiBold)
                color: Qt.rgba(1, 1, 1, 0.8)
            }
        }
    }
}
