pragma ComponentBehavior: Bound

import QtQuick
import Tidewisp.Kit

// Three accent dots, the active one large and bright, the others small and
// faint; the highlight steps to the next dot every 0.3 s (0, 1, 2, 0...) for
// as long as the indicator exists. Qt timers are not paused by scrolling or
// dragging, so it keeps stepping while the user scrolls.
Row {
    id: root

    property int activeDot: 0

    spacing: 6

    Repeater {
        model: 3
        delegate: Rectangle {
            required property int index
            readonly property bool isActive: index === root.activeDot

            anchors.verticalCenter: parent.verticalCenter
            width: 5
            height: 5
            radius: 2.5
            color: TidewispTheme.accent
            scale: isActive ? 1.4 : 0.7
            opacity: isActive ? 1 : 0.3
            Behavior on scale { Spring { curve: Animations.dotsSpring } }
            Behavior on opacity { Spring { curve: Animations.dotsSpring } }
        }
    }

    Timer {
        interval: Math.round(Animations.dotsInterval * 1000)
        repeat: true
        running: true
        onTriggered: root.activeDot = (root.activeDot + 1) % 3
    }
}
