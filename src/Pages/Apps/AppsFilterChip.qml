import QtQuick
import Tidewisp.Kit

// One filter chip: the optional symbol and the title on the regular glass,
// or, while active, in white on the accent-tinted glass.
Item {
    id: root

    property string title
    property string symbol
    property bool active: false

    signal clicked()

    implicitWidth: label.implicitWidth + 20
    implicitHeight: label.implicitHeight + 10
    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.checked: active
    Accessible.onPressAction: root.clicked()

    GlassCapsule {
        tinted: root.active
        tint: TidewispTheme.accent
        tintOpacity: 0.3
    }

    Row {
        id: label
        anchors.centerIn: parent
        spacing: 4
        readonly property color foreground: root.active ? "white" : TidewispTheme.secondaryForeground

        SymbolImage {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.symbol.length > 0
            name: root.symbol
            size: 8
            weight: Font.Bold
            color: label.foreground
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.title
            textFormat: Text.PlainText
            font: Fonts.ui(11, Font.Medium)
            color: label.foreground
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}
