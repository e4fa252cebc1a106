import QtQuick
import Tidewisp.Kit
import Tidewisp.SmartClean
import Tidewisp.Shell
import Tidewisp.Engine
import "../../qml/support/ItemSearch.js" as ItemSearch

// The main window with the Smart Clean page put in a state for a screenshot:
//     tidewisp-screenshot --page SmartClean --qml SmartCleanShot.qml --set shot=scanning
// shot: "idle" (as the page opens, after its appearance step) or "scanning"
// (the dial at `progress`, the path line showing `path`). Nothing is scanned.
MainWindow {
    id: window

    property string shot: "idle"
    readonly property list<string> shotValues: ["idle", "scanning"]
    property real progress: 0.4
    property string path: "/home/user/Library/Developer/Xcode/DerivedData/Tidewisp-bqzkdlfzxwgmtyhcvjamrnuoeiwp/Build/Intermediates.noindex"

    // The scanning view, drawn over the idle page with the figures above
    // (nothing is scanned, so the page itself stays idle).
    Component {
        id: scanningShot
        SmartCleanScanningView {
            anchors.fill: parent
            progress: window.progress
            drawnProgress: window.progress
            scanPath: window.path
        }
    }

    Timer {
        interval: 50
        repeat: true
        running: true
        onTriggered: {
            const page = ItemSearch.find(window.contentItem, "SmartCleanView")
            if (!page)
                return
            if (window.shot === "scanning") {
                const area = ItemSearch.find(page, "smartCleanStateArea")
                if (!area || !page.currentView)
                    return
                page.currentView.visible = false
                scanningShot.createObject(area, { viewModel: page.viewModel })
            }
            running = false
        }
    }
}
