import QtQuick
import Tidewisp.Shell

// The main window on Home with a chosen health score (everything else live),
// for screenshots of the score bands:
//     tidewisp-screenshot --page Home --qml tests/qml/home/HomeShot.qml --set score=85
MainWindow {
    id: window

    property string score: ""

    function find(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const hit = find(item.children[i], name)
            if (hit)
                return hit
        }
        return null
    }

    Timer {
        interval: 50
        repeat: true
        running: window.score !== ""
        onTriggered: {
            const page = window.find(window.contentItem, "HomeView")
            if (!page)
                return
            page.healthHeader.score = parseInt(window.score)
            running = false
        }
    }
}
