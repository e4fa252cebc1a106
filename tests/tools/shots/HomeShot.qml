import QtQuick
import Tidewisp.Shell
import "../../qml/support/ItemSearch.js" as ItemSearch

// The main window on Home with a chosen health score (everything else live),
// for screenshots of the score bands:
//     tidewisp-screenshot --page Home --qml tests/tools/shots/HomeShot.qml --set score=85
MainWindow {
    id: window

    property string score: ""

    Timer {
        interval: 50
        repeat: true
        running: window.score !== ""
        onTriggered: {
            const page = ItemSearch.find(window.contentItem, "HomeView")
            if (!page)
                return
            page.healthHeader.score = parseInt(window.score)
            running = false
        }
    }
}
