import QtQuick
import Tidewisp.Kit

// What a GlassBackground loads to blur content of its own behind it: the part
// of `sampled` at `sourceRect`, blurred as wide as the glass's radius and cut
// to `mask`. The region is drawn again on every frame the content under the
// glass moves. A blur this wide loses nothing read at an eighth of the size
// each way, and on so few pixels a few taps over the blur's disc leave no
// gaps between them: one shader blurs the region and cuts it to the outline
// in the same draw, with no offscreen pass of its own.
Item {
    id: cut

    property Item sampled: null
    property Item mask: null
    property alias sourceRect: region.sourceRect

    // The region's size against the glass's, each way.
    readonly property real shrink: 8

    ShaderEffectSource {
        id: region
        width: Math.max(1, Math.ceil(cut.width / cut.shrink))
        height: Math.max(1, Math.ceil(cut.height / cut.shrink))
        visible: false
        sourceItem: cut.sampled
        textureSize: Qt.size(width, height)
        smooth: true
    }
    // The outline drawn once into a texture of its own; it only changes with
    // the glass's size.
    ShaderEffectSource {
        id: outline
        anchors.fill: parent
        visible: false
        sourceItem: cut.mask
    }
    ShaderEffect {
        anchors.fill: parent
        property variant region: region
        property variant outline: outline
        // The glass's radius across the whole of the disc the taps cover.
        property size reach: Qt.size(GlassTheme.blurRadius / Math.max(1, cut.width),
                                     GlassTheme.blurRadius / Math.max(1, cut.height))
        fragmentShader: "Shaders/glassblur.frag.qsb"
    }
}
