pragma Singleton
import QtQuick

// Timings and springs of the shared effects and controls, in seconds.
QtObject {
    // Staggered entrance: each element of a list waits index x 0.06 s.
    readonly property real staggerStep: 0.06
    readonly property real staggerOffset: 15
    readonly property var staggerSpring: ({ response: 0.5, dampingFraction: 0.7 })
    // Computed in whole milliseconds so index 49 gives exactly 2.94.
    function staggerDelay(index) { return Math.max(0, index) * 60 / 1000 }

    // Pulse: one direction every 0.8 s, forever.
    readonly property var pulse: ({ duration: 0.8 })
    readonly property real pulseScale: 1.05
    readonly property real pulseOpacity: 0.8

    // Progress ring: fills after 0.2 s on appearing, follows changes at once.
    readonly property real ringAppearDelay: 0.2
    readonly property var ringAppearSpring: ({ response: 1.2, dampingFraction: 0.7 })
    readonly property var ringChangeSpring: ({ response: 0.8, dampingFraction: 0.7 })

    // Scanning dots: a step every 0.3 s.
    readonly property real dotsInterval: 0.3
    readonly property var dotsSpring: ({ response: 0.25, dampingFraction: 0.6 })

    // Rolling digits of changing figures: one roll, and the width easing
    // between the old and the new character.
    readonly property var numericTextRoll: ({ duration: 0.35 })

    // The curve of the animation transaction under way, or null outside one.
    // An animation that a change starts and that has no curve of its own
    // takes this one when it starts; animations with their own curve (the
    // page switch's ease, the sidebar rows' snappy spring) keep theirs.
    property var transaction: null

    // Runs `change` inside an animation transaction with `curve`:
    //     Animations.withAnimation(TidewispTheme.animationSpring, () => AppState.selectedPage = page)
    // Transactions nest; the outer one is back when `change` returns or throws.
    function withAnimation(curve, change) {
        const outer = transaction
        transaction = curve
        try {
            change()
        } finally {
            transaction = outer
        }
    }
}
