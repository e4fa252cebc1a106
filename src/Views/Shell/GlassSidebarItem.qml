import QtQuick
import Tidewisp.Kit

// One page row of the sidebar: a symbol and a title on a rounded row that is
// tinted with the accent while selected and lightens under the pointer.
Item {
    id: row

    property string title
    property string icon
    property bool isSelected: false
    // Corner radius of the row.
    property real r: 12
    // Pointer over the row; local to the row, false when it is made.
    property bool isHovered: false

    // Runs on click.
    signal action()

    // 0 unselected .. 1 selected, and the same for hover: both spring.
    property real selectedness: isSelected ? 1 : 0
    property real hoverness: isHovered ? 1 : 0
    Behavior on selectedness { Spring { curve: GlassTheme.springSnappy } }
    Behavior on hoverness { Spring { curve: GlassTheme.springSnappy } }

    implicitWidth: label.implicitWidth + 24
    implicitHeight: label.implicitHeight + 18

    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.selectable: true
    Accessible.selected: isSelected
    Accessible.onPressAction: row.action()

    function mix(a, b, t) {
        const k = Math.max(0, Math.min(1, t))
        return Qt.rgba(a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, a.a + (b.a - a.a) * k)
    }

    Item {
        id: body
        objectName: "rowBody"
        anchors.fill: parent
        scale: row.isHovered && !row.isSelected ? 1.01 : 1
        Behavior on scale { Spring { curve: GlassTheme.springSnappy } }

        // Hovered, not selected: white at 0.06.
        ContinuousRectangle {
            anchors.fill: parent
            radius: row.r
            color: TidewispTheme.fillSubtle
            opacity: Math.max(0, Math.min(1, row.hoverness)) * (1 - Math.max(0, Math.min(1, row.selectedness)))
            visible: opacity > 0
        }
        // Selected: the accent from 0.2 at the top to 0.1 at the bottom, and
        // a hairline inside the edge.
        ContinuousRectangle {
            objectName: "selectionBackground"
            anchors.fill: parent
            radius: row.r
            gradient: TidewispTheme.vertical(TidewispTheme.opacity(TidewispTheme.accent, 0.2),
                                             TidewispTheme.opacity(TidewispTheme.accent, 0.1))
            strokeWidth: 1
            strokeInside: true
            strokeColor: TidewispTheme.opacity(TidewispTheme.accent, 0.45)
            opacity: Math.max(0, Math.min(1, row.selectedness))
            visible: opacity > 0
        }

        Row {
            id: label
            anchors { left: parent.left; leftMargin: 12; right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
            spacing: 12

            Item {
                width: 22
                height: 16
                anchors.verticalCenter: parent.verticalCenter
                SymbolImage {
                    anchors.centerIn: parent
                    name: row.icon
                    size: 16
                    color: row.mix(TidewispTheme.textSecondary, TidewispTheme.accent, row.selectedness)
                }
            }
            Text {
                objectName: "rowTitle"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(0, label.width - 34)
                text: row.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                font: Fonts.ui(14, row.isSelected ? Font.DemiBold : Font.Normal)
                color: row.mix(TidewispTheme.textSecondary, TidewispTheme.textPrimary, row.selectedness)
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        onEntered: row.isHovered = true
        onExited: row.isHovered = false
        onClicked: row.action()
    }
}
