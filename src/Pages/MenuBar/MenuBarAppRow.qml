import QtQuick
import QtQuick.Layouts
import Tidewisp.Kit

// One of the RAM card's top apps: symbol, name on one line, and its memory.
// The name is shown as plain text, whatever characters it holds.
RowLayout {
    id: root

    required property string name
    required property string icon
    required property string memoryText

    spacing: 4

    Item {
        Layout.preferredWidth: 10
        Layout.preferredHeight: 10
        SymbolImage {
            anchors.centerIn: parent
            name: root.icon
            size: 7
            color: Qt.rgba(1, 1, 1, 0.3)
        }
    }
    Text {
        objectName: "appName"
        Layout.fillWidth: true
        text: root.name
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignLeft
        maximumLineCount: 1
        elide: Text.ElideRight
        font: Fonts.latin(9)
        color: Qt.rgba(1, 1, 1, 0.45)
    }
    Text {
        objectName: "appMemory"
        text: root.memoryText
        textFormat: Text.PlainText
        font: Fonts.rounded(9, Font.Medium)
        color: Qt.rgba(1, 1, 1, 0.6)
    }
}
