import QtQuick
import Qt5Compat.GraphicalEffects
import Tidewisp.Kit

// What a GlassBackground loads to blur content of its own behind it: the part
// of `sampled` at `sourceRect`, blurred as wide as the glass's radius and cut
// to `mask`. A blur this wide loses nothing read at half the size each way, so
// the region is drawn and blurred on a quarter of the pixels and stretched
// back under the mask: the region is drawn again on every frame the content
// under the glass moves, and its pixels and the blur's are what that costs.
// At half the size each of the blur's levels stands for the next one of the
// full size: two thirds of the radius keep its reach.
Item {
    id: cut

    property Item sampled: null
    property Item mask: null
    property alias sourceRect: region.sourceRect

    ShaderEffectSource {
        id: region
        width: Math.ceil(cut.width / 2)
        height: Math.ceil(cut.height / 2)
        visible: false
        sourceItem: cut.sampled
        textureSize: Qt.size(width, height)
        live: true
    }
    FastBlur {
        id: blurred
        width: region.width
        height: region.height
        visible: false
        source: region
        radius: GlassTheme.blurRadius * 2 / 3
    }
    OpacityMask {
        anchors.fill: parent
        source: blurred
        maskSource: cut.mask
    }
}
