import QtQuick
import Tidewisp.Kit

// One state's view in a page's state area. The view is made when its state
// begins and destroyed once it has left. A state change brings it in with a
// fade and its scale (or a rise from the bottom edge) and takes it out with a
// fade and its scale (or a fall to the bottom edge), both on the change's
// spring. A change with no curve (a StateCurve that is not animated) shows at
// once: the entering view is simply there and the leaving one gone. The state
// the page is built in is simply there: no entrance plays before the first
// change.
//     StateSlot {
//         current: root.viewModel.pageState === SmartCleanViewModel.Idle
//         curve: root.viewModel.stateSpring
//         enterScale: 0.92; leaveScale: 1.05
//         content: Component { IdleView {} }
//     }
Item {
    id: slot

    // Whether this slot's state is the page's state.
    property bool current: false
    // The curve of the change under way: a spring ({response,
    // dampingFraction}, or a view model's StateCurve), or a StateCurve that is
    // not animated for a change shown at once.
    property var curve: null
    property real enterScale: 1
    property real leaveScale: 1
    property bool enterFromBottom: false
    property bool leaveToBottom: false
    property Component content

    // True from the moment the state begins until the view has left.
    property bool present: current
    // The view while present.
    readonly property Item view: loader.item as Item
    property real rise: 0

    property bool _built: false

    anchors.fill: parent
    visible: present
    transform: Translate { y: slot.rise }

    Loader {
        id: loader
        anchors.fill: parent
        active: slot.present
        sourceComponent: slot.content
    }

    Component.onCompleted: {
        // Built in its state: shown as it is, with no entrance.
        enter.stop()
        leave.stop()
        present = current
        opacity = 1
        scale = 1
        rise = 0
        _built = true
    }

    onCurrentChanged: {
        if (!_built)
            return
        if (curve && curve.animated === false) {
            enter.stop()
            leave.stop()
            present = current
            opacity = 1
            scale = 1
            rise = 0
        } else if (current) {
            leave.stop()
            if (!present) {
                opacity = 0
                scale = enterScale
                rise = enterFromBottom ? height : 0
                present = true
            }
            enter.start()
        } else {
            enter.stop()
            leave.start()
        }
    }

    ParallelAnimation {
        id: enter
        Spring { target: slot; property: "opacity"; to: 1; curve: slot.curve }
        Spring { target: slot; property: "scale"; to: 1; curve: slot.curve }
        Spring { target: slot; property: "rise"; to: 0; curve: slot.curve }
        onRunningChanged: if (!running && slot.current) {
            // A spring rests within a hair of its target; land on it.
            slot.opacity = 1
            slot.scale = 1
            slot.rise = 0
        }
    }
    ParallelAnimation {
        id: leave
        Spring { target: slot; property: "opacity"; to: 0; curve: slot.curve }
        Spring { target: slot; property: "scale"; to: slot.leaveScale; curve: slot.curve }
        // Only a slot that leaves to the bottom moves; the others keep their place.
        Spring { target: slot.leaveToBottom ? slot : null; property: "rise"; to: slot.height; curve: slot.curve }
        onRunningChanged: if (!running && !slot.current) slot.present = false
    }
}
