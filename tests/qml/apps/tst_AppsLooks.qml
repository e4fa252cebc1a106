import QtQuick
import QtTest
import Tidewisp.Kit
import Tidewisp.Apps
import Tidewisp.Engine
import Tidewisp.Test

// How the Apps page draws and moves: the card glass under the tiles and the
// search field, a selected tile left untinted, the row divider's inset on the
// leading side in Arabic, a tile that grows and fades open, the chips'
// animated list whose rows always end fully drawn, and English words in an
// Arabic window.
Item {
    id: root
    width: 900
    height: 700

    LayoutMirroring.enabled: AppState.isArabic
    LayoutMirroring.childrenInherit: true

    Component {
        id: pageComponent
        AppUninstallerView {
            width: root.width
            height: root.height
        }
    }

    readonly property var fixtureApps: [
        { name: "Atlas", size: 2400000000, files: [
            { name: "com.example.Atlas", size: 300, type: 0, safety: 0 },
            { name: "Atlas Support", size: 200, type: 2, safety: 1 },
            { name: "Atlas.log", size: 100, type: 3, safety: 0 } ] },
        { name: "Calendar", size: 600000000 },
        { name: "iCal", size: 500000000 },
        { name: "Beta Tool", size: 42000000 }
    ]

    TestCase {
        name: "AppsLooks"
        when: windowShown

        function cleanup() {
            AppState.currentLanguage = AppState.English
        }

        function makePage() {
            const viewModel = AppsTestBench.makeViewModel(root.fixtureApps, "")
            // A refresh publishes the list, then the list again as each
            // application's size comes in, and every publication turns the
            // rows' animations off. Until the last has come, a chip clicked
            // by a test may lose its animation to the next one.
            let readings = 0
            viewModel.appsChanged.connect(() => ++readings)
            const page = createTemporaryObject(pageComponent, root, { viewModel: viewModel })
            tryVerify(() => readings === 1 + root.fixtureApps.length, 30000, "the sizes never all came")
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

        function visibleNamed(item, name, out) {
            if (out === undefined)
                out = []
            if (item.objectName === name && item.visible)
                out.push(item)
            for (let i = 0; i < item.children.length; ++i)
                visibleNamed(item.children[i], name, out)
            return out
        }

        function openTile(page, name) {
            mouseClick(findChild(tileNamed(page, name), "tileChevron"))
            tryVerify(() => tileNamed(page, name).openAmount === 1 && !tileNamed(page, name).isLoadingFiles, 30000)
            waitForRendering(page)
            return tileNamed(page, name)
        }

        function test_tilesAndSearchFieldSitOnTheCardGlassAndSelectionIsNotTinted() {
            const page = makePage()
            const search = findChild(page, "searchSurface")
            compare(search.surface, GlassSurface.card)
            compare(search.isActive, false)
            compare(search.radius, 9)

            const tile = tileNamed(page, "Calendar")
            const surface = findChild(tile, "tileSurface")
            compare(surface.surface, GlassSurface.card)
            compare(surface.radius, 12)
            compare(surface.isTinted, false)
            mouseClick(findChild(tile, "appSelectionMark"))
            tryVerify(() => tileNamed(page, "Calendar").isSelected)
            compare(surface.isActive, true)
            compare(surface.isTinted, false)
        }

        function test_theTileGrowsAndFadesOpenAndShut() {
            const page = makePage()
            const tile = tileNamed(page, "Atlas")
            const closed = tile.height
            const open = findChild(tile, "tileOpenPart")
            const heights = []
            const fades = []
            const onHeight = () => heights.push(tile.height)
            const onFade = () => fades.push(open.opacity)
            tile.heightChanged.connect(onHeight)
            open.opacityChanged.connect(onFade)
            mouseClick(findChild(tile, "tileChevron"))
            tryVerify(() => tile.openAmount === 1 && !tile.isLoadingFiles && findChild(tile, "tileFiles").visible, 30000)
            waitForRendering(page)
            const opened = tile.height
            verify(opened > closed + 60, "open " + opened + " closed " + closed)
            verify(heights.some(h => h > closed && h < opened), "no height between: " + heights)
            verify(fades.some(o => o > 0 && o < 1), "no fade: " + fades)

            heights.length = 0
            mouseClick(findChild(tile, "tileChevron"))
            tryVerify(() => tile.openAmount === 0, 30000)
            // The column places its rows when the frame is polished.
            tryCompare(tile, "height", closed, 30000)
            verify(!open.visible)
            verify(heights.some(h => h > closed && h < opened), "no height between on closing: " + heights)
            tile.heightChanged.disconnect(onHeight)
            open.opacityChanged.disconnect(onFade)
        }

        function test_dividersKeepTheirInsetOnTheLeadingSide_data() {
            return [
                { tag: "English", language: AppState.English, leading: "left" },
                { tag: "Arabic", language: AppState.Arabic, leading: "right" }
            ]
        }

        function test_dividersKeepTheirInsetOnTheLeadingSide(data) {
            AppState.currentLanguage = data.language
            const page = makePage()
            const tile = openTile(page, "Atlas")
            const dividers = visibleNamed(tile, "fileDivider")
            compare(dividers.length, 2) // three rows, two dividers
            for (const divider of dividers) {
                const box = divider.mapToItem(tile, 0, 0, divider.width, divider.height)
                const left = box.x
                const right = tile.width - (box.x + box.width)
                compare(data.leading === "left" ? left : right, 44)
                compare(data.leading === "left" ? right : left, 0)
            }
        }

        function test_theWordsStayEnglishInArabic() {
            AppState.currentLanguage = AppState.Arabic
            const page = makePage()
            compare(findChild(page, "appsTitle").text, "App Uninstaller")
            compare(findChild(page, "appsSubtitle").text, "Remove apps or clean their data safely")
            const tile = openTile(page, "Atlas")
            compare(findChild(tile, "tileSelectedCount").text, "2 selected")
            compare(page.pageModel.fileCountText, "2 files")
            compare(findChild(tile, "appFileRow").revealTip, "Show in File Manager")
        }

        function test_chipsAnimateTheListAndRowsEndFullyDrawn() {
            const page = makePage()
            const list = page.appsList

            // Large: "iCal" and "Beta Tool" leave, fading out.
            const leaving = tileNamed(page, "Beta Tool")
            const fades = []
            leaving.listFadeChanged.connect(() => fades.push(leaving.listFade))
            mouseClick(findChild(page, "chipLarge"))
            tryCompare(list, "count", 2, 30000)
            tryVerify(() => fades.some(o => o > 0 && o < 1), 30000, "the row that left never faded: " + fades)

            // All: they come back fading in; the others stay.
            mouseClick(findChild(page, "chipAll"))
            tryCompare(list, "count", 4, 30000)
            const coming = tileNamed(page, "Beta Tool")
            verify(coming.listFade < 1, "a row that came was drawn at once")
            tryCompare(coming, "listFade", 1, 30000)

            // Sort by Size: rows that stay move to their places ("Calendar"
            // goes from third to second).
            const moving = tileNamed(page, "Calendar")
            const from = moving.y
            const to = tileNamed(page, "Atlas").height + list.spacing
            verify(from > to)
            const places = []
            moving.yChanged.connect(() => places.push(moving.y))
            mouseClick(findChild(page, "chipSort"))
            tryCompare(moving, "y", to, 30000)
            verify(places.some(y => y < from && y > to), "the row jumped to its place: " + places)

            // Once settled every row is fully drawn, and so is a row the
            // search brings (no animation there).
            for (let i = 0; i < list.count; ++i)
                tryCompare(list.itemAtIndex(i), "listFade", 1, 30000)
            const input = findChild(page, "appsSearchInput")
            input.forceActiveFocus()
            keyClick(Qt.Key_C)
            tryCompare(list, "count", 2, 30000)
            keyClick(Qt.Key_Backspace)
            tryCompare(list, "count", 4, 30000)
            list.forceLayout()
            for (let i = 0; i < list.count; ++i) {
                compare(list.itemAtIndex(i).listFade, 1)
                compare(list.itemAtIndex(i).opacity, 1)
            }
        }
    }
}
