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
// The page's view model is a spy over a fake machine.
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

    // A flow of its own: its ticks are the clock the idle checks wait on.
    Component {
        id: referenceComponent
        Item {
            readonly property alias spy: referenceSpy
            readonly property alias flow: referenceFlow
            SpyMonitorViewModel { id: referenceSpy }
            MonitorPageFlow {
                id: referenceFlow
                viewModel: referenceSpy
                onScreen: true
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

    function makeWindow() {
        const window = createTemporaryObject(windowComponent, test)
        verify(window)
        tryVerify(() => window.page.flow.appearCount === 1, 10000, "the page appears")
        return window
    }


    // Waits until the reference flow has ticked `n` more times (2 s each).
    function waitTicks(n) {
        const reference = createTemporaryObject(referenceComponent, test)
        tryVerify(() => reference.spy.updateCount >= n, 30000, "the reference ticks")
    }

    function checkCadence(times) {
        for (let i = 1; i < times.length; ++i)
            verify(times[i] - times[i - 1] >= 1990, "2 s apart: " + times)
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

        tryVerify(() => spy.updateCount >= 3, 30000, "three ticks")
        compare(spy.startCount, 1)
        const starts = spy.startTimes()
        const updates = spy.updateTimes()
        verify(updates[0] - starts[0] >= 1990, "the first tick 2 s after appearing")
        checkCadence(updates)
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

        tryVerify(() => spy.updateCount >= 2, 30000)
        compare(timerChanges, 0, "the timer neither stops nor restarts")
        compare(spy.startCount, 1)
        compare(page.flow.appearCount, 1)
        checkCadence(spy.updateTimes())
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
        tryVerify(() => spy.updateCount >= 1, 30000)
        const refreshes = MonitorTestBench.storageRefreshes()

        const pulse = find(page, "monitorHeader").pulseClock
        verify(pulse.running)
        page.visible = false
        verify(!page.flow.isTimerRunning, "no timer stays scheduled")
        verify(!pulse.running, "the live dot rests off screen")
        const updates = spy.updateCount
        waitTicks(2)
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
        tryVerify(() => spy.updateCount >= updates + 1, 30000)
        const times = spy.updateTimes()
        const back = spy.startTimes()[1]
        verify(times[updates] - back >= 1990, "a fresh 2 s timer")
    }

    function test_hiddenOrMinimisedWindowStops() {
        const window = makeWindow()
        const page = window.page
        const spy = window.spy

        window.hide()
        tryVerify(() => !page.flow.isTimerRunning, 10000)
        verify(!page.onScreen)
        let updates = spy.updateCount
        waitTicks(2)
        compare(spy.updateCount, updates)

        window.show()
        tryCompare(spy, "startCount", 2, 10000)
        verify(page.flow.isTimerRunning)

        window.showMinimized()
        if (window.visibility !== Window.Minimized)
            tryVerify(() => window.visibility === Window.Minimized, 2000)
        tryVerify(() => !page.flow.isTimerRunning, 10000)
        updates = spy.updateCount
        waitTicks(2)
        compare(spy.updateCount, updates)

        window.showNormal()
        tryCompare(spy, "startCount", 3, 10000)
        verify(page.flow.isTimerRunning)
    }
}
