import QtQuick
import QtTest
import Tidewisp.Kit
import Tidewisp.SmartClean
import Tidewisp.Engine
import Tidewisp.Test
import "../support"

// Tile headers clicked in quick runs, a double click among them: whatever
// the gaps, once the motion settles the list draws the model's rows, in
// order, each at its own place, and a click there reaches that row.
Item {
    id: root
    width: 560
    height: 620

    Component {
        id: viewComponent
        SmartCleanResultsView {
            width: root.width
            height: root.height
            viewModel: SmartCleanViewModel {}
        }
    }

    ListMotionCase {
        name: "ResultsQuickClicks"
        when: windowShown

        // Five tiles: three safe ones (their files preselected), two to use
        // with caution.
        function makeResults() {
            FakeCleaner.reset()
            FakeCleaner.addGeneratedItem("App Cache", 3, Models.Safe, 4096)
            FakeCleaner.addGeneratedItem("Log Files", 2, Models.Safe, 2048)
            FakeCleaner.addGeneratedItem("System Cache", 2, Models.Safe, 1024)
            FakeCleaner.addGeneratedItem("Trash", 2, Models.Caution, 512)
            FakeCleaner.addGeneratedItem("Old Downloads", 1, Models.Caution, 256)
            const view = createTemporaryObject(viewComponent, root)
            view.viewModel.startScan(false)
            FakeCleaner.finishScan()
            compare(view.resultsModel.tileCount, 5)
            settle(view.list, 3000)
            return view
        }

        function describe(row) {
            if (row.fileName !== undefined)
                return "file " + row.fileName + " of " + row.itemId
            if (row.categoryName !== undefined)
                return "tile " + row.categoryName
            if (row.kind !== undefined)
                return "edge of " + row.itemId
            return "section header"
        }

        // The header of tile `n` where the list draws it now (it may still be
        // on its way: the user clicks what they see).
        function headerOf(view, n) {
            const id = view.viewModel.scanResults[n].idString
            const kids = view.list.contentItem.children
            for (let k = 0; k < kids.length; ++k) {
                const row = kids[k]
                if (row.categoryName !== undefined && row.itemId === id && row.index >= 0 && KitTestBench.drawn(row))
                    return findChild(row, "tileHeader")
            }
            return null
        }

        // A press on a tile header reaches its own click area; released away
        // from it, it opens and closes nothing.
        function checkHeaderTakesPress(view, row) {
            const area = findChild(row.item, "tileHeaderArea")
            const open = view.resultsModel.isExpanded(row.item.itemId)
            const y = row.item.y - view.list.contentY + row.item.height / 2 + 5
            mousePress(view.list, view.list.width / 2, y)
            const pressed = area.pressed
            mouseMove(view.list, 2, y)
            mouseRelease(view.list, 2, y)
            verify(pressed, "a press on " + describe(row.item) + " reaches it")
            compare(view.resultsModel.isExpanded(row.item.itemId), open)
        }

        // A click on a file's check box flips that file, and only that one.
        function checkFileTakesClick(view, row) {
            const vm = view.viewModel
            const before = Array.from(vm.selectedFileIDs)
            const box = findChild(row.item, "fileCheckBox")
            const spot = box.mapToItem(view.list, box.width / 2, box.height / 2)
            mouseClick(view.list, spot.x, spot.y)
            const after = Array.from(vm.selectedFileIDs)
            const flipped = before.filter(id => after.indexOf(id) < 0).concat(after.filter(id => before.indexOf(id) < 0))
            compare(flipped, [row.item.fileId], "a click on the check box of " + describe(row.item) + " flips it alone")
            vm.selectedFileIDs = before
        }

        // The gaps between the clicks, in animation time. The rows of gaps in
        // which the stepped clock found nothing wrong before these lists were
        // mended run on the window's own frames instead.
        function gapRows(realFrameGaps) {
            return [0, 50, 100, 200, 300, 500, 1000].map(gap => ({
                tag: gap + " ms apart" + (realFrameGaps.includes(gap) ? ", real frames" : ""),
                gap: gap, realFrames: realFrameGaps.includes(gap)
            }))
        }

        // A double click on a header, or two clicks the gap apart.
        function test_openAndCloseA_data() { return gapRows([0]) }
        function test_openAndCloseA(data) { clickHeaders([0, 0], data) }

        function test_openAOpenBCloseA_data() { return gapRows([0, 1000]) }
        function test_openAOpenBCloseA(data) { clickHeaders([0, 1, 0], data) }

        // Five headers in a row: three tiles open, then two of them close
        // while the others still move.
        function test_fiveHeadersABCBA_data() { return gapRows([0, 1000]) }
        function test_fiveHeadersABCBA(data) { clickHeaders([0, 1, 2, 1, 0], data) }

        // Clicks the headers of `tiles` (indexes into the scan results) one
        // after another, `data.gap` ms of animation apart, then checks the
        // list at rest and a click on each of its rows.
        function clickHeaders(tiles, data) {
            const view = makeResults()
            if (data.realFrames)
                useRealFrames()
            const list = view.list
            const model = view.resultsModel
            const open = new Set()
            for (let c = 0; c < tiles.length; ++c) {
                if (c > 0)
                    stepDrawn(list, data.gap)
                const header = headerOf(view, tiles[c])
                verify(header, "the header of tile " + tiles[c] + " is drawn")
                mouseClick(header)
                const id = view.viewModel.scanResults[tiles[c]].idString
                if (open.has(id))
                    open.delete(id)
                else
                    open.add(id)
            }
            for (const item of view.viewModel.scanResults)
                compare(model.isExpanded(item.idString), open.has(item.idString), item.categoryName + " open")

            settle(list, 3000)
            const rows = checkRowsAtRest(list, describe)
            for (const row of rows) {
                if (row.item.categoryName !== undefined)
                    checkHeaderTakesPress(view, row)
                else if (row.item.fileName !== undefined && !row.item.isReadOnly)
                    checkFileTakesClick(view, row)
            }
        }
    }
}
