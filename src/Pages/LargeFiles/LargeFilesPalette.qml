pragma Singleton
import QtQuick
import Tidewisp.Kit

// The colours the Large Files models name by key: the theme's ("accent",
// "success", "warning", "textMuted") and the system's ("purple", "pink",
// "yellow"). An unknown key gives the accent.
QtObject {
    function color(key: string): color {
        switch (key) {
        case "success": return TidewispTheme.success
        case "warning": return TidewispTheme.warning
        case "textMuted": return TidewispTheme.textMuted
        case "purple": return SystemColors.purple
        case "pink": return SystemColors.pink
        case "yellow": return SystemColors.yellow
        default: return TidewispTheme.accent
        }
    }
}
