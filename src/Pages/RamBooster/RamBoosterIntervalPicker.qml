pragma ComponentBehavior: Bound

import QtQuick
import Tidewisp.Kit

// A segmented picker: equal segments, the selected one raised.
Item {
    id: root

    // The segments' texts, in order.
    property var labels: []
    property int selected: 0
    signal picked(int segment)

    implicitHeight: 18

    Rectangle {
        anchors.fill: parent
        radius: 5
        color: TidewispTheme.fillSubtle
        border.color: TidewispTheme.fillMedium
        border.width: 1
    }

    Row {
        anchors.fill: parent
        anchors.margins: 1
        Repeater {
            model: root.labels
            Item {
                id: segment
                required property int index
                required property string modelData
                objectName: "ramIntervalSegment" + index
                width: (root.width - 2) / Math.max(1, root.labels.length)
                height: root.height - 2

                Rectangle {
                    anchors.fill: parent
                    radius: 4
                    visible: segment.index === root.selected
                    color: Qt.rgba(1, 1, 1, 0.18)
                }
                Text {
                    anchors.centerIn: parent
                    text: segment.modelData
                    font: Fonts.ui(10, segment.index === root.selected ? Font.DemiBold : Font.Normal)
                    color: segment.index === root.selected ? TidewispTheme.textPrimary : TidewispTheme.textSecondary
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: root.picked(segment.index)
                }
            }
        }
    }
}
