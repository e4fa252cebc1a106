import QtQuick
import Tidewisp.Kit

// A SpringAnimation given the way the design gives springs: by response (s)
// and damping fraction, or by a curve value such as GlassTheme.springSnappy.
//     Behavior on scale { Spring { curve: GlassTheme.springSnappy } }
SpringAnimation {
    property var curve: null
    property real response: curve ? curve.response : 0.55
    property real dampingFraction: curve ? curve.dampingFraction : 0.825

    spring: SpringCalculator.spring(response, dampingFraction)
    damping: SpringCalculator.damping(response, dampingFraction)
    // Qt's default (0.01) ends a 0..1 fraction visibly early; this still
    // settles a few frames after the motion stops being visible.
    epsilon: 0.0005
}
