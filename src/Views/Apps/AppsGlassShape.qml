import QtQuick
import Tidewisp.Kit
import Tidewisp.Engine

// The glass effect the Apps page puts behind its small controls: the regular
// glass (a faint white fill with a hairline edge) or, with `tint`, the glass
// tinted with a colour at `tintOpacity`. A capsule unless `radius` is set.
// Declare it first inside the control it backs; it fills its parent.
Rectangle {
    id: root

    property color tint: "transparent"
    property bool tinted: false
    property real tintOpacity: 0.3

    anchors.fill: parent
    radius: height / 2
    color: tinted ? Qt.rgba(tint.r, tint.g, tint.b, tintOpacity) : Qt.rgba(1, 1, 1, 0.08)
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, tinted ? 0.18 : 0.12)
    antialiasing: true
    Behavior on color { ColorAnimation { duration: 200; easing.type: Easing.InOutQuad } }
}
