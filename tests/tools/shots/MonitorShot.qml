import QtQuick
import Tidewisp.Shell
import Tidewisp.Monitor
import "../../qml/support/ItemSearch.js" as ItemSearch

// The main window with the Monitor page on a chosen tab, for a screenshot:
//     tidewisp-screenshot --page SystemMonitor --qml MonitorShot.qml --set tab=Processes
// tab: a tab's raw value ("Overview", "Processes", "Network", "Data", "Storage").
MainWindow {
    id: window

    property string tab: "Overview"

    Timer {
        interval: 50
        repeat: true
        running: true
        onTriggered: {
            const page = ItemSearch.find(window.contentItem, "SystemMonitorView")
            if (!page)
                return
            page.selectTab(MonitorTab.fromRaw(window.tab))
            running = false
        }
    }
}
