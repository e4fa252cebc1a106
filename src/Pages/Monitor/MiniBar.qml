import QtQuick
import Tidewisp.Kit
import Tidewisp.Monitor

// A 24 x 4 bar: a faint track and, from the leading edge, `value` of it
// filled in `color` (a full bar from 1 up).
Item {
    id: root

    property real value: 0
    property color color: TidewispTheme.accent

    implicitWidth: 24
    implicitHeight: 4

    ContinuousRectangle {
        anchors.fill: parent
        radius: 2
        color: TidewispTheme.fillSubtle
    }
    ContinuousRectangle {
        objectName: "miniBarFill"
        anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
        width: parent.width * MonitorDisplay.miniBarShare(root.value)
        radius: 2
        color: root.color
    }
}
