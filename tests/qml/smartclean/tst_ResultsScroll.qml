import QtQuick
import QtTest
import Tidewisp.Kit
import Tidewisp.SmartClean
import Tidewisp.Engine
import Tidewisp.Test

// Three open tiles of 500 files each scroll from top to bottom a screen at a
// time without a warning, and only the rows near the screen are ever built.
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
        name: "ResultsScroll"
        when: windowShown

        function test_threeOpenTilesOf500RowsScrollToTheEnd() {
            // Any warning fails this test (QML binding errors included).
            failOnWarning(/.*/)
            FakeCleaner.reset()
            FakeCleaner.addGeneratedItem("App Cache", 500, Models.Safe, 4096)
            FakeCleaner.addGeneratedItem("Log Files", 500, Models.Caution, 2048)
            FakeCleaner.addGeneratedItem("System Cache", 500, Models.Unsafe, 1024)
            const view = createTemporaryObject(viewComponent, root)
            view.viewModel.startScan(false)
            FakeCleaner.finishScan()
            const rows = view.resultsModel
            compare(rows.tileCount, 3)
            for (let n = 0; n < 3; ++n)
                rows.setExpanded(view.viewModel.scanResults[n].idString, true)
            // 3 sections, 3 headers, 3 x (top edge, 500 rows, bottom edge).
            compare(rows.count, 3 + 3 + 3 * 502)

            const list = view.list
            list.forceLayout()
            waitForRendering(list)
            verify(!list.atYEnd)
            let steps = 0
            let mostBuilt = 0
            while (!list.atYEnd && steps < 2000) {
                list.contentY = Math.min(list.contentY + list.height * 0.9, list.contentHeight - list.height + list.originY)
                list.forceLayout()
                waitForRendering(list)
                mostBuilt = Math.max(mostBuilt, list.contentItem.children.length)
                ++steps
            }
            verify(list.atYEnd, "not at the end after " + steps + " steps")
            verify(steps > 60, "only " + steps + " screens for 1500 rows")
            // Lazily built: a few screens' worth, never the 1500 rows.
            verify(mostBuilt < 200, mostBuilt + " delegates alive")
            // The last row is the protected tile's bottom edge, on screen.
            const last = list.itemAtIndex(rows.count - 1)
            verify(last)
            compare(last.kind, SmartCleanResultsModel.TileOpenBottom)
            const lastFile = list.itemAtIndex(rows.count - 2)
            compare(lastFile.fileName, "cache-entry-499.db")
            compare(lastFile.isReadOnly, true)
        }
    }
}
