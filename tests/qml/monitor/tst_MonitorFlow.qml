import QtQuick
import QtQuick.Window
import QtTest
import Tidewisp.Kit
import Tidewisp.Monitor
import Tidewisp.Shell
import Tidewisp.Engine
import Tidewisp.Test
import "../support"

// When the Monitor page samples: on appear, every 2 s while shown, never once
// it has left or its window is hidden or minimised, and again on return.
// The page's view model is a spy over a fake machine; the page's flow ticks
// on the bench's timer, stepped by the tests, except in the check that the
// page comes with a real one.
PageTestCase {
    id: test
    name: "MonitorFlow"
    width: 1000
    height: 650
    visible: true
    when: windowShown

    // The page in a window of its own, so the tests can hide and minimise it.
    Component {
        id: windowComponent
        Window {
            id: window
            width: 1000
            height: 650
            visible: true
            color: TidewispTheme.windowBackground
            readonly property alias page: page
            readonly property alias spy: spy
            SystemMonitorView {
                id: page
                anchors.fill: parent
                viewModel: SpyMonitorViewModel { id: spy }
            }
        }
    }

    // The shell with stand-in pages, the Monitor page's view model a spy.
    Component {
        id: shellComponent
        ContentView {
            width: test.width
            height: test.height
        }
    }
    Component {
        id: standInPage
        Item {}
    }
    Component {
        id: spiedMonitorPage
        SystemMonitorView { viewModel: SpyMonitorViewModel {} }
    }

    // The page in its window, its flow stepped by MonitorTestBench.advance()
    // unless `realTimer`.
    function makeWindow(realTimer) {
        const window = createTemporaryObject(windowComponent, test)
        verify(window)
        // The flow appears one turn after it is made: its first tick is
        // scheduled on the bench's timer.
        if (!realTimer)
            MonitorTestBench.stepFlow(window.page.flow)
        tryVerify(() => window.page.flow.appearCount === 1, 10000, "the page appears")
        return window
    }


    function test_appearsInOrderAndUpdatesEveryTwoSeconds() {
        const refreshesBefore = MonitorTestBench.storageRefreshes()
        const window = makeWindow()
        const page = window.page
        const spy = window.spy
        compare(page.selectedTab, MonitorTab.Overview)
        verify(page.isVisible)
        compare(spy.startCount, 1)
        verify(page.flow.isTimerRunning)
        tryVerify(() => MonitorTestBench.storageRefreshes() === refreshesBefore + 1, 10000, "one storage refresh")

        // The first figures come from the pass startMonitoring() runs.
        tryCompare(spy, "cpuUsage", 37.5, 10000)
        tryCompare(spy, "uptime", "3d 4h", 10000)
        compare(spy.updateCount, 0)
        compare(find(page, "uptimeText").text, "3d 4h")

        MonitorTestBench.advance(1999)
        compare(spy.updateCount, 0, "no tick before 2 s")
        MonitorTestBench.advance(1)
        compare(spy.updateCount, 1, "the first tick 2 s after appearing")
        MonitorTestBench.advance(1999)
        compare(spy.updateCount, 1)
        MonitorTestBench.advance(1)
        compare(spy.updateCount, 2)
        MonitorTestBench.advance(2000)
        compare(spy.updateCount, 3)
        compare(spy.startCount, 1)
    }

    // The page made by QML samples on a real timer of its own.
    function test_theRealTimerTicks() {
        const window = makeWindow(true)
        const spy = window.spy
        tryVerify(() => spy.updateCount >= 1, 30000, "a tick on the real clock")
        compare(spy.startCount, 1)
        verify(spy.updateTimes()[0] - spy.startTimes()[0] >= 1990, "the first tick 2 s after appearing")
    }

    function test_switchingTabsKeepsTheTimer() {
        const window = makeWindow()
        const page = window.page
        const spy = window.spy
        let timerChanges = 0
        page.flow.timerRunningChanged.connect(() => ++timerChanges)

        compare(page.tabContent.objectName, "monitorOverviewTab")
        verify(find(page, "cpuGauge"))
        const tabs = ["Processes", "Network", "Data", "Storage", "Overview"]
        for (const label of tabs) {
            const button = find(page, "monitorTab_" + label)
            verify(button, label)
            mouseClick(button)
            compare(page.selectedTab, MonitorTab.fromRaw(label))
            tryVerify(() => page.tabContent !== null)
        }
        verify(find(page, "monitorDataHost") === null, "only the selected tab's content exists")
        // Pressing the selected tab again changes nothing.
        const loads = find(page, "monitorTabContent").loads
        mouseClick(find(page, "monitorTab_Overview"))
        compare(find(page, "monitorTabContent").loads, loads)

        MonitorTestBench.advance(4000)
        compare(spy.updateCount, 2, "a tick every 2 s across the switches")
        compare(timerChanges, 0, "the timer neither stops nor restarts")
        compare(spy.startCount, 1)
        compare(page.flow.appearCount, 1)
    }

    function test_dataTabHostsAnEmptyFrame() {
        const window = makeWindow()
        const page = window.page
        page.selectTab(MonitorTab.DataUsage)
        tryVerify(() => page.tabContent && page.tabContent.objectName === "monitorDataHost")
        compare(page.tabContent.width, page.width - 48)
        verify(find(page, "cpuGauge") === null)
    }

    function test_anotherPageStopsItAtOnce() {
        AppState.selectedPage = AppState.Home
        const shell = createTemporaryObject(shellComponent, test)
        verify(shell)
        // Assigned whole: a list written in a declaration adds to the default one.
        shell.pageComponents = [standInPage, standInPage, standInPage, standInPage, standInPage, standInPage,
                                spiedMonitorPage, standInPage]
        AppState.selectedPage = AppState.SystemMonitor
        tryVerify(() => shell.currentPage && shell.currentPage.objectName === "SystemMonitorView", 10000)
        const page = shell.currentPage
        const spy = page.viewModel
        tryCompare(spy, "startCount", 1, 10000)
        verify(page.flow.isTimerRunning)

        // The page stops as the other one comes in, not once it has faded out.
        AppState.selectedPage = AppState.Settings
        verify(!page.flow.isTimerRunning, "no tick while the page fades out")
        verify(!page.onScreen)
        compare(spy.startCount, 1)
        AppState.selectedPage = AppState.Home
    }

    function test_hiddenPageStopsAndComesBack() {
        const window = makeWindow()
        const page = window.page
        const spy = window.spy
        MonitorTestBench.advance(2000)
        compare(spy.updateCount, 1)
        tryCompare(find(page, "cpuGauge"), "shown", 1, 30000)
        const refreshes = MonitorTestBench.storageRefreshes()

        const pulse = find(page, "monitorHeader").pulseClock
        verify(pulse.running)
        page.visible = false
        verify(!page.flow.isTimerRunning, "no timer stays scheduled")
        verify(!pulse.running, "the live dot rests off screen")
        const updates = spy.updateCount
        MonitorTestBench.advance(4000)
        compare(spy.updateCount, updates, "no update while off screen")
        compare(spy.startCount, 1)

        page.visible = true
        tryCompare(spy, "startCount", 2, 10000)
        verify(pulse.running)
        verify(page.flow.isTimerRunning)
        tryVerify(() => MonitorTestBench.storageRefreshes() === refreshes + 1, 10000, "the storage refresh again")
        // The cards do not enter again.
        verify(page.isVisible)
        compare(find(page, "cpuGauge").shown, 1)
        MonitorTestBench.advance(1999)
        compare(spy.updateCount, updates, "a fresh 2 s timer")
        MonitorTestBench.advance(1)
        compare(spy.updateCount, updates + 1)
    }

    function test_hiddenOrMinimisedWindowStops() {
        const window = makeWindow()
        const page = window.page
        const spy = window.spy

        window.hide()
        tryVerify(() => !page.flow.isTimerRunning, 10000)
        verify(!page.onScreen)
        let updates = spy.updateCount
        MonitorTestBench.advance(4000)
        compare(spy.updateCount, updates)

        window.show()
        tryCompare(spy, "startCount", 2, 10000)
        verify(page.flow.isTimerRunning)

        window.showMinimized()
        if (window.visibility !== Window.Minimized)
            tryVerify(() => window.visibility === Window.Minimized, 2000)
        tryVerify(() => !page.flow.isTimerRunning, 10000)
        updates = spy.updateCount
        MonitorTestBench.advance(4000)
        compare(spy.updateCount, updates)

        window.showNormal()
        // A restored window may pass through a state off screen once more on
        // its way back, which ends that appearance and starts another.
        tryVerify(() => spy.startCount >= 3 && page.flow.isTimerRunning, 10000, "monitoring again once the window is back")
    }
}
