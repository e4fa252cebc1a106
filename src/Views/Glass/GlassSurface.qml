pragma Singleton
import QtQuick

// The kinds of glass surface and their corner radii (continuous corners).
//     GlassBackground { surface: GlassSurface.active; isActive: selected }
QtObject {
    readonly property int card: 0
    readonly property int button: 1
    readonly property int sidebar: 2
    readonly property int modal: 3
    readonly property int active: 4

    // In declaration order.
    readonly property var all: [card, button, sidebar, modal, active]
    readonly property var names: ["card", "button", "sidebar", "modal", "active"]
    readonly property var radii: [18, 12, 18, 18, 12]

    function radius(surface) {
        return surface >= 0 && surface < radii.length ? radii[surface] : radii[card]
    }
    function name(surface) {
        return surface >= 0 && surface < names.length ? names[surface] : ""
    }
}
