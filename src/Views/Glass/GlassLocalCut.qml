import QtQuick
import Qt5Compat.GraphicalEffects
import Tidewisp.Kit

// What a GlassBackground loads to blur content of its own behind it: the part
// of `sampled` at `sourceRect`, blurred by the glass's radius and cut to
// `mask`.
Item {
    id: cut

    property Item sampled: null
    property Item mask: null
    property alias sourceRect: region.sourceRect

    ShaderEffectSource {
        id: region
        anchors.fill: parent
        visible: false
        sourceItem: cut.sampled
        live: true
    }
    FastBlur {
        id: blurred
        anchors.fill: parent
        visible: false
        source: region
        radius: GlassTheme.blurRadius
    }
    OpacityMask {
        anchors.fill: parent
        source: blurred
        maskSource: cut.mask
    }
}
