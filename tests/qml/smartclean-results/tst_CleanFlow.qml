import QtQuick
import QtTest
import Tidewisp.Kit
import Tidewisp.SmartClean
import Tidewisp.Engine
import Tidewisp.Test

// The whole page with the fake engine, through the results, cleaning and
// done screens: a failed clean comes back to the results with the banner; a
// clean that succeeds ends on the done screen with the bytes it freed.
Item {
    id: root
    width: 1000
    height: 700

    Component {
        id: pageComponent
        SmartCleanView {
            width: 1000
            height: 700
        }
    }

    TestCase {
        id: testCase
        name: "CleanFlow"
        when: windowShown

        function init() {
            FakeCleaner.reset()
            FakeCleaner.addItem("App Cache", [
                { name: "a.cache", path: "/c/a.cache", size: 1500000, safety: Models.Safe },
                { name: "b.cache", path: "/c/b.cache", size: 500000, safety: Models.Safe },
                { name: "c.plist", path: "/c/c.plist", size: 7000, safety: Models.Caution } ])
            AppState.currentLanguage = AppState.English
        }

        function cleanup() {
            AppState.currentLanguage = AppState.English
        }

        // A page showing the results of a scan.
        function pageWithResults() {
            const page = createTemporaryObject(pageComponent, root)
            verify(page)
            waitForRendering(page)
            mouseClick(findChild(page, "scanNowButton"))
            compare(FakeCleaner.scanCount, 1)
            FakeCleaner.finishScan()
            tryCompare(page, "pageState", SmartCleanView.Results, 10000)
            tryVerify(() => page.currentView && page.currentView.objectName === "smartCleanResultsView", 10000)
            return page
        }

        function startCleaning(page) {
            const clean = findChild(page, "cleanButton")
            compare(clean.title, "Clean (2 MB)")
            mouseClick(clean)
            compare(page.pageState, SmartCleanView.Cleaning)
            compare(FakeCleaner.cleanCount, 1)
            compare(FakeCleaner.lastCleanFileCount, 2)
            tryVerify(() => page.currentView && page.currentView.objectName === "smartCleanCleaningView")
        }

        function test_failedCleanReturnsToResultsWithTheBanner() {
            const page = pageWithResults()
            const vm = page.viewModel
            verify(!findChild(page.currentView, "errorBanner").visible)
            startCleaning(page)
            FakeCleaner.reportClean(1, 2)
            tryCompare(page, "cleanProgress", 0.5)
            FakeCleaner.failClean("Could not remove a.cache\nCould not remove b.cache")

            // Still cleaning for half a second, then the results again.
            compare(page.pageState, SmartCleanView.Cleaning)
            tryCompare(page, "pageState", SmartCleanView.Results)
            tryVerify(() => page.currentView && page.currentView.objectName === "smartCleanResultsView")
            const results = page.currentView
            const banner = findChild(results, "errorBanner")
            tryCompare(banner, "visible", true)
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

        function test_fullRunEndsOnTheDoneScreenWithTheFreedBytes() {
            const page = pageWithResults()
            startCleaning(page)
            const cleaning = page.currentView
            FakeCleaner.reportClean(1, 2)
            tryCompare(page, "cleanProgress", 0.5)
            tryCompare(findChild(cleaning, "cleaningPercent"), "text", "50%")
            tryCompare(findChild(cleaning, "cleaningBytes"), "text", "1.5 MB")
            verify(findChild(cleaning, "cleaningBarHighlight").visible)
            FakeCleaner.reportClean(2, 2)
            tryCompare(findChild(cleaning, "cleaningPercent"), "text", "100%")
            tryCompare(findChild(cleaning, "cleaningBytes"), "text", "2 MB")
            verify(!findChild(cleaning, "cleaningBarHighlight").visible)
            // The engine freed less than was planned: the done screen shows
            // what it freed.
            let biggestCheck = 0
            let mostParticles = 0
            const watchCheck = (function () { biggestCheck = Math.max(biggestCheck, page.doneCheckScale) })
            const watchParticles = (function () {
                if (page.pageState === SmartCleanView.Done)
                    mostParticles = Math.max(mostParticles, page.particles.count)
            })
            page.doneCheckScaleChanged.connect(watchCheck)
            page.particles.countChanged.connect(watchParticles)
            FakeCleaner.finishClean(1500000)

            tryCompare(page, "pageState", SmartCleanView.Done)
            tryVerify(() => page.currentView && page.currentView.objectName === "smartCleanDoneView")
            const done = page.currentView
            compare(findChild(done, "doneHeadline").text, "All Clean! \u2728")
            compare(findChild(done, "doneFreedPrefix").text, "Freed up")
            compare(findChild(done, "doneFreedBytes").text, "1.5 MB")
            compare(findChild(done, "doneFreedSuffix").text, "of space")
            compare(findChild(done, "doneClosingLine").text, "Your Mac is running smoother now.")

            // The check pops past full size and settles; the 20 particles of
            // the burst are gone after 2 s.
            tryVerify(() => biggestCheck > 1.1 && Math.abs(page.doneCheckScale - 1) < 0.01, 10000)
            page.doneCheckScaleChanged.disconnect(watchCheck)
            tryCompare(page.particles, "count", 0, 10000)
            page.particles.countChanged.disconnect(watchParticles)
            compare(mostParticles, 20)

            // In Arabic the three lines change, the byte count does not.
            AppState.currentLanguage = AppState.Arabic
            compare(findChild(done, "doneHeadline").text, "نظيف تماماً! ✨")
            compare(findChild(done, "doneFreedPrefix").text, "تم تحرير")
            compare(findChild(done, "doneFreedBytes").text, "1.5 MB")
            compare(findChild(done, "doneFreedSuffix").text, "من المساحة")
            compare(findChild(done, "doneClosingLine").text, "جهازك يعمل بسلاسة أكبر الآن.")
        }
    }
}
