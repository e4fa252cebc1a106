pragma ComponentBehavior: Bound

import QtQuick
import Qt5Compat.GraphicalEffects
import Tidewisp.Kit
import Tidewisp.MenuBar
import Tidewisp.Monitor

// A bar of the tray panel: one rounded segment per share of the width, laid
// from the leading edge `gap` apart, in `fills`; the track (when its colour
// is not transparent) shows through the rest. The whole bar is cut to a
// rounded outline of `clipRadius`, so the gaps pushing a full row past the
// end lose their overflow and the ends stay round.
Item {
    id: bar

    property list<real> fractions
    property real gap: 1
    property list<color> fills
    property color trackColor: "transparent"
    property real trackRadius: 0
    property real clipRadius: 2

    // One per share, then the rest of the bar.
    readonly property list<monitorBarSegment> segments: MenuBarDisplay.barLayout(width, fractions, gap)

    // Where effects draw masks the content is drawn through the rounded
    // outline; elsewhere (the software renderer) it is cut square.
    readonly property bool masked: GlassTheme.effectsSupported(GraphicsInfo.api)
    clip: true

    Item {
        id: content
        anchors.fill: parent
        visible: !bar.masked

        ContinuousRectangle {
            anchors.fill: parent
            visible: bar.trackColor.a > 0
            radius: bar.trackRadius
            color: bar.trackColor
        }
        // The segments drawn: one per fill colour.
        Repeater {
            model: Math.min(bar.segments.length, bar.fills.length)
            ContinuousRectangle {
                required property int index
                readonly property monitorBarSegment segment: bar.segments[index]
                x: segment.x
                width: segment.width
                height: parent ? parent.height : 0
                radius: 2
                color: bar.fills[index]
            }
        }
    }
    ContinuousRectangle {
        id: outline
        anchors.fill: parent
        visible: false
        radius: bar.clipRadius
        color: "white"
    }
    OpacityMask {
        anchors.fill: parent
        visible: bar.masked
        source: content
        maskSource: outline
    }
}
