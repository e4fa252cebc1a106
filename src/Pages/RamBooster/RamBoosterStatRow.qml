import QtQuick
import Tidewisp.Kit

// One row of the memory breakdown: a tinted icon tile, the label, and the
// value at the trailing edge.
Item {
    id: root

    property string label
    property string value
    property color tint: "white"
    property string icon

    implicitHeight: 24

    ContinuousRectangle {
        id: tile
        anchors { left: parent.left; verticalCenter: parent.verticalCenter }
        width: 24
        height: 24
        radius: 5
        color: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, root.tint.a * 0.12)
        SymbolImage {
            anchors.centerIn: parent
            name: root.icon
            size: 9
            weight: Font.Medium
            color: root.tint
        }
    }
    Text {
        anchors { left: tile.right; leftMargin: 8; verticalCenter: parent.verticalCenter }
        text: root.label
        font: Fonts.ui(11, Font.Medium)
        color: TidewispTheme.textSecondary
    }
    Text {
        anchors { right: parent.right; verticalCenter: parent.verticalCenter }
        text: root.value
        font: Fonts.rounded(12, Font.DemiBold)
        color: TidewispTheme.textPrimary
    }
}
