import QtQuick
import Tidewisp.Kit

// The glass surface behind a view: `glassBackground(surface, isActive)`.
// Declare it first inside the view it backs; it fills its parent and changes
// nothing else (no padding, no clipping): pad the content yourself.
//     Item {
//         GlassBackground { surface: GlassSurface.card; isActive: false }
//         ColumnLayout { anchors.fill: parent; anchors.margins: 16; ... }
//     }
// With shader effects (OpenGL) it shows a blur of what lies behind: the
// nearest ancestor's `glassBackdrop` (a GlassBackdrop, sampled from its one
// shared blurred copy) and, over it, `blurSource` when given (any item lying
// behind that is not part of the backdrop, blurred here). Without effects
// (the software renderer) or without anything to blur it falls back to a
// translucent tint with a hairline edge.
// Only the `active` surface with isActive true is tinted with the accent;
// every other combination draws the same untinted glass.
Item {
    id: root

    property int surface: GlassSurface.card
    property bool isActive: false
    // Content lying behind the surface that is not part of the window's
    // backdrop (blurred here, over the backdrop's blur).
    property Item blurSource: null

    // The surface's own corner radius unless set (0 or more).
    property real cornerRadius: -1

    readonly property real radius: cornerRadius >= 0 ? cornerRadius : GlassSurface.radius(surface)
    readonly property bool isTinted: isActive && surface === GlassSurface.active
    // The GlassBackdrop found among the ancestors (re-read when reparented).
    property Item foundBackdrop: null
    readonly property bool effectsSupported: GlassTheme.blurEnabled && GlassTheme.effectsSupported(GraphicsInfo.api)
    readonly property Item sharedBlur: {
        if (blurSource && blurSource.blurredItem !== undefined)
            return blurSource.blurredItem
        return foundBackdrop && foundBackdrop.blurredItem !== undefined ? foundBackdrop.blurredItem : null
    }
    readonly property Item localSource: blurSource && blurSource.blurredItem === undefined ? blurSource : null
    readonly property bool usesBlur: effectsSupported && (sharedBlur !== null || localSource !== null)
    readonly property bool mirrored: LayoutMirroring.enabled

    anchors.fill: parent

    function findBackdrop() {
        for (let p = parent; p; p = p.parent) {
            if (p.glassBackdrop !== undefined && p.glassBackdrop !== null)
                return p.glassBackdrop
        }
        return null
    }

    // The parts of the sampled items that lie under this surface. Bindings do
    // not see ancestors move (scrolling, springs), so they are re-read on
    // every frame the window draws while blur is on.
    function updateSample() {
        for (const layer of [sharedLayer, localLayer]) {
            if (layer.item && layer.item.sampled) {
                const r = layer.item.sampled.mapFromItem(root, 0, 0, root.width, root.height)
                layer.item.sourceRect = Qt.rect(r.x, r.y, r.width, r.height)
            }
        }
    }

    onParentChanged: foundBackdrop = findBackdrop()
    Component.onCompleted: foundBackdrop = findBackdrop()
    onWidthChanged: updateSample()
    onHeightChanged: updateSample()

    Connections {
        target: root.usesBlur ? root.Window.window : null
        function onAfterAnimating() { root.updateSample() }
    }

    // The outline, as the blur's mask (wrapped: the effects render a plain
    // item into a texture themselves).
    Item {
        id: mask
        anchors.fill: parent
        visible: false
        ContinuousRectangle {
            anchors.fill: parent
            radius: root.radius
            color: "white"
        }
    }

    // Under a blur of content of its own, a ground as opaque as the window
    // is: the backdrop's blur keeps the window colour's translucency, through
    // which that content would show sharp beneath its own blur.
    ContinuousRectangle {
        anchors.fill: parent
        visible: root.effectsSupported && root.localSource !== null
        radius: root.radius
        mirrored: root.mirrored
        color: {
            const c = root.foundBackdrop && root.foundBackdrop.color !== undefined ? root.foundBackdrop.color : TidewispTheme.windowBackground
            return Qt.rgba(c.r, c.g, c.b, 1)
        }
    }

    // The window's backdrop, blurred once for every surface: cut out this
    // surface's part.
    Loader {
        id: sharedLayer
        anchors.fill: parent
        active: root.effectsSupported && root.sharedBlur !== null
        onLoaded: root.updateSample()
        source: "GlassSharedCut.qml"
    }

    // Other content behind: cut out this surface's part and blur it here.
    Loader {
        id: localLayer
        anchors.fill: parent
        active: root.effectsSupported && root.localSource !== null
        onLoaded: root.updateSample()
        source: "GlassLocalCut.qml"
    }

    // The layers are loaded by file and fed from here: a document that names
    // an effect type compiles the whole effects module with it (some 25 ms of
    // the start here), with shader effects or without.
    Binding { target: sharedLayer.item; property: "sampled"; value: root.sharedBlur; when: sharedLayer.status === Loader.Ready }
    Binding { target: sharedLayer.item; property: "mask"; value: mask; when: sharedLayer.status === Loader.Ready }
    Binding { target: localLayer.item; property: "sampled"; value: root.localSource; when: localLayer.status === Loader.Ready }
    Binding { target: localLayer.item; property: "mask"; value: mask; when: localLayer.status === Loader.Ready }

    // The glass itself: a faint lift and a rim over the blur, or the tint and
    // hairline of the fallback.
    ContinuousRectangle {
        anchors.fill: parent
        radius: root.radius
        mirrored: root.mirrored
        color: root.usesBlur ? GlassTheme.glassLift : GlassTheme.fallbackFill
        strokeWidth: 1
        strokeColor: GlassTheme.fallbackEdge
        strokeGradient: root.usesBlur ? GlassTheme.glassRim : undefined
    }

    ContinuousRectangle {
        anchors.fill: parent
        visible: root.isTinted
        radius: root.radius
        color: Qt.rgba(TidewispTheme.accent.r, TidewispTheme.accent.g, TidewispTheme.accent.b, 0.25)
    }
}
