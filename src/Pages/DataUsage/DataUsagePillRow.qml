pragma ComponentBehavior: Bound
import QtQuick
import Tidewisp.DataUsage

// A row of pills, spacing 8, in a horizontal scroller without indicators; it
// scrolls only when the pills are wider than the view. `pills` are the view
// model's records; a click reports the pill's index.
Flickable {
    id: root

    property list<dataUsagePillInfo> pills
    property dataUsagePillInfo noPill
    // objectName prefix of the pills: prefix + index.
    property string pillName: "pill"
    signal picked(int index)

    implicitHeight: row.implicitHeight
    contentWidth: row.implicitWidth
    contentHeight: row.implicitHeight
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds
    interactive: contentWidth > width
    clip: true

    Row {
        id: row
        // Right to left, pills that fit start at the trailing edge.
        x: root.LayoutMirroring.enabled ? Math.max(0, root.width - implicitWidth) : 0
        spacing: 8
        Repeater {
            model: root.pills.length
            delegate: DataUsagePill {
                required property int index
                readonly property dataUsagePillInfo pill: root.pills[index] ?? root.noPill
                objectName: root.pillName + index
                label: pill.label
                icon: pill.icon
                isSelected: pill.selected
                onClicked: root.picked(index)
            }
        }
    }
}
