import QtQuick
import Tidewisp.Kit

// One pill of the interface or range picker: an optional symbol (9 pt) and
// the label (11 pt medium), white on the accent-tinted glass when selected,
// secondary on the plain glass otherwise; the whole capsule takes the click.
Item {
    id: root

    property string label
    property string icon
    property bool isSelected: false
    signal clicked()

    implicitWidth: content.implicitWidth + 24
    implicitHeight: content.implicitHeight + 12
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.checked: isSelected
    Accessible.onPressAction: root.clicked()

    GlassCapsule {
        tinted: root.isSelected
        tint: TidewispTheme.accent
        tintOpacity: 0.3
        // A range pill's choice runs in an animation; an interface pill's does not.
        animated: Animations.transaction !== null
    }

    Row {
        id: content
        anchors.centerIn: parent
        spacing: root.icon.length > 0 ? 4 : 3
        readonly property color foreground: root.isSelected ? "white" : TidewispTheme.textSecondary

        SymbolImage {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.icon.length > 0
            name: root.icon
            size: 9
            color: content.foreground
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.label
            // Interface names come from the machine.
            textFormat: Text.PlainText
            font: Fonts.ui(11, Font.Medium)
            color: content.foreground
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}
