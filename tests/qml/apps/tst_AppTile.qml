import QtQuick
import QtTest
import Tidewisp.Kit
import Tidewisp.Apps
import Tidewisp.Engine
import Tidewisp.Test

// The application tile inside the page, over the scripted engine: opening
// searches once and pre-selects the safe leftovers, the rows show kinds and
// ratings, a "Keep" item cannot be chosen, the bulk controls, the
// breakdown's unclamped widths, the bundle's icon, and the folder button.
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
        { name: "Atlas", size: 1000, bundle: "Sea Glass.app", files: [
            { name: "com.example.Atlas", size: 300, type: 0, safety: 0 },
            { name: "Atlas Support", size: 200, type: 2, safety: 1 },
            { name: "group.com.example.Atlas", size: 100, type: 8, safety: 2 } ] },
        { name: "Heavy", size: 100, bundle: "Cracked.app",
          files: [ { name: "com.example.Heavy", size: 150, type: 0, safety: 0 } ] },
        { name: "Bare", size: 50 },
        // Every kind in its order, the ratings in turn; an app of size 0.
        { name: "Every", size: 0, files: [0, 1, 2, 3, 4, 5, 6, 7, 8].map(type => (
            { name: "every-item-" + type, size: 900 - type * 100, type: type, safety: type % 3 })) }
    ]

    TestCase {
        name: "AppTile"
        when: windowShown

        function makePage() {
            const viewModel = AppsTestBench.makeViewModel(root.fixtureApps, "")
            const page = createTemporaryObject(pageComponent, root, { viewModel: viewModel })
            tryCompare(page.appsList, "count", 4, 30000)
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
            // The open part grows into view: clicks and hovers need it whole.
            tryVerify(() => tileNamed(page, name).isExpanded && !tileNamed(page, name).isLoadingFiles
                      && tileNamed(page, name).openAmount === 1, 30000)
            // The rows' columns place them when the frame is polished: clicks
            // and hovers need the places they will be drawn at.
            if (KitTestBench.frameDue(tileNamed(page, name)))
                waitForRendering(tileNamed(page, name))
            return tileNamed(page, name)
        }

        function test_openingSearchesOnceAndPreselectsTheSafeItems() {
            const page = makePage()
            const before = AppsTestBench.searchCount
            let tile = openTile(page, "Atlas")
            compare(AppsTestBench.searchCount, before + 1)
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
            compare(AppsTestBench.searchCount, before + 1)
            compare(page.pageModel.selectedFileCount, 1)

            // A tile whose search found nothing says so, and searches again
            // at every toggle, closing included.
            const bare = openTile(page, "Bare")
            verify(findChild(bare, "tileNoFiles").visible)
            compare(AppsTestBench.searchCount, before + 2)
            mouseClick(findChild(bare, "tileChevron"))
            tryVerify(() => !tileNamed(page, "Bare").isExpanded && !tileNamed(page, "Bare").isLoadingFiles, 30000)
            compare(AppsTestBench.searchCount, before + 3)
        }

        function allTexts(item, out) {
            if (out === undefined)
                out = []
            if (item.text !== undefined && item.visible)
                out.push(item.text)
            for (let i = 0; i < item.children.length; ++i)
                allTexts(item.children[i], out)
            return out
        }

        function test_rowsShowEveryKindAndEveryRating() {
            const page = makePage()
            const tile = openTile(page, "Every")
            const kinds = [
                ["Cache", "shippingbox", TidewispTheme.accent],
                ["Preferences", "gearshape", SystemColors.purple],
                ["App Support", "lifesaver", TidewispTheme.success],
                ["Logs", "doc.text", SystemColors.gray],
                ["Saved State", "clock.arrow.circlepath", SystemColors.orange],
                ["Container", "archivebox", TidewispTheme.accentLight],
                ["Plugin", "puzzlepiece", SystemColors.pink],
                ["Launch Agent", "bolt", SystemColors.yellow],
                ["Group Container", "person.3", SystemColors.teal]
            ]
            const ratings = [
                ["Safe", "checkmark.shield.fill", TidewispTheme.success],
                ["Caution", "exclamationmark.triangle.fill", TidewispTheme.warning],
                ["Keep", "xmark.shield.fill", TidewispTheme.danger]
            ]
            const rows = findAll(tile, "appFileRow")
            compare(rows.length, 9)
            for (let i = 0; i < 9; ++i) {
                const row = rows[i]
                compare(findChild(row, "fileKindTitle").text, kinds[i][0])
                compare(findChild(row, "fileKindSymbol").name, kinds[i][1])
                verify(Qt.colorEqual(findChild(row, "fileKindSymbol").color, kinds[i][2]), kinds[i][0])
                const rating = ratings[i % 3]
                compare(findChild(row, "safetyBadgeText").text, rating[0])
                compare(findChild(row, "safetyBadgeSymbol").name, rating[1])
                verify(Qt.colorEqual(findChild(row, "safetyBadgeSymbol").color, rating[2]), rating[0])
                compare(String(findChild(row, "safetyBadgeText").color), String(rating[2]))
                compare(row.opacity, rating[0] === "Keep" ? 0.45 : 1)
                // The item's own name never shows; its path does.
                verify(allTexts(row).indexOf("every-item-" + i) < 0, "name shown in row " + i)
                compare(findChild(row, "filePath").text, "/home/user/.cache/every-item-" + i)
            }
            // Size 0: both breakdown segments are empty.
            compare(findChild(tile, "bundleSegment").width, 0)
            compare(findChild(tile, "relatedSegment").width, 0)
        }

        function test_tileShowsTheBundlesIconElseTheSymbol() {
            const page = makePage()
            const atlas = tileNamed(page, "Atlas")
            const image = findChild(atlas, "appIconImage")
            verify(image.source.toString().startsWith("image://bundleicon/"))
            tryCompare(image, "status", Image.Ready, 30000)
            verify(image.visible)
            verify(!findChild(atlas, "appIconFallback").visible)
            // No icon path, or an icon file that does not decode: the symbol.
            verify(findChild(tileNamed(page, "Bare"), "appIconFallback").visible)
            tryVerify(() => findChild(tileNamed(page, "Heavy"), "appIconFallback").visible, 30000)
            verify(!findChild(tileNamed(page, "Heavy"), "appIconImage").visible)
        }

        // The folder button is half transparent unless the pointer is over
        // its row, and works either way: with no file manager on the bus,
        // the item's folder is opened.
        function test_folderButtonFollowsTheRowsHoverAndRevealsTheItem() {
            const page = makePage()
            const tile = openTile(page, "Atlas")
            const rows = findAll(tile, "appFileRow")
            const first = findChild(rows[0], "revealButton")
            const second = findChild(rows[1], "revealButton")
            compare(first.opacity, 0.5)
            mouseMove(rows[0], rows[0].width / 2, rows[0].height / 2)
            tryCompare(first, "opacity", 1)
            compare(second.opacity, 0.5)
            mouseMove(first, first.width / 2, first.height / 2)
            compare(first.opacity, 1)
            mouseMove(rows[1], 4, rows[1].height / 2)
            tryCompare(first, "opacity", 0.5)
            compare(second.opacity, 1)

            const before = AppsTestBench.openedUrls.length
            mouseClick(first)
            tryVerify(() => AppsTestBench.openedUrls.length === before + 1, 30000)
            compare(AppsTestBench.openedUrls[before], "file:///home/user/.cache")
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

        // A leftover that may be another program's is not chosen on opening
        // nor by "Select All Safe", and is chosen by its mark.
        function test_looseMatchesWaitForTheUser() {
            const viewModel = AppsTestBench.makeViewModel([{ name: "R", size: 1000, files: [
                { name: "keyrings", size: 300, loose: true },
                { name: "R.log", size: 200 } ] }], "")
            const page = createTemporaryObject(pageComponent, root, { viewModel: viewModel })
            tryCompare(page.appsList, "count", 1, 30000)
            let tile = openTile(page, "R")
            tryCompare(page.pageModel, "selectedFileCount", 1)
            verify(!page.pageModel.isFileSelected(tile.files[0].fileId))
            verify(page.pageModel.isFileSelected(tile.files[1].fileId))
            mouseClick(findChild(tile, "deselectAllButton"))
            mouseClick(findChild(tileNamed(page, "R"), "selectAllSafeButton"))
            compare(page.pageModel.selectedFileCount, 1)
            tile = tileNamed(page, "R")
            verify(!page.pageModel.isFileSelected(tile.files[0].fileId))
            waitForRendering(tile)
            mouseClick(findAll(tile, "fileSelectionMark")[0])
            compare(page.pageModel.selectedFileCount, 2)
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
