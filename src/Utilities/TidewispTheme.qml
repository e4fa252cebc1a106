pragma Singleton
import QtQuick
import Tidewisp.Kit

// The look every page shares: role colours, the three gradients, the window
// colour and the standard motion curves. Constants only.
//
// Gradients are values for ContinuousRectangle / GradientArc (and anything
// that reads { start, end, stops }); their stops are their own and differ from
// the named colours on purpose. Curves are values for the kit's animations:
//     Behavior on x { Spring { curve: TidewispTheme.animationSpring } }
//     Behavior on opacity { EaseInOut { curve: TidewispTheme.animationFast } }
QtObject {
    // The named colours come from the kit's one colour table (TidewispPalette), so a
    // key a display function returns and the theme's member are one colour.
    readonly property color accent: TidewispPalette.named("accent")
    readonly property color accentLight: TidewispPalette.named("accentLight")
    readonly property color success: TidewispPalette.named("success")
    readonly property color warning: TidewispPalette.named("warning")
    readonly property color danger: TidewispPalette.named("danger")
    readonly property color textPrimary: TidewispPalette.named("textPrimary")
    readonly property color textSecondary: TidewispPalette.named("textSecondary")
    readonly property color textMuted: TidewispPalette.named("textMuted")

    // The system's foreground levels in the dark appearance: the secondary
    // and tertiary foreground styles, the separator, and the faint white
    // fills of cards, tracks and fields.
    readonly property color secondaryForeground: TidewispPalette.named("secondaryForeground")
    readonly property color tertiaryForeground: TidewispPalette.named("tertiaryForeground")
    readonly property color separator: TidewispPalette.named("separator")
    readonly property color fillFaint: TidewispPalette.named("fillFaint")
    readonly property color fillSubtle: TidewispPalette.named("fillSubtle")
    readonly property color fillMedium: TidewispPalette.named("fillMedium")

    // The platform's default spacing between the items of a stack or a row.
    readonly property real standardSpacing: 8

    // The main window's own colour (translucent where a compositor allows).
    readonly property color windowBackground: TidewispPalette.named("windowBackground")

    // Top-leading to bottom-trailing.
    readonly property var accentGradient: diagonal(Qt.rgba(0.25, 0.45, 0.95, 1), Qt.rgba(0.4, 0.55, 1.0, 1))
    readonly property var healthGoodGradient: diagonal(Qt.rgba(0.2, 0.8, 0.55, 1), Qt.rgba(0.15, 0.65, 0.9, 1))
    readonly property var healthBadGradient: diagonal(Qt.rgba(1.0, 0.55, 0.15, 1), Qt.rgba(0.95, 0.3, 0.35, 1))

    // Ease-in-out, as a cubic Bézier for Easing.BezierSpline.
    readonly property var easeInOutCurve: [0.42, 0, 0.58, 1, 1, 1]
    readonly property var animationFast: ({ duration: 0.2 })
    readonly property var animationNormal: ({ duration: 0.35 })
    readonly property var animationSpring: ({ response: 0.4, dampingFraction: 0.75 })

    // A gradient from `from` at the top-leading corner to `to` at the
    // bottom-trailing one (mirrored by the painters in right-to-left layouts).
    function diagonal(from, to) {
        return { start: Qt.point(0, 0), end: Qt.point(1, 1),
                 stops: [ { position: 0, color: from }, { position: 1, color: to } ] }
    }

    // A top-to-bottom gradient between two colours.
    function vertical(from, to) {
        return { start: Qt.point(0.5, 0), end: Qt.point(0.5, 1),
                 stops: [ { position: 0, color: from }, { position: 1, color: to } ] }
    }

    // `c` at opacity `a` (multiplied with its own).
    function opacity(c, a) {
        return Qt.rgba(c.r, c.g, c.b, c.a * a)
    }
}
