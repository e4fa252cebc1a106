pragma Singleton
import QtQuick
import Tidewisp.Kit

// Colours the Smart Clean results, cleaning and done screens share: the
// safety colours and the system's foreground levels and separator.
QtObject {
    // Safe, caution, unsafe (Models.Safe ...): the kit's safety colours.
    function safetyColor(level: int): color {
        return SystemColors.safetyColor(level)
    }

    // The system's secondary and tertiary foreground styles (dark appearance).
    readonly property color secondaryForeground: Qt.rgba(1, 1, 1, 0.55)
    readonly property color tertiaryForeground: Qt.rgba(1, 1, 1, 0.25)
    // A divider line is the separator colour; callers add the opacity the
    // design gives each divider.
    readonly property color separator: Qt.rgba(1, 1, 1, 0.1)
}
