import QtQuick
import QtQuick.Layouts
import Tidewisp.Kit

// One row of the CPU card: symbol, label, and the value at the trailing edge.
RowLayout {
    id: root

    property string icon
    property string label
    property string value

    spacing: 4

    Item {
        Layout.preferredWidth: 11
        Layout.preferredHeight: 11
        SymbolImage {
            anchors.centerIn: parent
            name: root.icon
            size: 8
            color: Qt.rgba(1, 1, 1, 0.3)
        }
    }
    Text {
        text: root.label
        textFormat: Text.PlainText
        font: Fonts.latin(10)
        color: Qt.rgba(1, 1, 1, 0.4)
    }
    Item { Layout.fillWidth: true }
    Text {
        objectName: "miniStatValue"
        text: root.value
        textFormat: Text.PlainText
        font: Fonts.rounded(11, Font.DemiBold)
        color: Qt.rgba(1, 1, 1, 0.8)
    }
}
