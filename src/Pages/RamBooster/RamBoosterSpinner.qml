import QtQuick
import Tidewisp.Kit

// A small white spinning arc: work under way.
GradientArc {
    id: root

    property bool running: false

    implicitWidth: 16
    implicitHeight: 16
    lineWidth: 2
    color: "white"
    trackColor: TidewispTheme.tertiaryForeground
    progress: 0.3

    RotationAnimator on rotation {
        from: 0
        to: 360
        duration: 900
        loops: Animation.Infinite
        running: root.running && root.visible
    }
}
