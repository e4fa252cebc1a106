import QtQuick
import QtQuick.Shapes

// A circle of `diameter` stroked `lineWidth` wide (the line centred on the
// circle) and trimmed to the first `progress` of its outline, painted with an
// angular gradient around the centre through `startColor`, `middleColor` and
// `endColor`. The outline and the gradient both start at 3 o'clock and run
// clockwise; turn the item (rotation: -90) to start at the top. Round line
// ends on a trimmed arc; nothing is drawn at progress 0, a closed ring from 1.
// The item is diameter + lineWidth square, so the whole line lies inside it.
Item {
    id: root

    property real diameter: 100
    property real lineWidth: 2
    property real progress: 1
    property bool roundCaps: true
    property color startColor: "white"
    property color middleColor: "white"
    property color endColor: "white"

    readonly property real _c: width / 2
    readonly property real _outer: diameter / 2 + lineWidth / 2
    readonly property real _inner: Math.max(0, diameter / 2 - lineWidth / 2)
    readonly property real _sweep: 360 * Math.max(0, Math.min(1, progress))
    // Where the midline of the line's end lies (for the round end).
    readonly property real _endRadians: _sweep * Math.PI / 180

    width: diameter + lineWidth
    height: width

    layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software && GraphicsInfo.api !== GraphicsInfo.Unknown
    layer.samples: 4

    // Qt's conical gradient runs anticlockwise on screen: the stops are given
    // in reverse so that the colours run clockwise from 3 o'clock.
    // An inline component has ids of its own: the arc's values come in as
    // bindings where it is used.
    component Paint: ConicalGradient {
        id: paint
        property color fromColor
        property color throughColor
        property color toColor
        angle: 0
        GradientStop { position: 0; color: paint.toColor }
        GradientStop { position: 0.5; color: paint.throughColor }
        GradientStop { position: 1; color: paint.fromColor }
    }

    // The closed ring.
    Shape {
        anchors.fill: parent
        visible: root.progress >= 1
        ShapePath {
            strokeColor: "transparent"
            fillRule: ShapePath.OddEvenFill
            fillGradient: Paint { centerX: root._c; centerY: root._c; fromColor: root.startColor; throughColor: root.middleColor; toColor: root.endColor }
            PathAngleArc { centerX: root._c; centerY: root._c; radiusX: root._outer; radiusY: root._outer; startAngle: 0; sweepAngle: 360; moveToStart: true }
            PathAngleArc { centerX: root._c; centerY: root._c; radiusX: root._inner; radiusY: root._inner; startAngle: 0; sweepAngle: 360; moveToStart: true }
        }
    }

    // A trimmed arc: outer edge, the end, inner edge back, the start.
    Shape {
        anchors.fill: parent
        visible: root.progress > 0 && root.progress < 1
        ShapePath {
            strokeColor: "transparent"
            fillGradient: Paint { centerX: root._c; centerY: root._c; fromColor: root.startColor; throughColor: root.middleColor; toColor: root.endColor }
            PathAngleArc {
                centerX: root._c; centerY: root._c
                radiusX: root._outer; radiusY: root._outer
                startAngle: 0; sweepAngle: root._sweep
                moveToStart: true
            }
            PathAngleArc {
                centerX: root._c + root.diameter / 2 * Math.cos(root._endRadians)
                centerY: root._c + root.diameter / 2 * Math.sin(root._endRadians)
                radiusX: root.roundCaps ? root.lineWidth / 2 : 0
                radiusY: radiusX
                startAngle: root._sweep; sweepAngle: 180
                moveToStart: false
            }
            PathAngleArc {
                centerX: root._c; centerY: root._c
                radiusX: root._inner; radiusY: root._inner
                startAngle: root._sweep; sweepAngle: -root._sweep
                moveToStart: false
            }
            PathAngleArc {
                centerX: root._c + root.diameter / 2
                centerY: root._c
                radiusX: root.roundCaps ? root.lineWidth / 2 : 0
                radiusY: radiusX
                startAngle: 180; sweepAngle: 180
                moveToStart: false
            }
        }
    }
}
