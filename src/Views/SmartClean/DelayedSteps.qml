import QtQuick
import Tidewisp.Kit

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
            // The delay asked for, and the wall-clock time (ms) it ends.
            property int delay: 0
            property double due: 0
            repeat: false
            onTriggered: {
                // A Timer runs on the animation clock, which credits a new
                // timer with the time since the last frame: it can fire a
                // frame or more early. Wait out the rest, unless the wall
                // clock has been set back meanwhile.
                const left = due - Date.now()
                if (left > 0 && left <= delay) {
                    interval = Math.ceil(left)
                    start()
                    return
                }
                const run = step
                step = null
                root._pending--
                destroy()
                if (typeof run === "function")
                    run()
            }
        }
    }

    // Runs `step` once, `seconds` from now and never sooner (negative counts
    // as 0).
    function after(seconds, step) {
        const ms = Math.max(0, Math.round(seconds * 1000))
        const timer = _timer.createObject(root, { interval: ms, delay: ms, due: Date.now() + ms, step: step })
        _pending++
        timer.start()
    }
}
