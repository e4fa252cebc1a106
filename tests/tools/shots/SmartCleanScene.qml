import QtQuick
import QtTest
import Tidewisp.Kit
import Tidewisp.SmartClean
import Tidewisp.Engine
import Tidewisp.Test

// A screenshot scene (see ShotCase.qml): the results (with a failure
// banner), cleaning and done screens, in both languages.
Item {
    id: root
    width: 1000
    height: 650

    property Item glassBackdrop: backdrop
    GlassBackdrop {
        id: backdrop
        anchors.fill: parent
    }

    LayoutMirroring.enabled: AppState.isArabic
    LayoutMirroring.childrenInherit: true

    Component {
        id: pageComponent
        SmartCleanView {
            width: root.width
            height: root.height
        }
    }

    ShotCase {
        id: testCase
        name: "SmartCleanScene"
        subject: root

        function init() {
            FakeCleaner.reset()
            FakeCleaner.addItem("Xcode Derived Data", [
                { name: "MyApp-abcdefghij", path: "/home/user/Library/Developer/Xcode/DerivedData/MyApp-abcdefghij", size: 2400000000, safety: Models.Safe },
                { name: "Widgets-klmnopqrst", path: "/home/user/Library/Developer/Xcode/DerivedData/Widgets-klmnopqrst", size: 812000000, safety: Models.Safe },
                { name: "ModuleCache.noindex", path: "/home/user/Library/Developer/Xcode/DerivedData/ModuleCache.noindex", size: 160500000, safety: Models.Safe } ])
            FakeCleaner.addItem("App Cache", [
                { name: "com.example.browser", path: "/home/user/Library/Caches/com.example.browser", size: 540000000, safety: Models.Safe },
                { name: "com.example.music", path: "/home/user/Library/Caches/com.example.music", size: 210000000, safety: Models.Safe },
                { name: "com.example.notes", path: "/home/user/Library/Caches/com.example.notes", size: 36000000, safety: Models.Caution },
                { name: "CloudKit", path: "/home/user/Library/Caches/CloudKit", size: 12000000, safety: Models.Unsafe } ])
            FakeCleaner.addItem("Old Downloads", [
                { name: "installer-2023.dmg", path: "/home/user/Downloads/installer-2023.dmg", size: 420000000, safety: Models.Safe, detail: "94 days old" },
                { name: "photos-archive.zip", path: "/home/user/Downloads/photos-archive.zip", size: 96000000, safety: Models.Safe, detail: "41 days old" } ])
            FakeCleaner.addItem("Log Files", [
                { name: "system.log", path: "/home/user/Library/Logs/system.log", size: 48000000, safety: Models.Caution },
                { name: "install.log", path: "/home/user/Library/Logs/install.log", size: 9000000, safety: Models.Caution } ])
            FakeCleaner.addItem("System Cache", [
                { name: "com.apple.kext.caches", path: "/System/Library/Caches/com.apple.kext.caches", size: 64000000, safety: Models.Unsafe },
                { name: "dyld", path: "/System/Library/Caches/dyld", size: 31000000, safety: Models.Unsafe } ])
        }

        function cleanup() {
            AppState.currentLanguage = AppState.English
        }

        // The state's screen has swapped in: its slot has ended its entrance
        // and the screen it replaced has left. A slot lands exactly on its
        // resting values, so this holds whatever moves inside the screen
        // (the cleaning screen's sparks never rest).
        function screenSwappedIn(page) {
            const slots = Array.from(findChild(page, "smartCleanStateArea").children)
            tryVerify(() => slots.every(slot => !slot.visible
                                        || (slot.current && slot.opacity === 1 && slot.scale === 1 && slot.rise === 0)),
                      30000, "the state's screen has swapped in")
        }

        // Opens the tile of the result at `index` and waits until it has
        // finished opening: the model holds it open, its header row draws it
        // open, and the list has its opened height: its rows have faded in
        // and stand edge to edge again, the ones below the tile having sprung
        // down by the height of its new rows (the list's transitions tell no
        // one when they end, so the rows are read).
        function openTile(page, index) {
            const results = page.currentView
            const list = results.list
            const id = page.viewModel.scanResults[index].idString
            results.resultsModel.setExpanded(id, true)
            verify(results.resultsModel.isExpanded(id))
            list.forceLayout()
            const shown = () => Array.from(list.contentItem.children).filter(row => row.visible)
            let tile = null
            tryVerify(() => (tile = shown().find(row => row.itemId === id && row.isExpanded === true)) !== undefined,
                      30000, "the tile draws open")
            // From the tile down, row after row.
            tryVerify(() => shown().filter(row => row.y >= tile.y).sort((a, b) => a.y - b.y).every(
                          (row, i, rows) => Math.abs(row.opacity - 1) < 0.01 && (i === 0
                              || Math.abs(row.y - (rows[i - 1].y + rows[i - 1].height + list.spacing)) < 0.01)),
                      30000, "the rows stand in place")
            comeToRest(list)
        }

        // A double click on the header of the tile at `index` (two clicks
        // 0.3 s apart: it opens and closes), then the list left to come to
        // rest. The gap is animation time, every step drawn.
        function doubleClickTile(page, index) {
            const list = page.currentView.list
            const id = page.viewModel.scanResults[index].idString
            const drawStep = () => {
                KitTestBench.advanceAnimations(16)
                if (KitTestBench.frameDue(list))
                    waitForRendering(list)
            }
            KitTestBench.takeAnimationClock()
            try {
                for (let click = 0; click < 2; ++click) {
                    const header = Array.from(list.contentItem.children).find(
                        row => row.categoryName !== undefined && row.itemId === id && row.index >= 0)
                    verify(header, "the tile's header is drawn")
                    mouseClick(findChild(header, "tileHeader"))
                    for (let t = 0; t < 300; t += 16)
                        drawStep()
                }
                for (let t = 0; t < 1500; t += 16)
                    drawStep()
            } finally {
                KitTestBench.releaseAnimationClock()
            }
        }

        function runTo(language, stage) {
            AppState.currentLanguage = language
            const page = createTemporaryObject(pageComponent, root)
            waitForRendering(page)
            mouseClick(findChild(page, "scanNowButton"))
            FakeCleaner.finishScan()
            tryCompare(page.viewModel, "pageState", SmartCleanViewModel.Results)
            tryCompare(findChild(page, "cancelScanButton"), "visible", false)
            screenSwappedIn(page)
            if (stage === "results") {
                mouseMove(root, 5, 640)
                openTile(page, 1)
                return page
            }
            if (stage === "doubleClick") {
                mouseMove(root, 5, 640)
                doubleClickTile(page, 0)
                return page
            }
            if (stage === "banner") {
                mouseClick(findChild(page, "cleanButton"))
                FakeCleaner.reportClean(1, 6)
                FakeCleaner.failClean("Could not move “com.example.music” to the Trash: Permission denied\nCould not remove “com.example.music”: Operation not permitted")
                tryCompare(page.viewModel, "pageState", SmartCleanViewModel.Results)
                screenSwappedIn(page)
                openTile(page, 4)
                return page
            }
            mouseClick(findChild(page, "cleanButton"))
            tryCompare(page.viewModel, "pageState", SmartCleanViewModel.Cleaning)
            FakeCleaner.reportClean(3, 5)
            screenSwappedIn(page)
            if (stage === "cleaning") {
                // The dial has reached the clean's fraction and a spray of
                // sparks is out (one leaves every 0.2 s and lives 2.5 s).
                tryVerify(() => page.cleanProgressShown === page.viewModel.cleanProgress, 30000, "the dial shows 60 %")
                tryVerify(() => page.viewModel.particles.count >= 9, 30000, "the sparks are out")
                return page
            }
            FakeCleaner.reportClean(5, 5)
            FakeCleaner.finishClean(4682500000)
            tryCompare(page.viewModel, "pageState", SmartCleanViewModel.Done)
            screenSwappedIn(page)
            tryCompare(page.viewModel, "doneCheckPhase", SmartCleanViewModel.Settle, 30000)
            // The celebration's burst is over (its sparks are cleared 2 s after
            // the done state begins): the screen at rest, the same at every run.
            tryCompare(page.viewModel.particles, "count", 0, 30000)
            return page
        }

        function test_results() {
            runTo(AppState.English, "results")
            shoot("results-en")
        }
        function test_resultsArabic() {
            runTo(AppState.Arabic, "results")
            shoot("results-ar")
        }
        function test_doubleClick() {
            runTo(AppState.English, "doubleClick")
            shoot("results-doubleclick-en")
        }
        function test_doubleClickArabic() {
            runTo(AppState.Arabic, "doubleClick")
            shoot("results-doubleclick-ar")
        }
        function test_banner() {
            runTo(AppState.English, "banner")
            shoot("results-banner-en")
        }
        function test_cleaning() {
            runTo(AppState.English, "cleaning")
            shoot("cleaning-en", null)
        }
        function test_cleaningArabic() {
            runTo(AppState.Arabic, "cleaning")
            shoot("cleaning-ar", null)
        }
        function test_done() {
            runTo(AppState.English, "done")
            shoot("done-en")
        }
        function test_doneArabic() {
            runTo(AppState.Arabic, "done")
            shoot("done-ar")
        }
    }
}
