import QtQuick
import QtTest
import Tidewisp.Kit
import Tidewisp.SmartClean
import Tidewisp.Engine
import Tidewisp.Test

// The results view over a real view model fed by the fake engine: the tile
// header's button and the rows' check boxes change the view model's
// selection, and the badge, the button's label, the check boxes and the
// selection bar's "<size> selected" follow it.
Item {
    id: root
    width: 900
    height: 700

TestCase {
    id: testCase
    name: "ResultsSelection"
    when: windowShown

    Component {
        id: viewComponent
        SmartCleanResultsView {
            width: 900
            height: 700
            viewModel: SmartCleanViewModel {}
        }
    }

    function init() {
        FakeCleaner.reset()
    }

    // A results view after a scan that found what the fake holds.
    function scanned() {
        const view = createTemporaryObject(viewComponent, root)
        verify(view)
        view.viewModel.startScan(false)
        FakeCleaner.finishScan()
        compare(view.resultsModel.tileCount, view.viewModel.scanResults.length)
        waitForRendering(view)
        return view
    }

    function itemId(view, n) { return view.viewModel.scanResults[n].idString }
    function fileId(view, n, f) { return view.viewModel.scanResults[n].files[f].idString }

    function delegateAt(view, row) {
        view.list.positionViewAtIndex(row, ListView.Contain)
        if (KitTestBench.frameDue(view.list))
            waitForRendering(view.list)
        const item = view.list.itemAtIndex(row)
        verify(item, "no delegate for row " + row)
        return item
    }
    function tileHeader(view, n) { return delegateAt(view, view.resultsModel.headerRowOf(itemId(view, n))) }
    function fileRow(view, n, f) { return delegateAt(view, view.resultsModel.rowOfFile(fileId(view, n, f))) }
    function checkBox(row) { return findChild(row, "fileCheckBox") }
    function selectButton(tile) { return findChild(tile, "selectButton") }
    function badge(tile) { return findChild(tile, "selectionBadge") }
    function bar(view) { return findChild(view, "selectionBar") }
    function barText(view) { return findChild(view, "selectedSizeText").text }

    function selectedCount(view) { return view.viewModel.selectedFileIDs.length }

    function test_tileButtonAndRowsKeepViewModelAndBarInStep() {
        FakeCleaner.addItem("App Cache", [
            { name: "a.cache", path: "/c/a.cache", size: 1000, safety: Models.Safe },
            { name: "b.plist", path: "/c/b.plist", size: 2000, safety: Models.Caution },
            { name: "c.db", path: "/c/c.db", size: 4000, safety: Models.Unsafe } ])
        FakeCleaner.addItem("Log Files", [
            { name: "x.log", path: "/l/x.log", size: 10000, safety: Models.Caution },
            { name: "y.log", path: "/l/y.log", size: 20000, safety: Models.Caution } ])
        const view = scanned()
        const vm = view.viewModel

        // After the scan: the safe file of the safe item only.
        compare(selectedCount(view), 1)
        compare(barText(view), "1 KB selected")
        verify(bar(view).shown)
        let tile = tileHeader(view, 0)
        compare(selectButton(tile).text, "Select All")
        verify(badge(tile).visible)

        // "Select All" adds the caution file, never the protected one, and
        // does not open the tile.
        mouseClick(selectButton(tile))
        compare(selectedCount(view), 2)
        verify(vm.isSelected(fileId(view, 0, 1)))
        verify(!vm.isSelected(fileId(view, 0, 2)))
        compare(vm.totalCleanableBytes, 3000)
        compare(barText(view), "3 KB selected")
        compare(barText(view), vm.totalCleanableBytesText + " selected")
        compare(selectButton(tile).text, "Deselect")
        verify(!view.resultsModel.isExpanded(itemId(view, 0)))

        // A click elsewhere on the header opens the tile.
        const surface = findChild(tile, "tileHeader")
        mouseClick(surface, 300, 20)
        verify(view.resultsModel.isExpanded(itemId(view, 0)))
        compare(checkBox(fileRow(view, 0, 0)).checked, true)
        compare(checkBox(fileRow(view, 0, 1)).checked, true)

        // A row's check box takes its file out again.
        mouseClick(checkBox(fileRow(view, 0, 1)))
        verify(!vm.isSelected(fileId(view, 0, 1)))
        compare(checkBox(fileRow(view, 0, 1)).checked, false)
        compare(barText(view), "1 KB selected")
        tile = tileHeader(view, 0)
        compare(selectButton(tile).text, "Select All")

        // The last file out hides the bar and the badge; the first one in
        // shows them.
        mouseClick(checkBox(fileRow(view, 0, 0)))
        compare(selectedCount(view), 0)
        verify(!bar(view).shown)
        tryCompare(bar(view), "implicitHeight", 0, 30000)
        tile = tileHeader(view, 0)
        tryCompare(badge(tile), "visible", false)
        mouseClick(checkBox(fileRow(view, 0, 1)))
        compare(selectedCount(view), 1)
        verify(bar(view).shown)
        compare(barText(view), "2 KB selected")

        // The other tile's button, then "Deselect" on it.
        mouseClick(selectButton(tileHeader(view, 1)))
        compare(selectedCount(view), 3)
        compare(barText(view), "32 KB selected")
        mouseClick(selectButton(tileHeader(view, 1)))
        compare(selectedCount(view), 1)
        compare(barText(view), "2 KB selected")

        // The bar's buttons: "Select All Safe" replaces the selection with
        // the safe files; "Deselect All" empties it and the bar goes at once.
        // Slid in, and laid out where it is drawn: until the layout's next
        // polish the bar keeps the place of its last drawn height, and a
        // click there can fall below the view.
        tryVerify(() => bar(view).reveal === 1 && !isPolishScheduled(bar(view).parent), 30000)
        mouseClick(findChild(view, "selectAllSafeButton"))
        compare(vm.selectedFileIDs, [fileId(view, 0, 0)])
        compare(checkBox(fileRow(view, 0, 1)).checked, false)
        compare(checkBox(fileRow(view, 0, 0)).checked, true)
        mouseClick(findChild(view, "deselectAllButton"))
        compare(selectedCount(view), 0)
        compare(bar(view).implicitHeight, 0)
        compare(checkBox(fileRow(view, 0, 0)).checked, false)
    }

    function test_allProtectedTileCannotBeSelected() {
        FakeCleaner.addItem("System Cache", [
            { name: "kernel.cache", path: "/s/kernel.cache", size: 5000, safety: Models.Unsafe },
            { name: "dyld.cache", path: "/s/dyld.cache", size: 6000, safety: Models.Unsafe } ])
        const view = scanned()
        const vm = view.viewModel
        compare(selectedCount(view), 0)
        verify(!bar(view).shown)
        compare(findChild(view, "resultsList").count, 2) // "Protected" and the tile

        // Everything selectable is selected (there is nothing), so the button
        // reads "Deselect"; pressing it changes nothing.
        let tile = tileHeader(view, 0)
        compare(selectButton(tile).text, "Deselect")
        verify(!badge(tile).visible)
        mouseClick(selectButton(tile))
        compare(selectedCount(view), 0)
        tile = tileHeader(view, 0)
        compare(selectButton(tile).text, "Deselect")
        verify(!badge(tile).visible)
        verify(!bar(view).shown)

        // Opened: every row is locked and dimmed, without a check box.
        view.resultsModel.setExpanded(itemId(view, 0), true)
        for (let f = 0; f < 2; ++f) {
            const row = fileRow(view, 0, f)
            verify(!checkBox(row).visible)
            compare(row.isReadOnly, true)
            mouseClick(checkBox(row))
        }
        compare(selectedCount(view), 0)
    }

    function test_tileWithoutFilesAndSecondLines() {
        FakeCleaner.addItem("Trash", [])
        FakeCleaner.addItem("Old Downloads", [
            { name: "old.zip", path: "/d/old.zip", size: 3000, safety: Models.Safe, detail: "45 days old" },
            { name: "a-very-long-file-name.dmg", path: "/home/user/Downloads/folder/with/a/long/path/a-very-long-file-name.dmg", size: 3000, safety: Models.Safe } ])
        const view = scanned()
        // Without files: "0 items", no badge, no button; opened, "No files found".
        const emptyIndex = view.viewModel.scanResults[0].fileCount === 0 ? 0 : 1
        const tile = tileHeader(view, emptyIndex)
        verify(!selectButton(tile).visible)
        verify(!badge(tile).visible)
        view.resultsModel.setExpanded(itemId(view, emptyIndex), true)
        const noFilesRow = view.resultsModel.headerRowOf(itemId(view, emptyIndex)) + 2
        compare(view.resultsModel.get(noFilesRow, "kind"), SmartCleanResultsModel.TileNoFiles)

        // A detail shows instead of the path; a path is cut in the middle.
        const other = 1 - emptyIndex
        view.resultsModel.setExpanded(itemId(view, other), true)
        compare(fileRow(view, other, 0).fileSecondLine, "45 days old")
        compare(fileRow(view, other, 1).fileSecondLine, "/home/user/Downloads/folder/with/a/long/path/a-very-long-file-name.dmg")
        compare(fileRow(view, other, 1).isLastFile, true)
    }

    function test_hoverLightsTheWholeTile() {
        FakeCleaner.addItem("App Cache", [
            { name: "a.cache", path: "/c/a.cache", size: 1000, safety: Models.Safe },
            { name: "b.cache", path: "/c/b.cache", size: 1000, safety: Models.Safe } ])
        FakeCleaner.addItem("Mail Downloads", [
            { name: "m.pdf", path: "/m/m.pdf", size: 1000, safety: Models.Safe },
            { name: "n.pdf", path: "/m/n.pdf", size: 1000, safety: Models.Safe } ])
        const view = scanned()
        const rows = view.resultsModel
        rows.setExpanded(itemId(view, 1), true)
        waitForRendering(view)

        // Over a file row: every slice of its tile is lit, no other tile's.
        const row = fileRow(view, 1, 0)
        mouseMove(row, row.width / 2, row.height / 2)
        tryCompare(view.list, "hoveredItemId", itemId(view, 1))
        tryCompare(findChild(tileHeader(view, 1), "tileHeader"), "hovered", true)
        compare(findChild(tileHeader(view, 0), "tileHeader").hovered, false)

        // Rows inserted above move the hovered row away; when the pointer
        // leaves the list nothing stays lit.
        const under = row.mapToItem(view.list, row.width / 2, row.height / 2)
        rows.setExpanded(itemId(view, 0), true)
        tryVerify(() => row.mapToItem(view.list, 0, 0).y > under.y, 30000, "the hovered row moved away")
        mouseMove(view, 5, 5)
        tryCompare(view.list, "hoveredItemId", "")
    }

    // Opening a tile moves the rows below on a spring (0.35 s, 0.8): the
    // next tile swings a little past its new place and settles on it; the
    // opened rows fade in on the same spring (closing runs the same
    // transitions the other way).
    function test_openingATileSpringsTheRowsBelow() {
        FakeCleaner.addItem("App Cache", [
            { name: "a.cache", path: "/c/a.cache", size: 3000, safety: Models.Safe },
            { name: "b.cache", path: "/c/b.cache", size: 2000, safety: Models.Safe } ])
        FakeCleaner.addItem("Log Files", [{ name: "x.log", path: "/l/x.log", size: 1000, safety: Models.Safe }])
        const view = scanned()
        const next = tileHeader(view, 1)
        const before = next.y
        const ys = []
        const follow = (function () { ys.push(next.y) })
        next.yChanged.connect(follow)
        view.resultsModel.setExpanded(itemId(view, 0), true)
        // Lay the new rows out now, before any frame: waiting for one could
        // let a slow machine run the whole fade before the first look.
        view.list.forceLayout()
        const opened = view.list.itemAtIndex(view.resultsModel.rowOfFile(fileId(view, 0, 0)))
        verify(opened, "the opened row is laid out at once")
        verify(opened.opacity < 1, "the opened rows fade in")
        // Its place: right under the opened tile's bottom edge (added rows
        // are laid out at once, only the displaced ones move).
        const edge = view.list.itemAtIndex(view.resultsModel.headerRowOf(itemId(view, 1)) - 1)
        verify(edge)
        const after = edge.y + edge.height
        tryVerify(() => ys.length > 2 && Math.abs(next.y - after) < 0.01, 30000, "the rows below have moved")
        verify(after > before + 40, "moved down: " + before + " -> " + after)
        verify(Math.max.apply(null, ys) > after + 0.05, "swings past its place: " + Math.max.apply(null, ys) + " > " + after)
        tryCompare(opened, "opacity", 1, 30000)

        next.yChanged.disconnect(follow)
    }

    // "Select All Safe" and "Deselect All" stand the kit's standard spacing apart.
    function test_selectionBarButtonsStandTheStandardSpacingApart() {
        FakeCleaner.addItem("App Cache", [{ name: "a.cache", path: "/c/a.cache", size: 3000, safety: Models.Safe }])
        const view = scanned()
        const safe = findChild(view, "selectAllSafeButton")
        const none = findChild(view, "deselectAllButton")
        tryVerify(() => safe.width > 0 && none.x > safe.x, 30000)
        compare(none.x - (safe.x + safe.width), TidewispTheme.standardSpacing)
        compare(TidewispTheme.standardSpacing, 8)
    }
}
}
