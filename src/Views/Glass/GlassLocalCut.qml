import QtQuick
import Tidewisp.Kit

// What a GlassBackground loads to blur content of its own behind it: the part
// of `sampled` at `sourceRect`, blurred as wide as the glass's radius and cut
// to `mask`.
// While the glass is shown, `sampled` is drawn through a layer of its own
// (its `layer.enabled` is held on here): the window shows that one drawing,
// and the blur reads its region from the same texture. Drawing the content a
// second time into a texture of the glass's own cost nearly as much as its
// first drawing on every scrolled frame, however small the region.
// A blur this wide loses nothing read at an eighth of the size each way: the
// region is first shrunk to that (each small pixel the mean of the 8 x 8 it
// stands for, so thin text does not flicker as it scrolls by), and one shader
// blurs the shrunk region with a few taps over the blur's disc and cuts it to
// the outline in the same draw.
Item {
    id: cut

    property Item sampled: null
    property Item mask: null
    // The part of `sampled` under the glass, in `sampled`'s coordinates.
    property rect sourceRect

    // The region's size against the glass's, each way.
    readonly property real shrink: 8
    readonly property bool sampling: sampled !== null && visible

    Binding {
        target: cut.sampled
        property: "layer.enabled"
        value: true
        when: cut.sampling
    }

    ShaderEffect {
        id: shrunk
        width: Math.max(1, Math.ceil(cut.width / cut.shrink))
        height: Math.max(1, Math.ceil(cut.height / cut.shrink))
        property variant source: cut.sampling ? cut.sampled : null
        // The region in the source's texture coordinates: origin and size.
        property point origin: Qt.point(cut.sampled ? cut.sourceRect.x / Math.max(1, cut.sampled.width) : 0,
                                        cut.sampled ? cut.sourceRect.y / Math.max(1, cut.sampled.height) : 0)
        property size extent: Qt.size(cut.sampled ? cut.sourceRect.width / Math.max(1, cut.sampled.width) : 1,
                                      cut.sampled ? cut.sourceRect.height / Math.max(1, cut.sampled.height) : 1)
        property size block: Qt.size(extent.width / width, extent.height / height)
        fragmentShader: "Shaders/glassshrink.frag.qsb"
    }
    ShaderEffectSource {
        id: region
        width: shrunk.width
        height: shrunk.height
        visible: false
        hideSource: true
        sourceItem: shrunk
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
