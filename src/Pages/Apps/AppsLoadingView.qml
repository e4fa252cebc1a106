import QtQuick
import QtQuick.Controls
import Tidewisp.Kit

// Shown in place of the list while the applications are read: a spinner and
// one line, centred in the space it is given.
Item {
    id: root

    property string text

    Column {
        anchors.centerIn: parent
        spacing: 12

        BusyIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            running: root.visible
            palette.dark: Qt.rgba(1, 1, 1, 0.8)
            width: 32
            height: 32
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.text
            textFormat: Text.PlainText
            font: Fonts.ui(10)
            color: TidewispTheme.secondaryForeground
        }
    }
}
