import QtQuick
import Tidewisp.Kit
import Tidewisp.SmartClean
import Tidewisp.Shell
import Tidewisp.Engine

// The main window with the Smart Clean page put in a state for a screenshot:
//     tidewisp-screenshot --page SmartClean --qml SmartCleanShot.qml --set shot=scanning
// shot: "idle" (as the page opens, after its appearance step) or "scanning"
// (the dial at `progress`, the path line showing `path`). Nothing is scanned.
MainWindow {
    id: window

    property string shot: "idle"
    property real progress: 0.4
    property string path: "/home/user/Library/Developer/Xcode/DerivedData/Tidewisp-bqzkdlfzxwgmtyhcvjamrnuoeiwp/Build/Intermediates.noindex"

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
        running: true
        onTriggered: {
            const page = window.find(window.contentItem, "SmartCleanView")
            if (!page)
                return
            if (window.shot === "scanning") {
                page.pageState = SmartCleanView.Scanning
                page.scanProgress = window.progress
                page.scanProgressShown = window.progress
                const view = window.find(page, "smartCleanScanningView")
                if (!view)
                    return
                view.scanPath = window.path
            }
            running = false
        }
    }
}
