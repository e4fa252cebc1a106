import QtQuick
import Qt5Compat.GraphicalEffects

// The glow that ShadowLayer loads: a soft edge around a rounded outline of
// corner radius `outlineRadius`, spreading `glowRadius` beyond it.
RectangularGlow {
    property real outlineRadius: 0

    spread: 0
    cornerRadius: outlineRadius + glowRadius
}
