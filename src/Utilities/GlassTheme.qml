pragma Singleton
import QtQuick

// The glass controls' two springs and the values the glass surfaces draw with.
QtObject {
    readonly property var spring: ({ response: 0.42, dampingFraction: 0.75 })
    readonly property var springSnappy: ({ response: 0.28, dampingFraction: 0.78 })

    // Off: every surface draws the translucent tint fallback even where blur
    // would work (the same look as the software renderer).
    property bool blurEnabled: true
    // Blur radius of what lies behind a surface.
    readonly property real blurRadius: 48

    // Over the blurred backdrop: a faint lift and a rim that catches light
    // from above.
    readonly property color glassLift: Qt.rgba(1, 1, 1, 0.045)
    readonly property var glassRim: ({ start: Qt.point(0.5, 0), end: Qt.point(0.5, 1),
                                       stops: [ { position: 0, color: Qt.rgba(1, 1, 1, 0.26) },
                                                { position: 0.45, color: Qt.rgba(1, 1, 1, 0.08) },
                                                { position: 1, color: Qt.rgba(1, 1, 1, 0.12) } ] })
    // Without blur: a translucent tint with a hairline edge.
    readonly property color fallbackFill: Qt.rgba(1, 1, 1, 0.07)
    readonly property color fallbackEdge: Qt.rgba(1, 1, 1, 0.13)

    // Whether a window drawn with `api` (GraphicsInfo.api) runs shader effects:
    // the software renderer, and a window not yet shown, do not.
    function effectsSupported(api) {
        return api !== GraphicsInfo.Software && api !== GraphicsInfo.Unknown
            && api !== GraphicsInfo.OpenVG && api !== GraphicsInfo.Null
    }
}
