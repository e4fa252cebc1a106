import QtQuick
import Tidewisp.Kit

// `cardStyle()`: pads its content 16 points, puts the card glass behind it and
// a soft black shadow under it (0.05, radius 6, 2 points down; 0.15, radius 12,
// 4 points down while the pointer is over it, when it also grows to 1.01 x),
// easing every change over 0.2 s.
//     CardStyle { Layout.fillWidth: true; ColumnLayout { ... } }
ContentModifier {
    id: root

    // Follows the pointer; starts false.
    property bool isHovered: false
    // 0 resting, 1 hovered, eased.
    property real hoverAmount: isHovered ? 1 : 0
    Behavior on hoverAmount { EaseInOut { curve: TidewispTheme.animationFast } }

    readonly property bool effectsSupported: GlassTheme.effectsSupported(GraphicsInfo.api)

    padding: 16
    scale: 1 + 0.01 * hoverAmount

    // Declared into `data`: the default property holds the content.
    data: [
        HoverHandler {
            onHoveredChanged: root.isHovered = hovered
        },
        // The shadow: a black glow under the card's outline, offset downwards.
        ShadowLayer {
            anchors.fill: parent
            anchors.topMargin: 2 + 2 * root.hoverAmount
            anchors.bottomMargin: -anchors.topMargin
            active: root.effectsSupported
            outlineRadius: GlassSurface.radius(GlassSurface.card)
            glowRadius: 6 + 6 * root.hoverAmount
            color: Qt.rgba(0, 0, 0, 0.05 + 0.1 * root.hoverAmount)
        },
        CardSurface {}
    ]
}
