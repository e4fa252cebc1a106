import QtQuick
import QtTest
import Tidewisp.Kit
import Tidewisp.DiskAnalyzer
import Tidewisp.Engine
import Tidewisp.Test

// The Disk Analyzer page frame: target selection, the switch between its
// screens with the progress samples and the hand-off, and the delete alert.
Item {
    id: root
    width: 1000
    height: 700

    // The window's colour, so that a saved frame reads as the app does.
    Rectangle {
        anchors.fill: parent
        color: TidewispTheme.windowBackground
    }

    Component {
        id: pageComponent
        DiskAnalyzerView {
            width: root.width
            height: root.height
        }
    }

    TestCase {
        id: testCase
        name: "DiskAnalyzerFrame"
        when: windowShown

        readonly property var volumes: [
            { name: "Linux", path: "/", total: 500000000000, available: 100000000000, startup: true },
            { name: "Backup", path: "/media/backup", total: 1000000000000, available: 900000000000, startup: false } ]

        function cleanup() {
            DiskAnalyzerTestBench.releaseWalks()
        }

        function makePage(options) {
            const vm = DiskAnalyzerTestBench.makeViewModel(options)
            const page = createTemporaryObject(pageComponent, root, { viewModel: vm })
            verify(page)
            return page
        }

        // The entrance wrapper of a card ("volumeCard1" -> "volumeEntry1").
        function entryOf(page, name) {
            return findChild(page, name.replace("volumeCard", "volumeEntry").replace("quickScanCard", "quickScanEntry"))
        }

        // Clicks a card once its entrance has ended.
        function clickCard(page, name) {
            tryVerify(() => findChild(page, name) !== null, 30000)
            verify(KitTestBench.settleAnimationsUntil(() => entryOf(page, name).shown === 1, 30000) >= 0, "shown")
            compare(entryOf(page, name).shown, 1)
            mouseClick(findChild(page, name))
        }

        function test_targetSelection() {
            const page = makePage({ volumes: volumes })
            tryCompare(page.viewModel, "appearAnimation", true, 30000)
            tryVerify(() => findChild(page, "volumeCard1") !== null)
            verify(findChild(page, "disksHeader").visible)
            const full = findChild(page, "volumeCard0")
            const roomy = findChild(page, "volumeCard1")
            compare(findChild(full, "volumePercent").text, "80%")
            compare(findChild(roomy, "volumePercent").text, "10%")
            verify(findChild(full, "startupBadge").visible)
            verify(!findChild(roomy, "startupBadge").visible)
            compare(String(findChild(full, "volumePercent").color), String(TidewispTheme.textPrimary))
            for (let i = 0; i < 6; ++i)
                verify(findChild(page, "quickScanCard" + i), "quick-scan card " + i)
            compare(findChild(page, "diskAnalyzerSubtitle").text, "Select a disk or folder to analyze")
            verify(!findChild(page, "diskAnalyzerActions").visible)
        }

        function test_nearlyFullAndNoVolumes() {
            const page = makePage({ volumes: [
                { name: "Full", path: "/media/full", total: 10000, available: 1499, startup: false },
                { name: "Edge", path: "/media/edge", total: 10000, available: 1500, startup: false } ] })
            tryVerify(() => findChild(page, "volumeCard1") !== null)
            compare(String(findChild(findChild(page, "volumeCard0"), "volumePercent").color), String(TidewispTheme.danger))
            compare(String(findChild(findChild(page, "volumeCard1"), "volumePercent").color), String(TidewispTheme.textPrimary))

            const bare = makePage({ volumes: [] })
            tryCompare(bare.viewModel, "appearAnimation", true, 30000)
            verify(!findChild(bare, "disksHeader").visible)
            verify(findChild(bare, "quickScanCard5"))
        }

        function test_scanPollsThenHandsOff() {
            const page = makePage({ volumes: volumes, files: 10000, folders: [ { name: "a", size: 300 }, { name: "b", size: 200 } ] })
            const vm = page.viewModel
            let clickedAt = 0
            let firstSample = 0
            let endedAt = 0
            let resultsAt = 0
            vm.shownProgressChanged.connect(() => {
                if (vm.shownProgress > 0 && vm.shownProgress < 1 && firstSample === 0)
                    firstSample = Date.now()
            })
            vm.isScanningChanged.connect(() => { if (!vm.isScanning) endedAt = Date.now() })
            vm.pageStateChanged.connect(() => { if (vm.pageState === DiskAnalyzerStates.Results) resultsAt = Date.now() })

            tryVerify(() => findChild(page, "quickScanCard2") !== null)
            verify(KitTestBench.settleAnimationsUntil(() => entryOf(page, "quickScanCard2").shown === 1, 30000) >= 0, "shown")
            compare(entryOf(page, "quickScanCard2").shown, 1)
            clickedAt = Date.now()
            mouseClick(findChild(page, "quickScanCard2"))
            compare(vm.pageState, DiskAnalyzerStates.Scanning)
            tryCompare(findChild(page, "diskAnalyzerSubtitle"), "text", "Analyzing disk usage...", 30000)
            verify(vm.scannedRootPath.endsWith("/Downloads"))
            tryCompare(vm, "filesScanned", 10000)
            // The folder line crossfades from the one before.
            const pathLine = findChild(page, "scanningPath")
            compare(pathLine.text, vm.currentScanPath)
            compare(findChild(page, "scanningPathOutgoing").text, "Preparing...")
            verify(KitTestBench.settleAnimationsUntil(() => pathLine.opacity === 1, 30000) >= 0, "opacity")
            compare(pathLine.opacity, 1)
            compare(findChild(page, "scanningPathOutgoing").opacity, 0)
            // Sampled by the poll, never sooner than 0.15 s after the start.
            tryCompare(vm, "shownProgress", 10000 / 50000 * 0.92)
            verify(firstSample - clickedAt >= 150, "first sample after " + (firstSample - clickedAt) + " ms")
            tryCompare(page, "drawnProgress", vm.shownProgress, 30000)
            verify(!findChild(page, "diskAnalyzerActions").visible)

            DiskAnalyzerTestBench.releaseWalks()
            tryCompare(vm, "isScanning", false)
            compare(vm.shownProgress, 1)
            verify(vm.shownProgressSprings)
            tryCompare(vm, "pageState", DiskAnalyzerStates.Results)
            verify(resultsAt - endedAt >= 300, "results after " + (resultsAt - endedAt) + " ms")
            tryCompare(page, "drawnProgress", 1, 30000)
            tryCompare(findChild(page, "diskAnalyzerSubtitle"), "text", "Scan complete \u2014 2 items found", 30000)
            verify(KitTestBench.settleAnimationsUntil(() => findChild(page, "diskAnalyzerActions").opacity === 1, 30000) >= 0, "opacity")
            compare(findChild(page, "diskAnalyzerActions").opacity, 1)
            verify(findChild(page, "scanAgainButton").visible)
            verify(!findChild(page, "deleteButton").visible)
            tryVerify(() => findChild(page, "resultName1") !== null, 30000)
            compare(findChild(page, "resultName0").text, "a")

            // The delete button follows the selection.
            verify(vm.selectPath(vm.scannedRootPath + "/a"))
            verify(findChild(page, "deleteButton").visible)
            compare(findChild(page, "deleteButton").title, "Delete (300 bytes)")
            compare(findChild(page, "selectionSummary").text, "1 selected \u2014 300 bytes")
            verify(KitTestBench.settleAnimationsUntil(() => findChild(page, "selectionBar").revealed === 1, 30000) >= 0, "revealed")
            compare(findChild(page, "selectionBar").revealed, 1)
            compare(findChild(findChild(page, "statTotal"), "statValue").text, "500 bytes")
            compare(findChild(findChild(page, "statItems"), "statValue").text, "2")
            compare(findChild(findChild(page, "statFiles"), "statValue").text, "2")
            verify(findChild(page, "segment1"))
            mouseClick(findChild(page, "deselectAllButton"))
            verify(!findChild(page, "deleteButton").visible)
            verify(KitTestBench.settleAnimationsUntil(() => findChild(page, "selectionBar").visible === false, 30000) >= 0, "visible")
            compare(findChild(page, "selectionBar").visible, false)

            // Scan Again: back to the targets; a volume card marks its volume.
            mouseClick(findChild(page, "scanAgainButton"))
            tryCompare(vm, "pageState", DiskAnalyzerStates.SelectTarget)
            tryCompare(findChild(page, "diskAnalyzerSubtitle"), "text", "Select a disk or folder to analyze", 30000)
            clickCard(page, "volumeCard1")
            compare(vm.pageState, DiskAnalyzerStates.Scanning)
            compare(vm.scannedRootPath, "/media/backup")
            compare(vm.selectedVolumeId, vm.volumes[1].id)
            tryCompare(vm, "pageState", DiskAnalyzerStates.Results)
        }

        function test_emptyScanReturnsToTargets() {
            const page = makePage({ volumes: [], files: 0, folders: [] })
            const vm = page.viewModel
            clickCard(page, "quickScanCard5")
            compare(vm.pageState, DiskAnalyzerStates.Scanning)
            DiskAnalyzerTestBench.releaseWalks()
            tryCompare(vm, "hasScanned", true)
            tryCompare(vm, "pageState", DiskAnalyzerStates.SelectTarget)
            compare(vm.rootItemCount, 0)
        }

        function test_deleteMessages_data() {
            return [
                { tag: "all moved", failing: [], message: "Deleted 2 items, freed 110 bytes", listed: 1 },
                { tag: "some failed", failing: ["Tiny"],
                  message: "Deleted 1 items, freed 100 bytes Failed to delete 1 items. Make sure they are not in use.",
                  listed: 2 },
                { tag: "all failed", failing: ["Small", "Tiny"],
                  message: "Failed to delete 2 items. Make sure they are not in use.", listed: 3 } ]
        }

        function test_deleteMessages(data) {
            const home = DiskAnalyzerTestBench.makeHome()
            const page = makePage({ home: home, walk: "real", failing: data.failing, volumes: [] })
            const vm = page.viewModel
            vm.scanTarget(home + "/Downloads", "Downloads")
            tryCompare(vm, "pageState", DiskAnalyzerStates.Results)
            compare(vm.rootItemCount, 3)
            verify(vm.selectPath(home + "/Downloads/Small"))
            verify(vm.selectPath(home + "/Downloads/Tiny"))
            const button = findChild(page, "deleteButton")
            verify(KitTestBench.settleAnimationsUntil(() => findChild(page, "diskAnalyzerActions").opacity === 1, 30000) >= 0, "opacity")
            compare(findChild(page, "diskAnalyzerActions").opacity, 1)
            mouseClick(button)
            const alert = findChild(page, "deleteAlert")
            tryCompare(vm, "showDeleteAlert", true, 30000) // the move ends on the pool
            verify(KitTestBench.settleAnimationsUntil(() => alert.opacity === 1, 30000) >= 0, "opacity")
            compare(alert.opacity, 1)
            compare(findChild(page, "deleteAlertMessage").text, data.message)
            compare(vm.rootItemCount, data.listed)
            verify(!button.visible)
            mouseClick(findChild(page, "deleteAlertOk"))
            verify(KitTestBench.settleAnimationsUntil(() => alert.visible === false, 30000) >= 0, "visible")
            compare(alert.visible, false)
            compare(vm.showDeleteAlert, false)
        }

        // A real scan from the quick-scan grid, a selection made through the
        // view model and a real move into the fixture home's Trash.
        function test_realScanAndTrash() {
            const home = DiskAnalyzerTestBench.makeHome()
            const page = makePage({ home: home, walk: "real", volumes: [] })
            const vm = page.viewModel
            clickCard(page, "quickScanCard2")
            tryCompare(vm, "pageState", DiskAnalyzerStates.Results)
            compare(vm.scannedRootPath, home + "/Downloads")
            tryCompare(findChild(page, "diskAnalyzerSubtitle"), "text", "Scan complete — 3 items found", 30000)
            verify(vm.selectPath(home + "/Downloads/Big"))
            verify(KitTestBench.settleAnimationsUntil(() => findChild(page, "diskAnalyzerActions").opacity === 1, 30000) >= 0, "opacity")
            compare(findChild(page, "diskAnalyzerActions").opacity, 1)
            compare(findChild(page, "deleteButton").title, "Delete (3 KB)")
            mouseClick(findChild(page, "deleteButton"))
            tryCompare(page.viewModel, "showDeleteAlert", true, 30000) // the move ends on the pool
            verify(KitTestBench.settleAnimationsUntil(() => findChild(page, "deleteAlert").opacity === 1, 30000) >= 0, "opacity")
            compare(findChild(page, "deleteAlert").opacity, 1)
            compare(findChild(page, "deleteAlertMessage").text, "Deleted 1 items, freed 3 KB")
            verify(!DiskAnalyzerTestBench.exists(home + "/Downloads/Big"))
            compare(DiskAnalyzerTestBench.trashed(home), ["Big"])
            compare(vm.rootItemCount, 2)
            tryCompare(findChild(page, "resultName0"), "text", "Small", 30000)
            const shots = TestEnvironment.shotsFolder
            if (shots.length > 0) {
                waitForRendering(page)
                grabImage(root).save(shots + "/diskanalyzer-delete-alert.png")
            }
            // The alert's OK is its cancel button: Escape dismisses it.
            keyClick(Qt.Key_Escape)
            compare(vm.showDeleteAlert, false)
        }
    }
}
