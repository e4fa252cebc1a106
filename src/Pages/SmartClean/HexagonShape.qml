import QtQuick
import QtQuick.Shapes

// A regular hexagon standing on a corner (corners at the top and bottom
// centre, vertical sides left and right), centred in the item, its radius half
// the item's shorter side. Filled with `fillColor` or `fillGradient` (in item
// coordinates) and outlined with `strokeWidth` in `strokeColor`, the line
// centred on the edge.
//     HexagonShape { width: 100; height: 100; fillGradient: LinearGradient { y2: 100 ... } }
Shape {
    id: root

    property alias fillColor: path.fillColor
    property alias fillGradient: path.fillGradient
    property alias strokeColor: path.strokeColor
    property alias strokeWidth: path.strokeWidth

    // The six corners, from -30 degrees clockwise.
    readonly property var corners: {
        const cx = width / 2
        const cy = height / 2
        const r = Math.min(width, height) / 2
        const points = []
        for (const degrees of [-30, 30, 90, 150, 210, 270]) {
            const a = degrees * Math.PI / 180
            points.push(Qt.point(cx + r * Math.cos(a), cy + r * Math.sin(a)))
        }
        return points
    }

    // Smooth edges where the renderer samples (OpenGL; the software renderer
    // antialiases by itself). The layer reaches past the item for the
    // outline's outer half and its mitred corners.
    readonly property real _pad: Math.ceil(strokeWidth * 2) + 1
    layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software && GraphicsInfo.api !== GraphicsInfo.Unknown
    layer.samples: 4
    layer.sourceRect: Qt.rect(-_pad, -_pad, width + 2 * _pad, height + 2 * _pad)

    ShapePath {
        id: path
        fillColor: "transparent"
        strokeColor: "transparent"
        strokeWidth: 0
        capStyle: ShapePath.FlatCap
        joinStyle: ShapePath.MiterJoin
        PathPolyline { path: root.corners.concat([root.corners[0]]) }
    }
}
