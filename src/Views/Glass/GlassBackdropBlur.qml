import QtQuick
import Qt5Compat.GraphicalEffects
import Tidewisp.Kit

// The blurred copy a GlassBackdrop loads: its painting (`source`, fed by the
// backdrop), blurred by the glass's radius.
FastBlur {
    radius: GlassTheme.blurRadius
}
