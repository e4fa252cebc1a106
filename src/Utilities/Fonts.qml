pragma Singleton
import QtQuick

// The one font helper. Sizes are in points (pixels at scale 1), weights are
// Font.Normal, Font.Medium, Font.DemiBold, Font.Bold...
//     font: Fonts.ui(14, Font.DemiBold)
// The shell binds `language` to the app's language ("en" or "ar"); in Arabic
// the UI font is Noto Sans Arabic UI (Latin runs fall back to Inter, and
// Arabic runs inside the Latin families to Noto Sans Arabic UI, either way).
QtObject {
    property string language: "en"
    readonly property bool isArabic: language === "ar"

    readonly property string uiFamily: isArabic ? arabicFamily : latinFamily
    readonly property string latinFamily: "Inter"
    readonly property string roundedFamily: "Quicksand"
    readonly property string monoFamily: "JetBrains Mono"
    readonly property string arabicFamily: "Noto Sans Arabic UI"

    // The system font.
    function ui(size, weight) {
        return Qt.font({ family: uiFamily, pixelSize: size, weight: weight === undefined ? Font.Normal : weight })
    }
    // The system font of views that stay English in both languages.
    function latin(size, weight) {
        return Qt.font({ family: latinFamily, pixelSize: size, weight: weight === undefined ? Font.Normal : weight })
    }
    // The rounded design (large figures, the health score).
    function rounded(size, weight) {
        return Qt.font({ family: roundedFamily, pixelSize: size, weight: weight === undefined ? Font.Normal : weight })
    }
    // Monospaced digits: figures that change in place without jiggling.
    function mono(size, weight) {
        return Qt.font({ family: monoFamily, pixelSize: size, weight: weight === undefined ? Font.Normal : weight })
    }
}
