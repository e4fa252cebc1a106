import QtQuick

// An ease-in-out number animation given by a curve value such as
// TidewispTheme.animationFast ({ duration } in seconds), or by `seconds`.
//     Behavior on opacity { EaseInOut { curve: TidewispTheme.animationFast } }
NumberAnimation {
    property var curve: null
    property real seconds: curve ? curve.duration : 0.35

    duration: Math.round(seconds * 1000)
    easing.type: Easing.BezierSpline
    easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1]
}
