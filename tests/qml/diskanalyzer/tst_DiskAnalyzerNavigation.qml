import QtQuick
import QtTest
import Tidewisp.Kit
import Tidewisp.DiskAnalyzer
import Tidewisp.Engine
import Tidewisp.Test

// The results' folder rows, opening folders and the breadcrumb bar, and the
// page end to end on a real folder of a fixture home.
Item {
    id: root
    width: 1000
    height: 700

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
        name: "DiskAnalyzerNavigation"
        when: windowShown

        // Root: A (600) > B (300) > C (120) > D (40); Z (300); a file. Of the
        // whole 1,000 bytes, B2 sits on the 5 % edge.
        readonly property var tree: [
            { name: "A", size: 600, children: [
                { name: "B", size: 300, children: [
                    { name: "C", size: 120, children: [ { name: "D", size: 40 } ] },
                    { name: "B2", size: 50 } ] },
                { name: "A2", size: 150 } ] },
            { name: "Z", size: 300 },
            { name: "backup.tar.gz", size: 100, file: true } ]

        function cleanup() {
            DiskAnalyzerTestBench.releaseWalks()
            root.LayoutMirroring.enabled = false
        }

        // A page on the results of `folders` (default: the tree above).
        function resultsPage(options) {
            const vm = DiskAnalyzerTestBench.makeViewModel(options || { volumes: [], folders: tree })
            const page = createTemporaryObject(pageComponent, root, { viewModel: vm })
            vm.scanTarget(options && options.home ? options.home : "/scan", "Scan")
            DiskAnalyzerTestBench.releaseWalks()
            tryCompare(vm, "pageState", DiskAnalyzerStates.Results, 30000)
            tryVerify(() => list(page).itemAtIndex(0) !== null, 30000)
            return page
        }

        function list(page) { return findChild(page, "diskAnalyzerResultsList") }
        function row(page, i) { return list(page).itemAtIndex(i) }
        function names(page) {
            const out = []
            for (let i = 0; i < list(page).count; ++i)
                out.push(list(page).model.get(i, "name"))
            return out
        }
        // The row named `name` of the shown level, once it is laid out.
        function rowNamed(page, name) {
            let found = null
            tryVerify(() => {
                const i = list(page).model.rowOf(name)
                found = i >= 0 ? row(page, i) : null
                return found !== null && found.name === name && !list(page).isPolishScheduled
            }, 30000, "row " + name)
            return found
        }
        // Clicks a crumb once the bar has come in and the crumb is laid out.
        function clickCrumb(page, name) {
            verify(KitTestBench.settleAnimationsUntil(() => findChild(page, "breadcrumbBar").revealed === 1, 30000) >= 0, "revealed")
            compare(findChild(page, "breadcrumbBar").revealed, 1)
            const crumb = findChild(page, name)
            tryVerify(() => crumb.width > 0 && !list(page).isPolishScheduled, 30000)
            mouseClick(crumb)
        }
        function crumbTexts(page) {
            const out = []
            for (let i = 0; findChild(page, "crumb" + i); ++i)
                out.push(findChild(findChild(page, "crumb" + i), "crumbLabel").text)
            return out
        }

        function test_rowsOfTheTopLevel() {
            const page = resultsPage()
            compare(names(page), ["A", "Z", "backup.tar.gz"])
            const folder = rowNamed(page, "A")
            compare(findChild(folder, "rowCount").text, "2 items")
            compare(findChild(folder, "rowPercent").text, "60.0%")
            verify(findChild(folder, "rowChevron").visible)
            compare(findChild(folder, "rowIcon").name, "folder.fill")
            const file = rowNamed(page, "backup.tar.gz")
            verify(!findChild(file, "rowCount").visible)
            verify(!findChild(file, "rowChevron").visible)
            compare(findChild(file, "rowIcon").name, "doc.zipper")
            compare(String(findChild(file, "rowIcon").color), String(SystemColors.gray))
            compare(findChild(file, "rowPercent").text, "10.0%")

            // A file's row body does nothing; its check box still selects.
            mouseClick(file)
            compare(page.viewModel.navigationNames, [])
            mouseClick(findChild(file, "rowCheckBox"))
            verify(file.isSelected)
            compare(page.viewModel.selectedCount, 1)
        }

        function test_checkBoxBodyAndChevron() {
            const page = resultsPage()
            const vm = page.viewModel
            // The check box only selects.
            mouseClick(findChild(rowNamed(page, "A"), "rowCheckBox"))
            verify(rowNamed(page, "A").isSelected)
            compare(vm.navigationNames, [])

            // The chevron and the row body open the same level.
            mouseClick(findChild(rowNamed(page, "A"), "rowChevron"))
            compare(vm.navigationNames, ["A"])
            compare(names(page), ["B", "A2"])
            const viaChevron = [list(page).model.get(0, "itemId"), list(page).model.get(1, "itemId")]
            clickCrumb(page, "rootCrumb")
            compare(vm.navigationNames, [])
            mouseClick(rowNamed(page, "A"))
            compare(vm.navigationNames, ["A"])
            compare([list(page).model.get(0, "itemId"), list(page).model.get(1, "itemId")], viaChevron)

            // Selected at the top, its sub-folders show selected once opened.
            verify(rowNamed(page, "B").isSelected)
            verify(rowNamed(page, "A2").isSelected)
            mouseClick(rowNamed(page, "B"))
            verify(rowNamed(page, "C").isSelected)
        }

        function test_breadcrumbJumps() {
            const page = resultsPage()
            const vm = page.viewModel
            mouseClick(rowNamed(page, "A"))
            mouseClick(rowNamed(page, "B"))
            mouseClick(findChild(rowNamed(page, "C"), "rowChevron"))
            compare(vm.navigationNames, ["A", "B", "C"])
            verify(KitTestBench.settleAnimationsUntil(() => findChild(page, "breadcrumbBar").revealed === 1, 30000) >= 0, "revealed")
            compare(findChild(page, "breadcrumbBar").revealed, 1)
            compare(crumbTexts(page), ["A", "B", "C"])
            compare(findChild(findChild(page, "rootCrumb"), "crumbLabel").text, "Root")
            compare(findChild(page, "diskAnalyzerSubtitle").text, "A \u203A B \u203A C")
            // The last crumb reads primary and semibold, the others accent.
            const last = findChild(findChild(page, "crumb2"), "crumbLabel")
            const first = findChild(findChild(page, "crumb0"), "crumbLabel")
            compare(String(last.color), String(TidewispTheme.textPrimary))
            compare(last.font.weight, Font.DemiBold)
            compare(String(first.color), String(TidewispTheme.accent))

            // The last crumb changes nothing.
            let changes = 0
            const count = () => ++changes
            vm.navigationChanged.connect(count)
            clickCrumb(page, "crumb2")
            compare(changes, 0)
            compare(vm.navigationNames, ["A", "B", "C"])
            vm.navigationChanged.disconnect(count)

            // A crumb goes back to its folder.
            clickCrumb(page, "crumb0")
            compare(vm.navigationNames, ["A"])
            tryVerify(() => crumbTexts(page).length === 1, 30000)
            compare(names(page), ["B", "A2"])

            // Root hides the bar and shows the top level.
            clickCrumb(page, "rootCrumb")
            compare(vm.navigationNames, [])
            verify(KitTestBench.settleAnimationsUntil(() => findChild(page, "breadcrumbBar").visible === false, 30000) >= 0, "visible")
            compare(findChild(page, "breadcrumbBar").visible, false)
            compare(names(page), ["A", "Z", "backup.tar.gz"])
        }

        function test_sharesInsideASubfolderAreOfTheWholeScan() {
            const page = resultsPage()
            const own = parseFloat(findChild(rowNamed(page, "A"), "rowPercent").text)
            mouseClick(rowNamed(page, "A"))
            let sum = 0
            for (const name of ["B", "A2"])
                sum += parseFloat(findChild(rowNamed(page, name), "rowPercent").text)
            compare(findChild(rowNamed(page, "B"), "rowPercent").text, "30.0%")
            verify(sum <= own, sum + " of " + own)
            mouseClick(rowNamed(page, "B"))
            compare(findChild(rowNamed(page, "C"), "rowPercent").text, "12.0%")
            compare(rowNamed(page, "C").barColorKey, "accent")
            compare(rowNamed(page, "B2").barColorKey, "teal")
        }

        // Right to left, every chevron points the way the page reads: the
        // rows', the crumb separators' and the volume cards'.
        function test_chevronsPointTheReadingWayRightToLeft() {
            root.LayoutMirroring.enabled = true
            root.LayoutMirroring.childrenInherit = true
            const page = resultsPage({ volumes: [ { name: "Linux", path: "/", total: 1000, available: 500 } ],
                                       folders: tree })
            const xScale = item => item.transform[0].xScale
            compare(xScale(findChild(rowNamed(page, "A"), "rowChevronSymbol")), -1)
            mouseClick(rowNamed(page, "A"))
            tryVerify(() => findChild(page, "crumbSeparator0") !== null, 30000)
            compare(xScale(findChild(page, "crumbSeparator0")), -1)
            page.viewModel.scanAgain()
            tryVerify(() => findChild(page, "volumeChevron") !== null, 30000)
            compare(xScale(findChild(page, "volumeChevron")), -1)
            root.LayoutMirroring.enabled = false
            compare(xScale(findChild(page, "volumeChevron")), 1)
        }

        // A fixture home on disk: open Library and Caches, tick both caches
        // and delete them into that home's own Trash. The walk lists the
        // folders as they are on disk (a walk of the disk leaves out a
        // Library's Caches); what is still there and the Trash are real.
        function test_endToEndIntoTheTrash() {
            const home = DiskAnalyzerTestBench.makeHome()
            DiskAnalyzerTestBench.writeFile(home + "/Library/Caches/AppOne/blob", 2000)
            DiskAnalyzerTestBench.writeFile(home + "/Library/Caches/AppTwo/blob", 800)
            DiskAnalyzerTestBench.writeFile(home + "/Library/Logs/today.log", 50)
            const page = resultsPage({ home: home, probe: "real", volumes: [], folders: [
                { name: "Downloads", size: 3610 },
                { name: "Library", size: 2850, children: [
                    { name: "Caches", size: 2800, children: [ { name: "AppOne", size: 2000 }, { name: "AppTwo", size: 800 } ] },
                    { name: "Logs", size: 50 } ] } ] })
            const vm = page.viewModel
            compare(names(page), ["Downloads", "Library"])
            mouseClick(rowNamed(page, "Library"))
            mouseClick(findChild(rowNamed(page, "Caches"), "rowChevron"))
            tryCompare(findChild(page, "diskAnalyzerSubtitle"), "text", "Library \u203A Caches", 30000)
            compare(names(page), ["AppOne", "AppTwo"])
            mouseClick(findChild(rowNamed(page, "AppOne"), "rowCheckBox"))
            mouseClick(findChild(rowNamed(page, "AppTwo"), "rowCheckBox"))
            compare(findChild(page, "selectionSummary").text, "2 selected \u2014 3 KB")
            verify(KitTestBench.settleAnimationsUntil(() => findChild(page, "diskAnalyzerActions").opacity === 1, 30000) >= 0, "opacity")
            compare(findChild(page, "diskAnalyzerActions").opacity, 1)
            mouseClick(findChild(page, "deleteButton"))
            tryCompare(page.viewModel, "showDeleteAlert", true, 30000) // the move ends on the pool
            verify(KitTestBench.settleAnimationsUntil(() => findChild(page, "deleteAlert").opacity === 1, 30000) >= 0, "opacity")
            compare(findChild(page, "deleteAlert").opacity, 1)
            compare(findChild(page, "deleteAlertMessage").text, "Deleted 2 items, freed 3 KB")
            compare(DiskAnalyzerTestBench.trashed(home).sort(), ["AppOne", "AppTwo"])
            verify(!DiskAnalyzerTestBench.exists(home + "/Library/Caches/AppOne"))
            compare(list(page).count, 0)
            compare(vm.navigationNames, ["Library", "Caches"])
        }
    }
}
