import QtQuick
import Qt5Compat.GraphicalEffects

// What a GlassBackground loads to show the window's shared blur: the part of
// `sampled` (the backdrop's blurred copy) at `sourceRect`, cut to `mask`.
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
    OpacityMask {
        anchors.fill: parent
        source: region
        maskSource: cut.mask
    }
}
