import QtQuick
import Qt5Compat.GraphicalEffects
import Tidewisp.Engine
import Tidewisp.Kit

// A bar of the tray panel: one rounded segment per share of the width, laid
// from the leading edge `gap` apart, in `fills`; the track (when its colour
// is not transparent) shows through the rest. The whole bar is cut to a
// rounded outline of `clipRadius`, so the gaps pushing a full row past the
// end lose their overflow and the ends stay round.
Item {
    id: bar

    property var fractions: []
    property real gap: 1
    property var fills: []
    property color trackColor: "transparent"
    property real trackRadius: 0
    property real clipRadius: 2

    // [{ x, width }] per share, then the rest of the bar.
    readonly property var segments: MenuBarDisplay.barLayout(width, fractions, gap)

    // Square where effects cannot draw the mask (the software renderer).
    clip: true
    layer.enabled: GlassTheme.effectsSupported(GraphicsInfo.api)
    layer.effect: OpacityMask {
        maskSource: ContinuousRectangle {
            width: bar.width
            height: bar.height
            radius: bar.clipRadius
            color: "white"
        }
    }

    ContinuousRectangle {
        anchors.fill: parent
        visible: bar.trackColor.a > 0
        radius: bar.trackRadius
        color: bar.trackColor
    }
    Repeater {
        model: Math.min(bar.fills.length, bar.segments.length)
        ContinuousRectangle {
            required property int index
            objectName: "segment" + index
            x: bar.segments[index].x
            width: bar.segments[index].width
            height: bar.height
            radius: 2
            color: bar.fills[index]
        }
    }
}
