import QtQuick
import Tidewisp.Kit

// The pulse: once on screen, the content breathes between full size at full
// opacity and 1.05 x at 0.8 opacity, ease-in-out, 0.8 s each way, forever.
//     PulseEffect { SymbolImage { name: "sparkles"; size: 40 } }
ContentModifier {
    id: root

    // Starts false; true from the moment the content is first shown.
    property bool isPulsing: false
    // 0 at rest, 1 at the far end of a breath.
    property real phase

    scale: 1 + (Animations.pulseScale - 1) * phase
    opacity: 1 - (1 - Animations.pulseOpacity) * phase

    Component.onCompleted: isPulsing = true

    SequentialAnimation on phase {
        running: root.isPulsing
        loops: Animation.Infinite
        EaseInOut { from: 0; to: 1; curve: Animations.pulse }
        EaseInOut { from: 1; to: 0; curve: Animations.pulse }
    }
}
