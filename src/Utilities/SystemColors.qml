pragma Singleton
import QtQuick

// The system's named colours in their dark-appearance values.
QtObject {
    readonly property color orange: "#FF9F0A"
    readonly property color red: "#FF453A"
    readonly property color green: "#30D158"
    readonly property color blue: "#0A84FF"
    readonly property color yellow: "#FFD60A"
    readonly property color teal: "#40C8E0"
    readonly property color purple: "#BF5AF2"
    readonly property color pink: "#FF375F"
    readonly property color indigo: "#5E5CE6"
    readonly property color brown: "#AC8E68"
    readonly property color gray: "#98989D"
    readonly property color cyan: "#64D2FF"
    readonly property color mint: "#63E6E2"
    readonly property color white: "#FFFFFF"
    readonly property color black: "#000000"
    readonly property color clear: "transparent"
}
