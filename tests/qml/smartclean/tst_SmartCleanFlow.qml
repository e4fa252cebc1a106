import QtQuick
import QtTest
import Tidewisp.Kit
import Tidewisp.SmartClean
import Tidewisp.Shell
import Tidewisp.Engine
import Tidewisp.Test
import "../support"

// The Smart Clean page against a fake engine that the test plays: which view
// and which buttons each state of the view model shows, what the buttons do,
// and how the drawn values follow the view model. The flow's delays are
// stepped exactly in the C++ tests (SmartCleanFlowTest); here every wait is
// for a condition.
Item {
    id: root
    width: 1000
    height: 650

    readonly property var someItems: [
        { category: "Logs", files: [{ name: "a.log", size: 300000, safety: "safe" },
                                    { name: "b.log", size: 200000, safety: "safe" }] },
        { category: "Old Downloads", files: [{ name: "old.zip", size: 5000000, safety: "caution" }] }
    ]

    Component {
        id: pageComponent
        SmartCleanView {
            width: root.width
            height: root.height
        }
    }

    Component {
        id: shellComponent
        ContentView {
            width: root.width
            height: root.height
        }
    }

    PageTestCase {
        id: test
        name: "SmartCleanFlow"
        when: windowShown

        function init() {
            FakeCleaner.reset()
            AppState.currentLanguage = AppState.English
        }

        function cleanup() {
            AppState.currentLanguage = AppState.English
        }

        function makePage() {
            const page = createTemporaryObject(pageComponent, root)
            verify(page)
            return page
        }

        function waitForView(page, name) {
            tryVerify(() => page.currentView && page.currentView.objectName === name, hangGuard, name)
        }

        function scanToResults(page, items) {
            click(page, "scanNowButton")
            compare(page.viewModel.pageState, SmartCleanViewModel.Scanning)
            FakeCleaner.reportScanPath("/fixture/Library/Caches")
            FakeCleaner.finishScan(items === undefined ? root.someItems : items)
            waitFor(page.viewModel, "pageState", SmartCleanViewModel.Results)
            waitForView(page, "smartCleanResultsView")
        }

        // The page after a scan that found the items added to the fake; with
        // `stepped`, on a view model whose delays wait for the test bench.
        function pageWithAddedItems(stepped) {
            FakeCleaner.addItem("App Cache", [
                { name: "a.cache", path: "/c/a.cache", size: 1500000, safety: Models.Safe },
                { name: "b.cache", path: "/c/b.cache", size: 500000, safety: Models.Safe },
                { name: "c.plist", path: "/c/c.plist", size: 7000, safety: Models.Caution } ])
            const page = stepped ? createTemporaryObject(pageComponent, root, { viewModel: SmartCleanTestBench.make(root) })
                                 : makePage()
            verify(page)
            click(page, "scanNowButton")
            FakeCleaner.reportScanPath("/c")
            FakeCleaner.finishScan()
            if (stepped)
                SmartCleanTestBench.advance(1000) // the scan's last ticks and its hand-off
            waitFor(page.viewModel, "pageState", SmartCleanViewModel.Results)
            waitForView(page, "smartCleanResultsView")
            return page
        }

        function startCleaning(page) {
            const clean = find(page, "cleanButton")
            compare(clean.title, "Clean (2 MB)")
            mouseClick(clean)
            compare(page.viewModel.pageState, SmartCleanViewModel.Cleaning)
            compare(FakeCleaner.cleanCount, 1)
            compare(FakeCleaner.lastCleanFileCount, 2)
            waitForView(page, "smartCleanCleaningView")
        }

        // The state the page is built in is simply there: the idle view is
        // fully shown at its first frame and never plays an entrance.
        function test_idleHasNoEntranceOnFirstBuild() {
            const page = makePage()
            const slot = page.currentView.parent.parent
            verify(slot.present)
            compare(slot.opacity, 1)
            compare(slot.scale, 1)
            const changes = []
            const watch = (function () { changes.push([slot.opacity, slot.scale]) })
            slot.opacityChanged.connect(watch)
            slot.scaleChanged.connect(watch)
            waitForRendering(page)
            compare(slot.opacity, 1, "at the first frame")
            compare(slot.scale, 1, "at the first frame")
            waitFor(page.viewModel, "appeared", true)
            tryVerify(() => page.idleIconScale === 1, hangGuard, "the badge has grown")
            slot.opacityChanged.disconnect(watch)
            slot.scaleChanged.disconnect(watch)
            compare(changes.length, 0, "no entrance: " + JSON.stringify(changes))
        }

        // On a view model whose scan ticks wait for the test bench: on the
        // real clock the figure creeps for seconds and the dial chases it.
        function test_scanNowGoesThroughScanningToResults() {
            const page = createTemporaryObject(pageComponent, root, { viewModel: SmartCleanTestBench.make(root) })
            verify(page)
            const vm = page.viewModel
            compare(vm.pageState, SmartCleanViewModel.Idle)
            compare(page.currentView.objectName, "smartCleanIdleView")
            compare(find(page, "smartCleanTitle").text, "Smart Clean")
            compare(find(page, "smartCleanSubtitle").text, "Scan your computer for junk files")

            click(page, "scanNowButton")
            compare(vm.pageState, SmartCleanViewModel.Scanning)
            compare(FakeCleaner.scanCount, 1)
            compare(FakeCleaner.lastIncludeBrowserData, false)
            compare(vm.scanProgress, 0)
            compare(find(page, "smartCleanSubtitle").text, "Looking for files to clean...")
            waitForView(page, "smartCleanScanningView")
            compare(find(page.currentView, "scanPercent").text, "0%")

            FakeCleaner.reportScanPath("/fixture/Library/Logs")
            tryCompare(find(page.currentView, "scanPathText"), "text", "/fixture/Library/Logs", hangGuard)
            // The percentage shows the view model's figure; the dial eases to it.
            SmartCleanTestBench.advance(450) // three of the scan's ticks
            tryVerify(() => vm.scanProgress > 0, hangGuard)
            compare(find(page.currentView, "scanPercent").text, Formatter.percentText(vm.scanProgress))
            // Where the dial's motions end is what counts here: stepped, not drawn.
            KitTestBench.settleAnimationsUntil(() => page.scanProgressShown === vm.scanProgress, hangGuard)
            compare(page.scanProgressShown, vm.scanProgress, "the dial eases to the figure")

            FakeCleaner.finishScan(root.someItems)
            compare(vm.scanProgress, 1)
            compare(find(page.currentView, "scanPercent").text, "100%")
            KitTestBench.settleAnimationsUntil(() => page.scanProgressShown === 1, hangGuard)
            compare(page.scanProgressShown, 1, "the dial springs to the end")
            SmartCleanTestBench.advance(1000) // the hand-off to the results
            waitFor(vm, "pageState", SmartCleanViewModel.Results)
            waitForView(page, "smartCleanResultsView")
            KitTestBench.settleAnimationsUntil(() => find(page, "smartCleanScanningView") === null, hangGuard)
            verify(find(page, "smartCleanScanningView") === null, "the scanning view leaves")
            compare(find(page, "smartCleanSubtitle").text, "Review and select files to clean")
            compare(vm.scanResults.length, 2)

            // The safe files start selected: the clean button shows their size.
            const clean = find(page, "cleanButton")
            compare(clean.title, "Clean (" + Formatter.byteCountText(500000) + ")")
            compare(clean.isDisabled, false)
        }

        function test_checkboxChoosesBrowserData() {
            const page = makePage()
            const box = find(page, "includeBrowserDataCheckbox")
            mouseClick(box)
            compare(page.viewModel.includeBrowserData, true)
            compare(box.checked, true)
            click(page, "scanNowButton")
            compare(FakeCleaner.lastIncludeBrowserData, true)
        }

        function test_scanThatFindsNothingReturnsToIdle() {
            const page = makePage()
            click(page, "scanNowButton")
            FakeCleaner.reportScanPath("/fixture/Library/Caches")
            FakeCleaner.finishScan([])
            compare(page.viewModel.scanProgress, 1)
            waitFor(page.viewModel, "pageState", SmartCleanViewModel.Idle)
            waitForView(page, "smartCleanIdleView")
            verify(find(page, "smartCleanResultsView") === null)
        }

        function test_cancelDuringScan_data() {
            return [
                { tag: "engine delivers nothing", items: [], after: SmartCleanViewModel.Idle },
                { tag: "engine delivers items found before the cancel", items: root.someItems,
                  after: SmartCleanViewModel.Results }
            ]
        }

        function test_cancelDuringScan(data) {
            const page = makePage()
            click(page, "scanNowButton")
            click(page, "cancelScanButton")
            compare(FakeCleaner.cancelCount, 1)
            compare(page.viewModel.pageState, SmartCleanViewModel.Idle, "idle at once")
            waitForView(page, "smartCleanIdleView")
            // The engine's later delivery still decides.
            FakeCleaner.reportScanPath("/fixture/Library/Caches")
            FakeCleaner.finishScan(data.items)
            compare(page.viewModel.scanProgress, 1)
            compare(page.viewModel.pageState, SmartCleanViewModel.Idle)
            waitFor(page.viewModel, "pageState", data.after)
        }

        function test_cancelInResultsReturnsToIdle() {
            const page = makePage()
            scanToResults(page)
            click(page, "cancelResultsButton")
            compare(page.viewModel.pageState, SmartCleanViewModel.Idle)
            compare(page.viewModel.scanResults.length, 2, "kept, unseen")
            click(page, "scanNowButton")
            compare(page.viewModel.scanResults.length, 0, "a new scan starts from empty results")
        }

        function test_cleanButtonNeedsASelection() {
            const page = makePage()
            scanToResults(page, [{ category: "Old Downloads", files: [{ name: "x.zip", size: 2000000, safety: "caution" }] }])
            const clean = find(page, "cleanButton")
            compare(clean.isDisabled, true)
            compare(clean.title, "Clean (" + Formatter.byteCountText(0) + ")")
            mouseClick(clean)
            page.viewModel.startCleaning()
            compare(page.viewModel.pageState, SmartCleanViewModel.Results)
            compare(FakeCleaner.cleanCount, 0)

            page.viewModel.selectAllSafe()
            page.viewModel.selectCategory(page.viewModel.scanResults[0].idString)
            compare(clean.isDisabled, false)
            compare(clean.title, "Clean (" + Formatter.byteCountText(2000000) + ")")
        }

        function test_cleanRunsToDone() {
            const page = makePage()
            const vm = page.viewModel
            scanToResults(page)
            click(page, "cleanButton")
            compare(vm.pageState, SmartCleanViewModel.Cleaning)
            compare(FakeCleaner.cleanCount, 1)
            compare(FakeCleaner.lastCleanFileCount, 2)
            compare(vm.cleanProgress, 0)
            compare(vm.particles.count, 1, "the first spark at once")
            compare(find(page, "smartCleanSubtitle").text, "Cleaning in progress...")
            waitForView(page, "smartCleanCleaningView")
            // The sparks are drawn by the cleaning view.
            tryVerify(() => vm.particles.count >= 2, hangGuard)

            // The dial and the bar follow each step with a spring (0.3 s, 0.7):
            // they swing a little past it and settle on it.
            const drawn = []
            const follow = (function () { drawn.push(page.cleanProgressShown) })
            page.cleanProgressShownChanged.connect(follow)
            FakeCleaner.reportClean(1, 2)
            tryCompare(vm, "cleanProgress", 0.5, hangGuard)
            compare(vm.cleaningBytes, 300000)
            tryVerify(() => drawn.length > 0 && drawn[drawn.length - 1] === 0.5, hangGuard)
            page.cleanProgressShownChanged.disconnect(follow)
            verify(drawn[0] < 0.5, "moves towards the step")
            verify(Math.max.apply(null, drawn) > 0.505, "swings past it")
            compare(page.currentView.drawnProgress, 0.5)

            // Cancel asks the engine and leaves the cleaning screen up.
            click(page, "cancelCleanButton")
            compare(FakeCleaner.cancelCount, 1)
            compare(vm.pageState, SmartCleanViewModel.Cleaning)

            FakeCleaner.finishClean(300000)
            waitFor(vm, "pageState", SmartCleanViewModel.Done)
            compare(vm.cleanedBytes, 300000)
            compare(find(page, "smartCleanSubtitle").text, "Cleaning complete!")
            waitForView(page, "smartCleanDoneView")
            compare(find(page.currentView, "doneFreedBytes").text, Formatter.byteCountText(300000))

            // Scan Again shows idle, not a new scan; the checkbox keeps its value.
            vm.includeBrowserData = true
            click(page, "scanAgainButton")
            compare(vm.pageState, SmartCleanViewModel.Idle)
            compare(FakeCleaner.scanCount, 1)
            compare(find(page, "includeBrowserDataCheckbox").checked, true)
        }

        // The check's settle is a step of the flow and its pop an animation:
        // the steps wait for the test here, so the pop is seen however few
        // frames a busy machine draws.
        function test_doneScreenShowsTheFreedBytesWithItsPopAndBurst() {
            const page = pageWithAddedItems(true)
            startCleaning(page)
            const cleaning = page.currentView
            FakeCleaner.reportClean(1, 2)
            tryCompare(findChild(cleaning, "cleaningPercent"), "text", "50%", hangGuard)
            tryCompare(findChild(cleaning, "cleaningBytes"), "text", "1.5 MB", hangGuard)
            verify(findChild(cleaning, "cleaningBarHighlight").visible)
            FakeCleaner.reportClean(2, 2)
            tryCompare(findChild(cleaning, "cleaningPercent"), "text", "100%", hangGuard)
            tryCompare(findChild(cleaning, "cleaningBytes"), "text", "2 MB", hangGuard)
            verify(!findChild(cleaning, "cleaningBarHighlight").visible)

            // The engine freed less than was planned: the done screen shows
            // what it freed.
            let biggestCheck = 0
            const watchCheck = (function () { biggestCheck = Math.max(biggestCheck, page.doneCheckScale) })
            page.doneCheckScaleChanged.connect(watchCheck)
            FakeCleaner.finishClean(1500000)
            SmartCleanTestBench.advance(500) // the clean's hand-off
            waitFor(page.viewModel, "pageState", SmartCleanViewModel.Done)
            compare(page.viewModel.particles.count, 20, "the burst")
            waitForView(page, "smartCleanDoneView")
            const done = page.currentView
            compare(findChild(done, "doneHeadline").text, "All Clean! \u2728")
            compare(findChild(done, "doneFreedPrefix").text, "Freed up")
            compare(findChild(done, "doneFreedBytes").text, "1.5 MB")
            compare(findChild(done, "doneFreedSuffix").text, "of space")
            compare(findChild(done, "doneClosingLine").text, "Your computer is running smoother now.")

            // The check pops past full size and settles; the burst is gone.
            tryVerify(() => biggestCheck > 1.1, hangGuard, "pops")
            compare(page.viewModel.doneCheckPhase, SmartCleanViewModel.Pop)
            SmartCleanTestBench.advance(300) // the settle
            compare(page.viewModel.doneCheckPhase, SmartCleanViewModel.Settle)
            tryVerify(() => Math.abs(page.doneCheckScale - 1) < 0.01, hangGuard, "settles")
            page.doneCheckScaleChanged.disconnect(watchCheck)
            compare(done.checkScale, page.doneCheckScale)
            SmartCleanTestBench.advance(2000) // the burst's flight
            tryCompare(page.viewModel.particles, "count", 0, hangGuard)

            // In Arabic the three lines change, the byte count does not.
            AppState.currentLanguage = AppState.Arabic
            compare(findChild(done, "doneHeadline").text, "نظيف تماماً! ✨")
            compare(findChild(done, "doneFreedPrefix").text, "تم تحرير")
            compare(findChild(done, "doneFreedBytes").text, "1.5 MB")
            compare(findChild(done, "doneFreedSuffix").text, "من المساحة")
            compare(findChild(done, "doneClosingLine").text, "جهازك يعمل بسلاسة أكبر الآن.")
        }

        function test_failedCleanReturnsToResultsWithTheBanner() {
            const page = pageWithAddedItems()
            const vm = page.viewModel
            verify(!findChild(page.currentView, "errorBanner").visible)
            startCleaning(page)
            FakeCleaner.reportClean(1, 2)
            tryCompare(vm, "cleanProgress", 0.5, hangGuard)
            FakeCleaner.failClean("Could not remove a.cache\nCould not remove b.cache")

            compare(vm.pageState, SmartCleanViewModel.Cleaning, "still cleaning until the hand-off")
            waitFor(vm, "pageState", SmartCleanViewModel.Results)
            waitForView(page, "smartCleanResultsView")
            compare(vm.cleanedBytes, 0)
            compare(vm.particles.count, 0)
            const results = page.currentView
            const banner = findChild(results, "errorBanner")
            tryCompare(banner, "visible", true, hangGuard)
            compare(findChild(banner, "errorText").text, "Could not remove a.cache\nCould not remove b.cache")
            // The results and the selection are those of before.
            compare(results.resultsModel.tileCount, 1)
            compare(vm.selectedFileIDs.length, 2)
            compare(findChild(results, "selectedSizeText").text, "2 MB selected")

            // Closing the banner clears hasError only; the text stays.
            mouseClick(findChild(banner, "closeButton"))
            verify(!banner.visible)
            compare(vm.hasError, false)
            compare(vm.errorMessage, "Could not remove a.cache\nCould not remove b.cache")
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
                    waitFor(page.viewModel, "pageState", SmartCleanViewModel.Done)
                }
            }
            waitForSettledGroups(find(page, "smartCleanActions"))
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
            FakeCleaner.finishScan(root.someItems)
            // Polled without drawing: the click lands before the results'
            // first frame.
            while (page.viewModel.pageState !== SmartCleanViewModel.Results)
                wait(1)
            const clean = spot(page, "cleanButton")
            mouseClick(page, clean.x, clean.y)
            compare(FakeCleaner.cleanCount, 1)
            compare(page.viewModel.pageState, SmartCleanViewModel.Cleaning)
        }

        function test_fadingButtonsTakeNoClicks() {
            const page = makePage()
            scanToResults(page)
            waitForSettledGroups(find(page, "smartCleanActions"))
            const cancel = spot(page, "cancelResultsButton")
            click(page, "cleanButton")
            compare(page.viewModel.pageState, SmartCleanViewModel.Cleaning)
            // Results' Cancel is still fading out where it was.
            verify(find(page, "cancelResultsButton").visible)
            mouseClick(page, cancel.x, cancel.y)
            compare(page.viewModel.pageState, SmartCleanViewModel.Cleaning)
        }

        function test_arabicTitleAndIdleTexts() {
            AppState.currentLanguage = AppState.Arabic
            const page = makePage()
            compare(find(page, "smartCleanTitle").text, "تنظيف ذكي")
            compare(find(page, "idleTitle").text, "جاهز للتنظيف")
            compare(find(page, "idleSubtitle").text,
                    "افحص جهازك لإيجاد الملفات غير الضرورية وذاكرة التخزين المؤقت\nوالبيانات التي يمكن إزالتها بأمان.")
            compare(find(page, "smartCleanSubtitle").text, "Scan your computer for junk files")
            compare(find(page, "scanNowButton").title, "Scan Now")
            compare(find(page, "includeBrowserDataCheckbox").text, "Include Browser Data")
            AppState.currentLanguage = AppState.English
            compare(find(page, "idleTitle").text, "Ready to Clean")
            compare(find(page, "smartCleanTitle").text, "Smart Clean")
        }

        function test_appearanceRunsOnce() {
            const page = makePage()
            const badge = find(page, "idleBadge")
            compare(badge.scale, 0.01)
            compare(find(page, "idleTitle").opacity, 0)
            waitFor(page.viewModel, "appeared", true)
            tryVerify(() => page.idleIconScale === 1, hangGuard, "the spring lands on 1")
            tryCompare(find(page, "idleTitle"), "opacity", 1, hangGuard)
            tryCompare(find(page, "idleSubtitle"), "opacity", 1, hangGuard)

            // Back to idle later: already grown and shown.
            scanToResults(page)
            click(page, "cancelResultsButton")
            waitForView(page, "smartCleanIdleView")
            compare(find(page.currentView, "idleBadge").scale, 1)
            compare(find(page.currentView, "idleTitle").opacity, 1)
        }

        function test_leavingThePageAndComingBackShowsAFreshIdlePage() {
            AppState.selectedPage = AppState.SmartClean
            const shell = createTemporaryObject(shellComponent, root)
            let page = null
            tryVerify(() => (page = find(shell, "SmartCleanView")) !== null, hangGuard)
            page.viewModel.includeBrowserData = true
            scanToResults(page)
            click(page, "cleanButton")          // a clean left running
            compare(FakeCleaner.cleanCount, 1)

            AppState.selectedPage = AppState.Home
            tryVerify(() => find(shell, "SmartCleanView") === null, hangGuard)
            FakeCleaner.reportClean(1, 2)       // the old page's clean goes on
            FakeCleaner.finishClean(500000)

            AppState.selectedPage = AppState.SmartClean
            tryVerify(() => (page = find(shell, "SmartCleanView")) !== null, hangGuard)
            // The new page's own appearance step has run; the old clean's
            // hand-off (0.5 s) would have come by the time the badge grew.
            waitFor(page.viewModel, "appeared", true)
            tryVerify(() => page.idleIconScale === 1, hangGuard)
            compare(page.viewModel.pageState, SmartCleanViewModel.Idle)
            compare(page.viewModel.includeBrowserData, false)
            compare(page.viewModel.scanResults.length, 0)
            compare(page.viewModel.cleanedBytes, 0)
            compare(page.currentView.objectName, "smartCleanIdleView")
            AppState.selectedPage = AppState.Home
        }
    }
}
