import QtQuick

// One-shot steps run on the main thread after a delay, each on a timer of its
// own. The timers are children of this object, so the steps of a page that
// has been destroyed never run.
//     DelayedSteps { id: steps }
//     steps.after(0.3, () => root.pageState = SmartCleanView.Results)
QtObject {
    id: root

    // Steps scheduled and not yet run.
    readonly property int pending: _pending

    property int _pending: 0

    property Component _timer: Component {
        Timer {
            property var step: null
            repeat: false
            onTriggered: {
                const run = step
                step = null
                root._pending--
                destroy()
                if (typeof run === "function")
                    run()
            }
        }
    }

    // Runs `step` once, `seconds` from now (negative counts as 0).
    function after(seconds, step) {
        const timer = _timer.createObject(root, { interval: Math.max(0, Math.round(seconds * 1000)), step: step })
        _pending++
        timer.start()
    }
}
