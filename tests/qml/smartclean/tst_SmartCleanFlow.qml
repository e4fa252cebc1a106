import QtQuick
import QtTest
import Tidewisp.Kit
import Tidewisp.SmartClean
import Tidewisp.Shell
import Tidewisp.Engine
import Tidewisp.Test

// The Smart Clean page against a fake engine that the test plays.
TestCase {
    id: test
    name: "SmartCleanFlow"
    width: 1000
    height: 650
    visible: true
    when: windowShown

    readonly property var someItems: [
        { category: "Logs", files: [{ name: "a.log", size: 300000, safety: "safe" },
                                    { name: "b.log", size: 200000, safety: "safe" }] },
        { category: "Old Downloads", files: [{ name: "old.zip", size: 5000000, safety: "caution" }] }
    ]

    Component {
        id: pageComponent
        SmartCleanView {
            width: test.width
            height: test.height
        }
    }

    Component {
        id: shellComponent
        ContentView {
            width: test.width
            height: test.height
        }
    }

    function init() {
        FakeCleaner.reset()
    }

    function makePage() {
        const page = createTemporaryObject(pageComponent, test)
        verify(page)
        return page
    }

    function find(root, name) {
        if (!root)
            return null
        if (root.objectName === name)
            return root
        const kids = root.children || []
        for (let i = 0; i < kids.length; ++i) {
            const hit = find(kids[i], name)
            if (hit)
                return hit
        }
        return null
    }

    function click(page, name) {
        const button = find(page, name)
        verify(button, name)
        tryVerify(() => button.visible, 10000, name + " shown")
        mouseClick(button)
    }

    // Waits for `state` and returns how long it took since `start`, taken
    // before the delay began: a loaded machine only makes it longer, so only
    // the lower bound of a delay is checked.
    function msUntilState(page, state, start) {
        tryCompare(page, "pageState", state, 10000)
        return Date.now() - start
    }

    function scanToResults(page, items) {
        click(page, "scanNowButton")
        compare(page.pageState, SmartCleanView.Scanning)
        FakeCleaner.reportScanPath("/fixture/Library/Caches")
        FakeCleaner.finishScan(items || someItems)
        tryCompare(page, "pageState", SmartCleanView.Results, 10000)
    }

    function test_scanNowGoesThroughScanningToResults() {
        const page = makePage()
        compare(page.pageState, SmartCleanView.Idle)
        compare(page.currentView.objectName, "smartCleanIdleView")
        compare(find(page, "smartCleanTitle").text, "Smart Clean")
        compare(find(page, "smartCleanSubtitle").text, "Scan your Mac for junk files")

        click(page, "scanNowButton")
        compare(page.pageState, SmartCleanView.Scanning)
        compare(FakeCleaner.scanCount, 1)
        compare(FakeCleaner.lastIncludeBrowserData, false)
        compare(page.scanProgress, 0)
        compare(find(page, "smartCleanSubtitle").text, "Looking for files to clean...")
        tryVerify(() => page.currentView && page.currentView.objectName === "smartCleanScanningView")
        compare(find(page.currentView, "scanPercent").text, "0%")

        FakeCleaner.reportScanPath("/fixture/Library/Logs")
        tryCompare(find(page.currentView, "scanPathText"), "text", "/fixture/Library/Logs")
        tryVerify(() => page.scanProgress > 0, 10000)
        verify(page.scanProgress <= 0.95)
        compare(find(page.currentView, "scanPercent").text, page.viewModel.percentText(page.scanProgress))

        const handOff = Date.now()
        FakeCleaner.finishScan(someItems)
        compare(page.scanProgress, 1)
        compare(find(page.currentView, "scanPercent").text, "100%")
        verify(msUntilState(page, SmartCleanView.Results, handOff) >= 300, "the hand-off waits 0.3 s")
        tryVerify(() => page.currentView && page.currentView.objectName === "smartCleanResultsView")
        tryVerify(() => find(page, "smartCleanScanningView") === null, 10000, "the scanning view leaves")
        compare(find(page, "smartCleanSubtitle").text, "Review and select files to clean")
        compare(page.viewModel.scanResults.length, 2)

        // The safe files start selected: the clean button shows their size.
        const clean = find(page, "cleanButton")
        compare(clean.title, "Clean (" + page.viewModel.byteCountText(500000) + ")")
        compare(clean.isDisabled, false)
    }

    function test_checkboxChoosesBrowserData() {
        const page = makePage()
        const box = find(page, "includeBrowserDataCheckbox")
        mouseClick(box)
        compare(page.includeBrowserData, true)
        compare(box.checked, true)
        click(page, "scanNowButton")
        compare(FakeCleaner.lastIncludeBrowserData, true)
    }

    function test_scanThatFindsNothingReturnsToIdle() {
        const page = makePage()
        click(page, "scanNowButton")
        compare(page.pageState, SmartCleanView.Scanning)
        FakeCleaner.reportScanPath("/fixture/Library/Caches")
        const handOff = Date.now()
        FakeCleaner.finishScan([])
        compare(page.scanProgress, 1)
        verify(msUntilState(page, SmartCleanView.Idle, handOff) >= 300, "the hand-off waits 0.3 s")
        wait(400)
        compare(page.pageState, SmartCleanView.Idle)
        verify(find(page, "smartCleanResultsView") === null)
    }

    function test_simulatedProgressCreepsAndHalts() {
        const page = makePage()
        const seen = [0]
        const watcher = (function () { seen.push(page.scanProgress) })
        const start = Date.now()
        click(page, "scanNowButton")
        page.scanProgressChanged.connect(watcher)
        tryVerify(() => seen.length >= 4, 10000, "the bar moves")
        page.scanProgressChanged.disconnect(watcher)
        const steps = seen.length - 1
        verify(steps <= Math.floor((Date.now() - start) / 150), "no step before 0.15 s: " + steps)
        for (let i = 1; i < seen.length; ++i) {
            const step = seen[i] - seen[i - 1]
            verify(step >= 0.01 - 1e-9 && step <= 0.04 + 1e-9, "step " + step)
        }
        // Close to the end the bar halts at 0.95 until the scan ends.
        page.scanProgress = 0.94
        tryCompare(page, "scanProgress", 0.95, 10000)
        wait(500)
        compare(page.scanProgress, 0.95)
        compare(find(page.currentView, "scanPercent").text, "95%")
        FakeCleaner.finishScan([])
        compare(page.scanProgress, 1)
    }

    function test_cancelDuringScan_data() {
        return [
            { tag: "engine delivers nothing", items: [], after: SmartCleanView.Idle },
            { tag: "engine delivers items found before the cancel", items: someItems, after: SmartCleanView.Results }
        ]
    }

    function test_cancelDuringScan(data) {
        const page = makePage()
        click(page, "scanNowButton")
        click(page, "cancelScanButton")
        compare(FakeCleaner.cancelCount, 1)
        compare(page.pageState, SmartCleanView.Idle, "idle at once")
        tryVerify(() => page.currentView && page.currentView.objectName === "smartCleanIdleView")

        // The engine's later delivery still decides, 0.3 s after it arrives.
        FakeCleaner.reportScanPath("/fixture/Library/Caches")
        const handOff = Date.now()
        FakeCleaner.finishScan(data.items)
        compare(page.scanProgress, 1)
        compare(page.pageState, SmartCleanView.Idle)
        if (data.after === SmartCleanView.Idle) {
            wait(600)
            compare(page.pageState, SmartCleanView.Idle)
        } else {
            verify(msUntilState(page, data.after, handOff) >= 300)
        }
    }

    function test_cancelAndScanAgainIgnoresTheFirstScan() {
        const page = makePage()
        click(page, "scanNowButton")
        click(page, "cancelScanButton")
        click(page, "scanNowButton")
        compare(FakeCleaner.scanCount, 2)
        FakeCleaner.finishScan(someItems, 0)
        wait(600)
        compare(page.pageState, SmartCleanView.Scanning)
        verify(page.scanProgress < 1)
        FakeCleaner.finishScan(someItems, 1)
        tryCompare(page, "pageState", SmartCleanView.Results, 10000)
    }

    function test_cancelInResultsReturnsToIdle() {
        const page = makePage()
        scanToResults(page)
        click(page, "cancelResultsButton")
        compare(page.pageState, SmartCleanView.Idle)
        compare(page.viewModel.scanResults.length, 2, "kept, unseen")
        click(page, "scanNowButton")
        compare(page.viewModel.scanResults.length, 0, "a new scan starts from empty results")
    }

    function test_cleanButtonNeedsASelection() {
        const page = makePage()
        scanToResults(page, [{ category: "Old Downloads", files: [{ name: "x.zip", size: 2000000, safety: "caution" }] }])
        const clean = find(page, "cleanButton")
        compare(clean.isDisabled, true)
        compare(clean.title, "Clean (" + page.viewModel.byteCountText(0) + ")")
        mouseClick(clean)
        page.startCleaning()
        compare(page.pageState, SmartCleanView.Results)
        compare(FakeCleaner.cleanCount, 0)

        page.viewModel.selectAllSafe()
        page.viewModel.selectCategory(page.viewModel.scanResults[0].idString)
        compare(clean.isDisabled, false)
        compare(clean.title, "Clean (" + page.viewModel.byteCountText(2000000) + ")")
    }

    function test_cleanRunsToDone() {
        const page = makePage()
        scanToResults(page)
        click(page, "cleanButton")
        compare(page.pageState, SmartCleanView.Cleaning)
        compare(FakeCleaner.cleanCount, 1)
        compare(FakeCleaner.lastCleanFileCount, 2)
        compare(page.cleanProgress, 0)
        compare(page.particles.count, 1, "the first spark at once")
        tryVerify(() => page.particles.count >= 3, 10000)
        compare(find(page, "smartCleanSubtitle").text, "Cleaning in progress...")

        // The dial and the bar follow each step with a spring (0.3 s, 0.7):
        // they swing a little past it and settle on it.
        const drawn = []
        const follow = (function () { drawn.push(page.cleanProgressShown) })
        page.cleanProgressShownChanged.connect(follow)
        FakeCleaner.reportClean(1, 2)
        tryCompare(page, "cleanProgress", 0.5)
        compare(page.cleaningBytes, 300000)
        tryVerify(() => drawn.length > 0 && drawn[drawn.length - 1] === 0.5, 10000)
        page.cleanProgressShownChanged.disconnect(follow)
        verify(drawn[0] < 0.5, "moves towards the step")
        verify(Math.max.apply(null, drawn) > 0.505, "swings past it")
        compare(page.currentView.drawnProgress, 0.5)

        // Cancel asks the engine and leaves the cleaning screen up.
        click(page, "cancelCleanButton")
        compare(FakeCleaner.cancelCount, 1)
        compare(page.pageState, SmartCleanView.Cleaning)

        // The sparks are emptied at the end; what the list then holds is the
        // done screen's burst of 20, cleared 2 s later.
        const counts = []
        const watcher = (function () { counts.push([page.pageState, page.particles.count]) })
        page.particles.countChanged.connect(watcher)
        const finished = Date.now()
        FakeCleaner.finishClean(300000)
        verify(msUntilState(page, SmartCleanView.Done, finished) >= 500, "done waits 0.5 s")
        compare(page.viewModel.cleanedBytes, 300000)
        tryCompare(page.particles, "count", 0, 10000)
        page.particles.countChanged.disconnect(watcher)
        const inCleaning = counts.filter(c => c[0] === SmartCleanView.Cleaning).map(c => c[1])
        const inDone = counts.filter(c => c[0] === SmartCleanView.Done).map(c => c[1])
        compare(inCleaning[inCleaning.length - 1], 0, "emptied at the end")
        compare(Math.max.apply(null, inDone), 20, "then the burst, and no cleaning spark")
        compare(inDone[inDone.length - 1], 0, "the burst cleared")
        compare(find(page, "smartCleanSubtitle").text, "Cleaning complete!")

        // Scan Again shows idle, not a new scan; the checkbox keeps its value.
        page.includeBrowserData = true
        click(page, "scanAgainButton")
        compare(page.pageState, SmartCleanView.Idle)
        compare(FakeCleaner.scanCount, 1)
        compare(find(page, "includeBrowserDataCheckbox").checked, true)
    }

    function test_failedCleanReturnsToResultsWithTheError() {
        const page = makePage()
        scanToResults(page)
        click(page, "cleanButton")
        const failed = Date.now()
        FakeCleaner.failClean("Failed to delete a.log: denied")
        verify(msUntilState(page, SmartCleanView.Results, failed) >= 500, "results wait 0.5 s")
        compare(page.viewModel.hasError, true)
        compare(page.viewModel.errorMessage, "Failed to delete a.log: denied")
        compare(page.viewModel.cleanedBytes, 0)
        compare(page.viewModel.scanResults.length, 2)
        compare(page.particles.count, 0)
    }

    // Until the buttons of the state just entered have come in and those of
    // the state left have gone.
    function waitForSettledButtons(page) {
        const groups = find(page, "smartCleanActions").children
        tryVerify(() => Array.prototype.every.call(groups, g => g.opacity === (g.current ? 1 : 0)), 30000,
                  "the buttons of this state have come in")
    }

    // Where a header button is now, in the page.
    function spot(page, name) {
        const button = find(page, name)
        verify(button, name)
        return button.mapToItem(page, button.width / 2, button.height / 2)
    }

    // A click on the buttons of the state just entered, with no frame in
    // between: the buttons of the state left fade out under them.
    function test_headerButtonsTakeClicksAtOnce_data() {
        return [
            { tag: "Scan Now after Cancel in scanning", from: "scanning", press: "cancelScanButton", then: "scanNowButton",
              check: () => FakeCleaner.scanCount === 2 },
            { tag: "Scan Now after Cancel in results", from: "results", press: "cancelResultsButton", then: "scanNowButton",
              check: () => FakeCleaner.scanCount === 2 },
            { tag: "Cancel after Clean", from: "results", press: "cleanButton", then: "cancelCleanButton",
              check: () => FakeCleaner.cancelCount === 1 },
            { tag: "Scan Now after Scan Again", from: "done", press: "scanAgainButton", then: "scanNowButton",
              check: () => FakeCleaner.scanCount === 2 }
        ]
    }

    function test_headerButtonsTakeClicksAtOnce(data) {
        const page = makePage()
        if (data.from === "scanning") {
            click(page, "scanNowButton")
        } else {
            scanToResults(page)
            if (data.from === "done") {
                click(page, "cleanButton")
                FakeCleaner.finishClean(500000)
                tryCompare(page, "pageState", SmartCleanView.Done, 10000)
            }
        }
        waitForSettledButtons(page)
        const next = spot(page, data.then)
        const pressed = spot(page, data.press)
        mouseClick(page, pressed.x, pressed.y)
        mouseClick(page, next.x, next.y)
        verify(data.check(), "the click reached " + data.then)
    }

    function test_cleanTakesAClickAsSoonAsTheResultsAppear() {
        const page = makePage()
        click(page, "scanNowButton")
        FakeCleaner.reportScanPath("/fixture/Library/Caches")
        FakeCleaner.finishScan(someItems)
        while (page.pageState !== SmartCleanView.Results)
            wait(1)
        const clean = spot(page, "cleanButton")
        mouseClick(page, clean.x, clean.y)
        compare(FakeCleaner.cleanCount, 1)
        compare(page.pageState, SmartCleanView.Cleaning)
    }

    function test_fadingButtonsTakeNoClicks() {
        const page = makePage()
        scanToResults(page)
        waitForSettledButtons(page)
        const cancel = spot(page, "cancelResultsButton")
        click(page, "cleanButton")
        compare(page.pageState, SmartCleanView.Cleaning)
        // Results' Cancel is still fading out where it was.
        verify(find(page, "cancelResultsButton").visible)
        mouseClick(page, cancel.x, cancel.y)
        compare(page.pageState, SmartCleanView.Cleaning)
    }

    function test_arabicTitleAndIdleTexts() {
        AppState.currentLanguage = AppState.Arabic
        const page = makePage()
        compare(find(page, "smartCleanTitle").text, "تنظيف ذكي")
        compare(find(page, "idleTitle").text, "جاهز للتنظيف")
        compare(find(page, "idleSubtitle").text,
                "افحص جهازك لإيجاد الملفات غير الضرورية وذاكرة التخزين المؤقت\nوالبيانات التي يمكن إزالتها بأمان.")
        compare(find(page, "smartCleanSubtitle").text, "Scan your Mac for junk files")
        compare(find(page, "scanNowButton").title, "Scan Now")
        AppState.currentLanguage = AppState.English
        compare(find(page, "idleTitle").text, "Ready to Clean")
    }

    function test_appearanceRunsOnce() {
        const created = Date.now()
        const page = makePage()
        const badge = find(page, "idleBadge")
        compare(badge.scale, 0.01)
        compare(find(page, "idleTitle").opacity, 0)
        tryCompare(page, "appearAnimation", true, 10000)
        verify(Date.now() - created >= 100, "the appearance waits 0.1 s")
        tryVerify(() => page.idleIconScale === 1, 10000, "the spring lands on 1")
        tryCompare(find(page, "idleTitle"), "opacity", 1, 10000)
        tryCompare(find(page, "idleSubtitle"), "opacity", 1, 10000)

        // Back to idle later: already grown and shown.
        scanToResults(page)
        click(page, "cancelResultsButton")
        tryVerify(() => page.currentView && page.currentView.objectName === "smartCleanIdleView")
        compare(find(page.currentView, "idleBadge").scale, 1)
        compare(find(page.currentView, "idleTitle").opacity, 1)
    }

    function test_leavingThePageAndComingBackShowsAFreshIdlePage() {
        AppState.selectedPage = AppState.SmartClean
        const shell = createTemporaryObject(shellComponent, test)
        let page = null
        tryVerify(() => (page = find(shell, "SmartCleanView")) !== null)
        page.includeBrowserData = true
        scanToResults(page)
        click(page, "cleanButton")          // a clean left running
        compare(FakeCleaner.cleanCount, 1)

        AppState.selectedPage = AppState.Home
        tryVerify(() => find(shell, "SmartCleanView") === null, 10000)
        FakeCleaner.reportClean(1, 2)       // the old page's clean goes on
        FakeCleaner.finishClean(500000)

        AppState.selectedPage = AppState.SmartClean
        tryVerify(() => (page = find(shell, "SmartCleanView")) !== null)
        wait(700)
        compare(page.pageState, SmartCleanView.Idle)
        compare(page.includeBrowserData, false)
        compare(page.viewModel.scanResults.length, 0)
        compare(page.viewModel.cleanedBytes, 0)
        compare(page.currentView.objectName, "smartCleanIdleView")
        AppState.selectedPage = AppState.Home
    }
}
