import QtQuick
import Qt5Compat.GraphicalEffects
import Tidewisp.Kit

// One horizontal slice of a category tile's surface. A tile is drawn as
// several rows of one list (its header, and while open its files), so each row
// paints its own slice: rounded top corners on the first, rounded bottom
// corners on the last, straight sides in between. Together they make one card
// of radius 10 filled with white at 0.02 (0.05 while the pointer is over the
// tile), edged with a 1-point line fading from white at 0.04 (0.1) at the top
// to clear at the bottom, with a soft black shadow under it.
//     SmartCleanTileSurface { anchors.fill: parent; roundTop: true; roundBottom: !open
//                   topFraction: 0; bottomFraction: 0.1; hovered: tileHovered }
Item {
    id: root

    property bool roundTop: false
    property bool roundBottom: false
    // This slice's extent within the whole tile, 0 at its top, 1 at its bottom.
    property real topFraction: 0
    property real bottomFraction: 1
    property bool hovered: false
    // Whether hover changes ease in (false: they apply at once).
    property bool animated: true

    readonly property real radius: 10
    // 0 resting, 1 hovered; eased over 0.15 s.
    property real hoverAmount: hovered ? 1 : 0
    Behavior on hoverAmount {
        enabled: root.animated
        EaseInOut { seconds: 0.15 }
    }

    readonly property color fillColor: Qt.rgba(1, 1, 1, 0.02 + 0.03 * hoverAmount)
    readonly property real edgeAlpha: 0.04 + 0.06 * hoverAmount
    readonly property bool effectsSupported: GlassTheme.effectsSupported(GraphicsInfo.api)
    readonly property bool mirrored: LayoutMirroring.enabled

    // How far a rounded slice's shape reaches past its open side (cut off).
    readonly property real _reach: 2 * radius
    readonly property real _fractionPerPoint: height > 0 ? (bottomFraction - topFraction) / height : 0

    function edgeColor(fraction) {
        return Qt.rgba(1, 1, 1, edgeAlpha * Math.max(0, Math.min(1, 1 - fraction)))
    }

    // The shadow: black, 0.1 with radius 3 one point down, 0.25 with radius 8
    // three points down while hovered. Cut to this slice so the slices' shadows
    // do not add up where they meet.
    Loader {
        active: root.effectsSupported
        x: -16
        y: root.roundTop ? -16 : 0
        width: root.width + 32
        height: root.height + (root.roundTop ? 16 : 0) + (root.roundBottom ? 16 : 0)
        clip: true
        sourceComponent: Item {
            RectangularGlow {
                readonly property real reach: 40
                x: 16
                y: (root.roundTop ? 16 : -reach) + 1 + 2 * root.hoverAmount
                width: root.width
                height: root.height + (root.roundTop ? 0 : reach) + (root.roundBottom ? 0 : reach)
                glowRadius: 3 + 5 * root.hoverAmount
                spread: 0
                cornerRadius: root.radius + glowRadius
                color: Qt.rgba(0, 0, 0, 0.1 + 0.15 * root.hoverAmount)
            }
        }
    }

    // First and last slices: the rounded shape, reaching past the open side.
    Item {
        anchors.fill: parent
        visible: root.roundTop || root.roundBottom
        clip: !(root.roundTop && root.roundBottom)

        ContinuousRectangle {
            readonly property real above: root.roundTop ? 0 : root._reach
            readonly property real below: root.roundBottom ? 0 : root._reach
            y: -above
            width: parent.width
            height: parent.height + above + below
            radius: root.radius
            mirrored: root.mirrored
            color: root.fillColor
            strokeWidth: 1
            strokeGradient: TidewispTheme.vertical(root.edgeColor(root.topFraction - above * root._fractionPerPoint),
                                                   root.edgeColor(root.bottomFraction + below * root._fractionPerPoint))
        }
    }

    // Slices in between: the fill and the two side edges.
    Item {
        anchors.fill: parent
        visible: !root.roundTop && !root.roundBottom

        Rectangle {
            anchors.fill: parent
            color: root.fillColor
        }
        SideEdge { x: 0; height: root.height; topColor: root.edgeColor(root.topFraction); bottomColor: root.edgeColor(root.bottomFraction) }
        SideEdge { x: root.width - 1; height: root.height; topColor: root.edgeColor(root.topFraction); bottomColor: root.edgeColor(root.bottomFraction) }
    }

    // One side edge of a slice in between, its colour running from the
    // slice's top to its bottom.
    component SideEdge: Rectangle {
        id: edge
        property color topColor
        property color bottomColor
        width: 1
        gradient: Gradient {
            GradientStop { position: 0; color: edge.topColor }
            GradientStop { position: 1; color: edge.bottomColor }
        }
    }
}
