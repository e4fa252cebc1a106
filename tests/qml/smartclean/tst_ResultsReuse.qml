import QtQuick
import QtTest
import Tidewisp.Kit
import Tidewisp.SmartClean
import Tidewisp.Engine
import Tidewisp.Test

// Tiles opened and closed fade their rows in and out; the rows that faded out
// wait in the list's pool and are handed out again as the list scrolls. Every
// row on screen afterwards is fully drawn and shows its own entry.
Item {
    id: root
    width: 900
    height: 700

    Component {
        id: viewComponent
        SmartCleanResultsView {
            width: 900
            height: 700
            viewModel: SmartCleanViewModel {}
        }
    }

    TestCase {
        name: "ResultsReuse"
        when: windowShown

        // The rows of the list's content under the line `y` of its view,
        // topmost first.
        function rowsAt(list, y) {
            const out = []
            const kids = list.contentItem.children
            for (let k = kids.length - 1; k >= 0; --k) {
                const row = kids[k]
                if (row.visible && row.index !== undefined && row.y <= list.contentY + y
                        && list.contentY + y < row.y + row.height)
                    out.push(row)
            }
            return out
        }

        // Whether `row` can be seen: a spring's fade ends a hair above 0.
        function seen(row) {
            return row.opacity >= 0.01
        }

        // Until every row in view has ended its fade: the list's rows fully
        // shown, the rows dropped from it faded out.
        function waitRowsSettled(list) {
            list.forceLayout()
            tryVerify(() => {
                for (let y = 0; y < list.height; y += 4) {
                    for (const row of rowsAt(list, y)) {
                        if (row.index >= 0 ? row.opacity !== 1 : seen(row))
                            return false
                    }
                }
                return true
            }, 30000, "every row in view is fully drawn, every dropped one faded")
            waitForRendering(list)
        }

        // Opens or closes tile `n` as its header's click does.
        function toggleTile(view, n) {
            const header = view.resultsModel.headerRowOf(view.viewModel.scanResults[n].idString)
            view.list.positionViewAtIndex(header, ListView.Beginning)
            view.list.toggleExpanded(header)
            waitRowsSettled(view.list)
        }

        // Every row drawn on the list's screen, line by line down it: the
        // topmost one drawn there is the list's own, fully drawn.
        function checkScreen(list, model) {
            let checked = 0
            let last = -1
            for (let y = 1; y < list.height - 1; y += 4) {
                const shown = rowsAt(list, y).filter(seen)
                if (shown.length === 0)
                    continue
                const row = shown[0]
                verify(row.index >= 0, "a dropped row is drawn at " + y)
                if (row.index === last)
                    continue
                last = row.index
                compare(row.opacity, 1, "row " + row.index + " is fully drawn")
                if (model.get(row.index, "kind") === SmartCleanResultsModel.FileRow)
                    compare(row.fileName, model.get(row.index, "fileName"))
                ++checked
            }
            return checked
        }

        function test_rowsHandedOutAgainAreFullyDrawn() {
            FakeCleaner.reset()
            FakeCleaner.addGeneratedItem("App Cache", 40, Models.Safe, 4096)
            FakeCleaner.addGeneratedItem("Log Files", 40, Models.Caution, 2048)
            const view = createTemporaryObject(viewComponent, root)
            view.viewModel.startScan(false)
            FakeCleaner.finishScan()
            const list = view.list
            const model = view.resultsModel
            waitRowsSettled(list)

            for (const n of [0, 1, 0, 0, 1, 1, 0])
                toggleTile(view, n)
            verify(!model.isExpanded(view.viewModel.scanResults[0].idString))
            verify(model.isExpanded(view.viewModel.scanResults[1].idString))
            toggleTile(view, 0)

            let checked = 0
            list.contentY = list.originY
            for (;;) {
                if (KitTestBench.frameDue(list))
                    waitForRendering(list)
                checked += checkScreen(list, model)
                if (list.atYEnd)
                    break
                list.contentY = Math.min(list.contentY + list.height * 0.7,
                                         list.originY + list.contentHeight - list.height)
            }
            verify(checked >= 80, checked + " rows checked")
        }
    }
}
