import QtQuick
import Tidewisp.Kit

// `cardSurface()`: the card glass, never active. Declare it first inside the
// view it backs, like GlassBackground.
GlassBackground {
    surface: GlassSurface.card
    isActive: false
}
