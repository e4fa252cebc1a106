import QtQuick
import Tidewisp.Engine
import Tidewisp.Shell
import Tidewisp.Monitor
import "../../qml/support/ItemSearch.js" as ItemSearch

// The main window with the Monitor page on a chosen tab, for a screenshot:
//     tidewisp-screenshot --qml tests/tools/shots/MonitorShot.qml --set tab=Processes
// tab: a tab's raw value, as the tab bar reads it (tabValues).
MainWindow {
    id: window

    property string tab: "Overview"
    readonly property list<string> tabValues: MonitorTab.allCases.map(tab => MonitorTab.label(tab))

    // Whatever --page says: the shot is of the Monitor.
    Component.onCompleted: AppState.selectedPage = AppState.SystemMonitor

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
