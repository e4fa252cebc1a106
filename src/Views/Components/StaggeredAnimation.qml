import QtQuick
import Tidewisp.Kit

// The staggered entrance, `staggered(index, isVisible)`: the content stands in
// place at full opacity while `isVisible`, and 15 points lower at opacity 0
// while not. Each change of `isVisible` springs (response 0.5 s, damping 0.7)
// after waiting index x 0.06 s, so a list turning visible rises in element by
// element (and leaves the same way). Built while already visible, it simply
// shows.
//     delegate: StaggeredAnimation {
//         required index
//         isVisible: page.resultsShown
//         width: ListView.view.width
//         FileRow { ... }
//     }
ContentModifier {
    id: root

    property int index: 0
    property bool isVisible: true

    // Seconds this element waits before it moves.
    readonly property real delay: Animations.staggerDelay(index)
    // 1 shown, 0 hidden; springs between the two.
    property real shown: 0
    property bool _ready: false

    opacity: shown
    transform: Translate { y: (1 - root.shown) * Animations.staggerOffset }

    Component.onCompleted: {
        shown = isVisible ? 1 : 0
        _ready = true
    }

    onIsVisibleChanged: {
        if (!_ready)
            return
        spring.stop()
        wait.stop()
        if (root.delay > 0)
            wait.restart()
        else
            root.start()
    }

    function start() {
        spring.to = root.isVisible ? 1 : 0
        spring.start()
    }

    // Declared into `data`: the default property holds the content.
    data: [
        Timer {
            id: wait
            interval: Math.round(root.delay * 1000)
            onTriggered: root.start()
        },
        Spring {
            id: spring
            target: root
            property: "shown"
            curve: Animations.staggerSpring
        }
    ]
}
