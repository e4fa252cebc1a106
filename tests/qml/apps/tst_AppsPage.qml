import QtQuick
import QtTest
import Tidewisp.Kit
import Tidewisp.Apps
import Tidewisp.Engine
import Tidewisp.Test

// The Apps page over a real view model and a scripted engine (AppsTestBench):
// search and chips, the selection bar, the removal request and its clean-up,
// and the failure alert. Nothing is removed; no privileged tool runs.
Item {
    id: root
    width: 900
    height: 640

    Component {
        id: pageComponent
        AppUninstallerView {
            width: root.width
            height: root.height
        }
    }

    readonly property var fixtureApps: [
        { name: "Atlas", size: 2400000000, files: [ { name: "com.example.Atlas", size: 5000000 },
                                                   { name: "Atlas.log", size: 70000 } ] },
        { name: "Calendar", size: 600000000 },
        { name: "iCal", size: 500000000 },
        { name: "Beta Tool", size: 42000000 }
    ]

    TestCase {
        id: testCase
        name: "AppsPage"
        when: windowShown

        function makePage(failing) {
            const viewModel = AppsTestBench.makeViewModel(root.fixtureApps, failing === undefined ? "" : failing)
            const page = createTemporaryObject(pageComponent, root, { viewModel: viewModel })
            verify(page)
            tryCompare(page.appsList, "count", 4, 30000)
            return page
        }

        // Row changes reach the delegates at the list's next layout.
        function rowNamed(page, name) {
            const list = page.appsList
            list.forceLayout()
            for (let i = 0; i < list.count; ++i) {
                const row = list.itemAtIndex(i)
                if (row && row.name === name)
                    return row
            }
            return null
        }

        function visibleNamed(item, name, out) {
            if (out === undefined)
                out = []
            if (item.objectName === name && item.visible)
                out.push(item)
            for (let i = 0; i < item.children.length; ++i)
                visibleNamed(item.children[i], name, out)
            return out
        }

        function listedNames(page) {
            const names = []
            page.appsList.forceLayout()
            for (let i = 0; i < page.appsList.count; ++i)
                names.push(page.appsList.itemAtIndex(i).name)
            return names
        }

        function toggle(page, name) {
            const row = rowNamed(page, name)
            verify(row, name)
            mouseClick(findChild(row, "appSelectionMark"))
        }

        function waitForBar(page, shown) {
            tryCompare(page.selectionBar, "reveal", shown ? 1 : 0, 30000)
        }

        function test_searchAndChipsDriveTheList() {
            const page = makePage()
            compare(listedNames(page), ["Atlas", "Beta Tool", "Calendar", "iCal"])

            const input = findChild(page, "appsSearchInput")
            input.forceActiveFocus()
            keyClick(Qt.Key_C)
            keyClick(Qt.Key_A)
            keyClick(Qt.Key_L)
            tryCompare(page.appsList, "count", 2)
            compare(listedNames(page), ["Calendar", "iCal"])
            const clear = findChild(page, "appsSearchClear")
            verify(clear.visible)
            mouseClick(clear)
            tryCompare(page.appsList, "count", 4)
            verify(!clear.visible)

            mouseClick(findChild(page, "chipLarge"))
            compare(listedNames(page), ["Atlas", "Calendar"]) // iCal is exactly 500,000,000
            verify(findChild(page, "chipLarge").active)
            mouseClick(findChild(page, "chipSort"))
            verify(!findChild(page, "chipLarge").active)
            verify(!findChild(page, "chipAll").active)
            verify(findChild(page, "chipSort").active)
            compare(findChild(page, "chipSort").symbol, "arrow.down")
            mouseClick(findChild(page, "chipAll"))
            compare(listedNames(page), ["Atlas", "Beta Tool", "Calendar", "iCal"])
            compare(findChild(page, "chipSort").symbol, "arrow.up")
        }

        function test_loadingViewReplacesTheList() {
            const page = makePage()
            AppsTestBench.holdReading(true)
            mouseClick(findChild(page, "appsRefreshButton"))
            verify(page.viewModel.isLoading)
            verify(page.loadingView.visible)
            verify(!page.appsList.visible)
            AppsTestBench.holdReading(false)
            tryCompare(page.viewModel, "isLoading", false, 30000)
            verify(page.appsList.visible)
            tryCompare(page.appsList, "count", 4)
        }

        // Remove sends the listed selection, disables itself and reads
        // "Removing..."; the selection goes 0.5 s after the click, while the
        // removal still runs; a second click sends nothing.
        function test_removeSendsTheRequestAndClearsHalfASecondLater() {
            const page = makePage()
            toggle(page, "Atlas")
            toggle(page, "Calendar")
            waitForBar(page, true)
            compare(findChild(page, "appCountText").text, "2 apps")
            verify(!findChild(page, "countSeparator").visible)
            verify(!findChild(page, "fileCountText").visible)
            compare(findChild(page, "selectedSizeText").text, page.pageModel.selectedSizeText)
            compare(findChild(page, "removeText").text, "Remove")

            let clearedAt = 0
            const noteClear = () => { if (!page.pageModel.hasSelection && clearedAt === 0) clearedAt = Date.now() }
            page.pageModel.selectionChanged.connect(noteClear)
            const removeButton = findChild(page, "removeButton")
            const clickedAt = Date.now()
            mouseClick(removeButton)
            compare(AppsTestBench.removalCount, 1)
            verify(page.viewModel.isRemoving)
            verify(!removeButton.enabled)
            compare(findChild(page, "removeText").text, "Removing...")
            verify(findChild(page, "removingSpinner").visible)
            verify(rowNamed(page, "Atlas").isTargeted)
            verify(!rowNamed(page, "Beta Tool").isTargeted)
            mouseClick(removeButton)
            page.pageModel.performRemoval() // even past the disabled button
            compare(AppsTestBench.removalCount, 1)

            tryVerify(() => clearedAt > 0, 30000)
            verify(clearedAt - clickedAt >= 500, "cleared after " + (clearedAt - clickedAt) + " ms")
            page.pageModel.selectionChanged.disconnect(noteClear)
            verify(page.viewModel.isRemoving) // the removal is still running
            waitForBar(page, false)
            verify(!rowNamed(page, "Atlas").isTargeted)

            // Selecting again while it runs brings the bar back, still disabled.
            page.pageModel.toggleApp(rowNamed(page, "Beta Tool").appId)
            waitForBar(page, true)
            verify(!removeButton.enabled)
            compare(findChild(page, "removeText").text, "Removing...")

            AppsTestBench.finishRemovals()
            compare(AppsTestBench.uninstalled, ["Atlas", "Calendar"])
            tryCompare(page.viewModel, "isRemoving", false, 30000)
            verify(removeButton.enabled)
            compare(findChild(page, "removeText").text, "Remove")
            tryCompare(page.appsList, "count", 2)
            compare(listedNames(page), ["Beta Tool", "iCal"])
        }

        // "1 app"; "2 apps · 2 files" once a tile's safe leftovers are
        // loaded and pre-selected; "2 files" alone after deselecting the apps.
        function test_countLineReadsAppsAndFiles() {
            const page = makePage()
            toggle(page, "Beta Tool")
            waitForBar(page, true)
            compare(findChild(page, "appCountText").text, "1 app")
            verify(!findChild(page, "countSeparator").visible)
            verify(!findChild(page, "fileCountText").visible)

            toggle(page, "Calendar")
            const atlas = rowNamed(page, "Atlas")
            page.pageModel.toggleExpanded(atlas.appId)
            tryCompare(page.pageModel, "selectedFileCount", 2, 30000)
            compare(findChild(page, "appCountText").text, "2 apps")
            verify(findChild(page, "countSeparator").visible)
            compare(findChild(page, "fileCountText").text, "2 files")

            toggle(page, "Calendar")
            toggle(page, "Beta Tool")
            verify(!findChild(page, "appCountText").visible)
            verify(!findChild(page, "countSeparator").visible)
            compare(findChild(page, "fileCountText").text, "2 files")
            mouseClick(findChild(page, "clearSelectionButton"))
            verify(!page.pageModel.hasSelection)
            waitForBar(page, false)
            compare(page.pageModel.filesOf(atlas.appId).length, 2) // Clear keeps loaded files
        }

        function cleanup() {
            KitTestBench.releaseAnimationClock()
        }

        // A selected tile turns into a removal target as Remove is clicked
        // and fades out (a removal may wait minutes on the password prompt).
        // Clicks where it lies (its header, its chevron and, open, its rows'
        // marks and folder buttons), as the fade starts and once it is
        // over, open or close nothing, search nothing, reveal nothing and
        // leave the selection as it is, and a folder button under the mouse
        // does not light up; once it is no target any more, the same places
        // take the click and the hover again.
        function test_aRemovalTargetTakesNoInput_data() {
            return [ { tag: "closed", open: false, files: 0 }, { tag: "open", open: true, files: 2 } ]
        }
        function test_aRemovalTargetTakesNoInput(data) {
            const page = makePage()
            AppsTestBench.stepCleanup(page.pageModel)
            KitTestBench.takeAnimationClock()
            const tile = rowNamed(page, "Atlas")
            if (data.open) {
                page.pageModel.toggleExpanded(tile.appId)
                tryVerify(() => !tile.isLoadingFiles && tile.hasFiles, 30000)
            }
            toggle(page, "Atlas")
            verify(KitTestBench.advanceAnimationsUntil(
                       () => page.selectionBar.reveal === 1 && tile.openAmount === (data.open ? 1 : 0), 30000) >= 0)
            page.appsList.forceLayout()
            compare(page.pageModel.selectedFileCount, data.files)
            const countText = page.pageModel.fileCountText
            const middleOf = item => item.mapToItem(page, item.width / 2, item.height / 2)
            const rows = data.open ? visibleNamed(tile, "appFileRow") : []
            compare(rows.length, data.open ? 2 : 0)
            // The tile's columns place their rows as a frame is polished.
            const placed = item => {
                for (let p = item; p && p !== tile; p = p.parent) {
                    if (isPolishScheduled(p))
                        return false
                }
                return true
            }
            tryVerify(() => {
                if (KitTestBench.frameDue(page))
                    waitForRendering(page)
                return rows.every(placed)
            }, 30000, "the rows are placed")
            const folders = rows.map(row => findChild(row, "revealButton"))
            const places = [findChild(tile, "tileHeader"), findChild(tile, "tileChevron")]
                .concat(rows.map(row => findChild(row, "fileSelectionMark")), folders).map(middleOf)
            const searches = AppsTestBench.searchCount
            const opened = AppsTestBench.openedUrls.length

            mouseClick(findChild(page, "removeButton"))
            verify(tile.isTargeted)
            const touchEverywhere = when => {
                for (const place of places) {
                    mouseClick(page, place.x, place.y)
                    compare(tile.isExpanded, data.open, when)
                    compare(AppsTestBench.searchCount, searches, when)
                    compare(AppsTestBench.openedUrls.length, opened, when)
                    compare(page.pageModel.selectedAppCount, 1, when)
                    compare(page.pageModel.selectedFileCount, data.files, when)
                    compare(findChild(page, "appCountText").text, "1 app", when)
                    compare(page.pageModel.fileCountText, countText, when)
                }
                for (const folder of folders) {
                    const spot = middleOf(folder)
                    mouseMove(page, spot.x, spot.y)
                    compare(folder.opacity, 0.5, when + ": the folder button lit up")
                }
                mouseMove(page, 1, 1)
            }
            verify(tile.opacity > 0.99, "the fade has only started")
            touchEverywhere("as the fade starts")
            verify(KitTestBench.advanceAnimationsUntil(() => tile.opacity === 0, 30000) >= 0)
            if (KitTestBench.frameDue(page))
                waitForRendering(page)
            touchEverywhere("once faded")

            // The clean-up ends the target: the tile comes back and takes
            // the hover and the click.
            AppsTestBench.advanceCleanup(500)
            verify(!tile.isTargeted)
            verify(KitTestBench.advanceAnimationsUntil(() => tile.opacity === 1 && page.selectionBar.reveal === 0, 30000) >= 0)
            for (const folder of folders) {
                const spot = middleOf(folder)
                mouseMove(page, spot.x, spot.y)
                compare(folder.opacity, 1)
            }
            mouseClick(page, places[0].x, places[0].y)
            compare(tile.isExpanded, !data.open)
        }

        // While a removal runs, another tile's mark is dimmed: a click on it
        // selects nothing and, taken by the mark, neither opens nor closes
        // the tile (no search, no leftovers chosen). The rest of the header
        // and the chevron still open and close it; once the removal is over
        // the mark selects again.
        function test_aDimmedMarkTakesItsClickAndDoesNothing() {
            const page = makePage()
            AppsTestBench.stepCleanup(page.pageModel) // the selection stays while the test looks
            toggle(page, "Calendar")
            waitForBar(page, true)
            mouseClick(findChild(page, "removeButton"))
            verify(page.viewModel.isRemoving)
            const atlas = rowNamed(page, "Atlas")
            verify(!atlas.isTargeted)
            const mark = findChild(atlas, "appSelectionMark")
            compare(mark.opacity, 0.5)
            const searches = AppsTestBench.searchCount
            const clickMark = when => {
                mouseClick(mark)
                compare(page.pageModel.selectedAppCount, 1, when)
                verify(!rowNamed(page, "Atlas").isSelected, when)
                compare(findChild(page, "appCountText").text, "1 app", when)
            }

            clickMark("closed")
            verify(!rowNamed(page, "Atlas").isExpanded, "the mark's click opened the tile")
            compare(AppsTestBench.searchCount, searches)
            compare(page.pageModel.selectedFileCount, 0)
            verify(!findChild(page, "fileCountText").visible)

            // The header beside the mark opens the tile: the search runs and
            // picks the safe leftovers; the mark then closes nothing.
            const name = findChild(atlas, "appName")
            mouseClick(name, 4, name.height / 2)
            verify(rowNamed(page, "Atlas").isExpanded)
            tryCompare(page.pageModel, "selectedFileCount", 2, 30000)
            compare(AppsTestBench.searchCount, searches + 1)
            clickMark("open")
            verify(rowNamed(page, "Atlas").isExpanded, "the mark's click closed the tile")
            compare(page.pageModel.selectedFileCount, 2)

            mouseClick(findChild(atlas, "tileChevron"))
            verify(!rowNamed(page, "Atlas").isExpanded)
            mouseClick(findChild(atlas, "tileChevron"))
            verify(rowNamed(page, "Atlas").isExpanded)

            AppsTestBench.finishRemovals()
            tryCompare(page.viewModel, "isRemoving", false, 30000)
            const markAfter = findChild(rowNamed(page, "Atlas"), "appSelectionMark")
            compare(markAfter.opacity, 1)
            const expanded = rowNamed(page, "Atlas").isExpanded
            mouseClick(markAfter)
            verify(rowNamed(page, "Atlas").isSelected)
            compare(rowNamed(page, "Atlas").isExpanded, expanded)
        }

        function test_failureAlertShowsTheTextAndOkClearsIt() {
            const page = makePage("Calendar")
            const alert = page.alert
            verify(!alert.visible)
            toggle(page, "Calendar")
            waitForBar(page, true)
            mouseClick(findChild(page, "removeButton"))
            AppsTestBench.finishRemovals()
            tryVerify(() => alert.visible, 30000)
            compare(findChild(alert, "appsAlertTitle").text, "Something went wrong")
            compare(findChild(alert, "appsAlertMessage").text, "Some items could not be removed. See logs for details.")
            mouseClick(findChild(alert, "appsAlertOk"))
            verify(!page.viewModel.hasErrorMessage)
            verify(!alert.visible)

            // A failed app leaves the list all the same; a refresh brings it back.
            compare(page.appsList.count, 3)
            mouseClick(findChild(page, "appsRefreshButton"))
            // A later failure shows it again; a click beside the card dismisses it too.
            tryCompare(page.appsList, "count", 4, 30000)
            toggle(page, "Calendar")
            waitForBar(page, true)
            tryCompare(page.viewModel, "isRemoving", false, 30000)
            mouseClick(findChild(page, "removeButton"))
            AppsTestBench.finishRemovals()
            tryVerify(() => alert.visible, 30000)
            mouseClick(alert, 10, 10)
            verify(!page.viewModel.hasErrorMessage)
            verify(!alert.visible)
        }
    }
}
