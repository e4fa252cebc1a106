import QtQuick
import Tidewisp.Shell
import Tidewisp.Monitor

// The main window with the Monitor page on a chosen tab, for a screenshot:
//     tidewisp-screenshot --page SystemMonitor --qml MonitorShot.qml --set tab=Processes
// tab: a tab's raw value ("Overview", "Processes", "Network", "Data", "Storage").
MainWindow {
    id: window

    property string tab: "Overview"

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
            const page = window.find(window.contentItem, "SystemMonitorView")
            if (!page)
                return
            page.selectTab(MonitorTab.fromRaw(window.tab))
            running = false
        }
    }
}
