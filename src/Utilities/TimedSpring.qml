import QtQuick
import Tidewisp.Kit

// A spring's motion from rest, played as a timed animation: the same curve
// as Spring (response and damping fraction, or a curve value), over the time
// the spring takes to come within half a thousandth of its target. For a
// view's add, remove and displaced transitions, which must not hold a
// SpringAnimation (it has no length): in Qt 6.4 a row whose displaced
// spring the next move of the list cuts short is left at the top of the
// list, drawn over the rows there for good, scrolling or not. A row moved
// again while on its way starts the curve afresh from where it is.
//     displaced: Transition { TimedSpring { property: "y"; curve: GlassTheme.springSnappy } }
NumberAnimation {
    property var curve: null
    property real response: curve ? curve.response : 0.55
    property real dampingFraction: curve ? curve.dampingFraction : 0.825

    duration: SpringCalculator.settleMilliseconds(response, dampingFraction)
    easing.type: Easing.BezierSpline
    easing.bezierCurve: SpringCalculator.easingCurve(response, dampingFraction)
}
