pragma Singleton
import QtQuick
import Tidewisp.Kit

// The tray panel's colours. The storage card's warning and the Mail segment
// use the system's orange and purple; everything else is the panel's own.
QtObject {
    readonly property color blue: Qt.rgba(0.4, 0.55, 1.0, 1)
    readonly property color green: Qt.rgba(0.3, 0.78, 0.55, 1)
    readonly property color orange: Qt.rgba(1.0, 0.65, 0.15, 1)
    readonly property color system: Qt.rgba(0.25, 0.45, 0.95, 1)
    readonly property color apps: Qt.rgba(0.4, 0.6, 1.0, 1)
    readonly property color docs: orange
    readonly property color mail: SystemColors.purple
    readonly property color other: Qt.rgba(0.95, 0.3, 0.35, 0.7)
    readonly property color warning: SystemColors.orange

    // The memory bar: used, available, and the rest of the track.
    readonly property var memoryFills: [green, Qt.rgba(green.r, green.g, green.b, 0.35), white(0.06)]
    // The five storage segments and legend dots, in bar order.
    readonly property var storageColors: [system, apps, docs, mail, other]

    // White at `alpha`, as the panel's texts and tracks are drawn.
    function white(alpha: real): color {
        return Qt.rgba(1, 1, 1, alpha)
    }
}
