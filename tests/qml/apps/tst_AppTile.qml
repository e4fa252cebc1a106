import QtQuick
import QtTest
import Tidewisp.Kit
import Tidewisp.Apps
import Tidewisp.Engine
import Tidewisp.Test

// The application tile inside the page, over the scripted engine: opening
// searches once and pre-selects the safe leftovers, the rows show kinds and
// ratings, a "Keep" item cannot be chosen, the bulk controls, and the
// breakdown's unclamped widths.
Item {
    id: root
    width: 900
    height: 700

    Component {
        id: pageComponent
        AppUninstallerView {
            width: root.width
            height: root.height
        }
    }

    readonly property var fixtureApps: [
        { name: "Atlas", size: 1000, files: [
            { name: "com.example.Atlas", size: 300, type: 0, safety: 0 },
            { name: "Atlas Support", size: 200, type: 2, safety: 1 },
            { name: "group.com.example.Atlas", size: 100, type: 8, safety: 2 } ] },
        { name: "Heavy", size: 100, files: [ { name: "com.example.Heavy", size: 150, type: 0, safety: 0 } ] },
        { name: "Bare", size: 50 }
    ]

    TestCase {
        name: "AppTile"
        when: windowShown

        function makePage() {
            const viewModel = FakeApps.makeViewModel(root.fixtureApps, "")
            const page = createTemporaryObject(pageComponent, root, { viewModel: viewModel })
            tryCompare(page.appsList, "count", 3, 30000)
            return page
        }

        function tileNamed(page, name) {
            page.appsList.forceLayout()
            for (let i = 0; i < page.appsList.count; ++i) {
                const tile = page.appsList.itemAtIndex(i)
                if (tile && tile.name === name)
                    return tile
            }
            return null
        }

        function findAll(item, name, out) {
            if (out === undefined)
                out = []
            if (item.objectName === name && item.visible)
                out.push(item)
            for (let i = 0; i < item.children.length; ++i)
                findAll(item.children[i], name, out)
            return out
        }

        function texts(items) { return items.map(item => item.text) }

        function openTile(page, name) {
            const tile = tileNamed(page, name)
            mouseClick(findChild(tile, "tileChevron"))
            tryVerify(() => tileNamed(page, name).isExpanded && !tileNamed(page, name).isLoadingFiles, 30000)
            return tileNamed(page, name)
        }

        function test_openingSearchesOnceAndPreselectsTheSafeItems() {
            const page = makePage()
            const before = FakeApps.searchCount
            let tile = openTile(page, "Atlas")
            compare(FakeApps.searchCount, before + 1)
            tryCompare(page.pageModel, "selectedFileCount", 1)
            compare(findChild(tile, "tileSelectedCount").text, "1 selected")
            compare(texts(findAll(tile, "fileKindTitle")), ["Cache", "App Support", "Group Container"])
            compare(texts(findAll(tile, "safetyBadgeText")), ["Safe", "Caution", "Keep"])
            // The rows show paths, never the items' own names as titles.
            compare(findAll(tile, "filePath")[0].text, "/home/user/.cache/com.example.Atlas")

            // Closing and opening again keeps the list and searches no more.
            mouseClick(findChild(tile, "tileChevron"))
            tryVerify(() => !tileNamed(page, "Atlas").isExpanded)
            tile = openTile(page, "Atlas")
            compare(FakeApps.searchCount, before + 1)
            compare(page.pageModel.selectedFileCount, 1)

            // A tile whose search found nothing says so.
            const bare = openTile(page, "Bare")
            verify(findChild(bare, "tileNoFiles").visible)
        }

        function test_marksAndBulkControls() {
            const page = makePage()
            let tile = openTile(page, "Atlas")
            tryCompare(page.pageModel, "selectedFileCount", 1)
            const marks = findAll(tile, "fileSelectionMark")
            compare(marks.length, 3)
            mouseClick(marks[2]) // "Keep": no effect
            compare(page.pageModel.selectedFileCount, 1)
            mouseClick(marks[1])
            compare(page.pageModel.selectedFileCount, 2)
            tile = tileNamed(page, "Atlas")
            compare(findChild(tile, "tileSelectedCount").text, "2 selected")
            mouseClick(findChild(tile, "deselectAllButton"))
            compare(page.pageModel.selectedFileCount, 0)
            tile = tileNamed(page, "Atlas")
            verify(!findChild(tile, "tileSelectedCount").visible)
            mouseClick(findChild(tile, "selectAllSafeButton"))
            compare(page.pageModel.selectedFileCount, 1)
            // The page's bar sees what the tile chose.
            tryCompare(page.selectionBar, "reveal", 1, 30000)
            compare(findChild(page, "fileCountText").text, "1 file")
        }

        function test_breakdownWidthsAreUnclamped() {
            const page = makePage()
            const atlas = openTile(page, "Atlas")
            const full = findChild(atlas, "bundleSegment").parent.parent.width
            verify(full > 0)
            fuzzyCompare(findChild(atlas, "bundleSegment").width, full * 0.4, 0.01)
            fuzzyCompare(findChild(atlas, "relatedSegment").width, full * 0.6, 0.01)
            // Leftovers larger than the app's size: no bundle, a wider related segment.
            const heavy = openTile(page, "Heavy")
            compare(findChild(heavy, "bundleSegment").width, 0)
            fuzzyCompare(findChild(heavy, "relatedSegment").width, full * 1.5, 0.01)
        }
    }
}
