import QtQuick
import Tidewisp.Kit

// A progress ring in a `size` x `size` frame: a faint grey track and over it
// an arc from 12 o'clock, clockwise, stroked with `gradient` (a theme
// gradient) with round caps. On appearing it is empty, waits 0.2 s and springs
// (response 1.2 s) to `progress`; every later change springs (response 0.8 s)
// at once. The stroke is centred on the frame's circle, so half the line
// width reaches outside the frame.
//     AnimatedProgressRing { progress: 0.72; lineWidth: 12; size: 140
//                            gradient: TidewispTheme.healthGoodGradient }
Item {
    id: root

    property real progress: 0
    property real lineWidth: 8
    property var gradient: TidewispTheme.accentGradient
    property real size: 100

    // What is drawn: starts at 0 and follows `progress` by springs.
    readonly property real animatedProgress: motion.value
    // Whether the appearing spring has started (after the delay).
    readonly property bool hasAppeared: _appeared
    property bool _appeared: false

    implicitWidth: size
    implicitHeight: size

    // One pixel of the arc's end, as a fraction of the circle. The springs
    // end once the farthest they can still swing is under half of one (the
    // arc is then drawn at its value), and a change that would move the end
    // by less than that is taken at once: a spring that moves nothing
    // visible still costs the window a frame at every tick.
    readonly property real pixelFraction: 1 / (Math.PI * Math.max(1, size))

    onProgressChanged: {
        if (!_appeared)
            return
        motion.response = Animations.ringChangeSpring.response
        motion.dampingFraction = Animations.ringChangeSpring.dampingFraction
        motion.springTo(progress)
    }

    Timer {
        interval: Math.round(Animations.ringAppearDelay * 1000)
        running: true
        onTriggered: {
            root._appeared = true
            motion.springTo(root.progress)
        }
    }

    // Appears on the slower spring; every later change takes the quicker
    // one, keeping the speed it has.
    SpringMotion {
        id: motion
        objectName: "ringMotion"
        response: Animations.ringAppearSpring.response
        dampingFraction: Animations.ringAppearSpring.dampingFraction
        tolerance: 0.5 * root.pixelFraction
        // The arc is redrawn for half a pixel of its end (GradientArc), so
        // frames that would move it less are skipped.
        step: 0.5 * root.pixelFraction
    }

    GradientArc {
        anchors.centerIn: parent
        width: root.size + root.lineWidth
        height: root.size + root.lineWidth
        lineWidth: root.lineWidth
        progress: root.animatedProgress
        gradient: root.gradient
        trackColor: TidewispTheme.opacity(SystemColors.gray, 0.15)
        mirrored: LayoutMirroring.enabled
    }
}
