import QtQuick
import QtQuick.Controls
import QtTest
import Tidewisp.Kit
import Tidewisp.LargeFiles
import Tidewisp.Engine
import Tidewisp.Test

// The Large Files page over a view model whose search the test drives.
Item {
    id: root
    width: 1000
    height: 650

    Component {
        id: pageComponent
        LargeFilesView {
            width: root.width
            height: root.height
            viewModel: FakeLargeFilesViewModel {}
        }
    }

    // Counts the starts and ends of a list's row transition.
    Component {
        id: transitionSpy
        SignalSpy { signalName: "runningChanged" }
    }

    TestCase {
        id: testCase
        name: "LargeFilesPage"
        when: windowShown

        readonly property real mib: 1048576

        function makePage() {
            const page = createTemporaryObject(pageComponent, root)
            verify(page)
            return page
        }

        function addFiles(vm) {
            vm.addFile("/home/user/Movies/Holiday 2024.mov", 3200000000, 3)
            vm.addFile("/home/user/Documents/Report.pdf", 1000000001, 10)
            vm.addFile("/home/user/Movies/clip.MP4", 1000000000, 20)
            vm.addFile("/home/user/Music/Live Set.flac", 400000000, 30)
        }

        // Until the state's view has come in completely. Its entrance is
        // stepped on the animation clock: what follows needs only its end,
        // and real frames of the whole page are slow to draw.
        function waitSettled(page, objectName) {
            tryVerify(() => page.currentView !== null && page.currentView.objectName === objectName, 30000, objectName)
            verify(KitTestBench.settleAnimationsUntil(
                       () => page.currentSlot.opacity === 1 && page.currentSlot.rise === 0, 30000) >= 0,
                   objectName + " came in")
            compare(page.currentSlot.opacity, 1)
            compare(page.currentSlot.rise, 0)
        }

        function scanTo(page, objectName) {
            mouseClick(findChild(page, "scanButton"))
            tryCompare(page, "pageState", LargeFilesViewModel.Scanning)
            page.viewModel.finishScan()
            waitSettled(page, objectName)
        }

        function rowItem(page, row) {
            const list = page.currentView.list
            list.positionViewAtIndex(row, ListView.Contain)
            const item = list.itemAtIndex(row)
            verify(item, "row " + row)
            return item
        }

        function choosePickerValue(page, value) {
            const picker = findChild(page, "sizePicker")
            mouseClick(picker)
            const menu = findChild(picker, "pickerMenu")
            tryCompare(menu, "opened", true, 30000)
            const index = picker.options.findIndex(o => o.value === value)
            const option = findChild(menu.contentItem, "pickerOption_" + index)
            verify(option)
            mouseClick(option)
        }

        // Thirteen files of every kind, more than one screen of rows.
        function addManyFiles(vm) {
            addFiles(vm)
            const more = ["Movies/Trailer.mkv", "Movies/Interview.mov", "Pictures/Panorama.jpg", "Pictures/Scan.png",
                          "Downloads/backup.zip", "Downloads/disk.iso", "Documents/Thesis.pdf", "Documents/Budget.xlsx",
                          "VM/disk.vdi"]
            for (let i = 0; i < more.length; ++i)
                vm.addFile("/home/user/" + more[i], 900000000 - i * 50000000, i)
        }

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

        // Whether `row` draws anything.
        function drawn(row) {
            const face = findChild(row, "rowFace")
            return row.opacity > 0 && (face === null || face.visible)
        }

        // Until every row in the list's view has ended its fade: the rows of
        // the list fully shown, the rows dropped from it drawing nothing. (A
        // transition's `running` is no guide: it stays set once the list has
        // dropped a row that was still under way.)
        function waitRowsSettled(list) {
            list.forceLayout()
            tryVerify(() => {
                for (let y = 0; y < list.height; y += 4) {
                    for (const row of rowsAt(list, y)) {
                        if (row.index >= 0 ? row.opacity !== 1 : drawn(row))
                            return false
                    }
                }
                return true
            }, 30000, "every row in view is fully drawn, every dropped one gone")
            if (KitTestBench.frameDue(list))
                waitForRendering(list)
        }

        // Walks down the list's view line by line: the row drawn on top there
        // is one of the list's, fully shown, showing its own file, and a click
        // there selects that file and no other. Returns how many rows it met.
        function checkRowsOnScreen(list, model, vm) {
            let checked = 0
            let lastRow = -1
            for (let y = 2; y < list.height - 2; y += 8) {
                const shown = rowsAt(list, y).filter(drawn)
                if (shown.length === 0)
                    continue
                const row = shown[0]
                verify(row.index >= 0, "a row of a file no longer listed (" + findChild(row, "rowName").text
                       + ") is drawn at " + y)
                if (row.index === lastRow)
                    continue
                lastRow = row.index
                const name = model.rowAt(row.index).name
                compare(row.opacity, 1, "the row of " + name + " is fully drawn")
                compare(findChild(row, "rowName").text, name)
                compare(row.fileId, model.rowAt(row.index).fileId)
                vm.deselectAll()
                mouseClick(list, list.width / 2, y)
                compare(vm.selectedFiles, [row.fileId], "a click on " + name + " selects it")
                ++checked
            }
            vm.deselectAll()
            return checked
        }

        // Shows each screen of the list in turn and checks its rows.
        function checkEveryScreen(list, model, vm) {
            let checked = 0
            list.contentY = list.originY
            for (;;) {
                if (KitTestBench.frameDue(list))
                    waitForRendering(list)
                checked += checkRowsOnScreen(list, model, vm)
                if (list.atYEnd)
                    break
                list.contentY = Math.min(list.contentY + list.height * 0.7,
                                         list.originY + list.contentHeight + list.bottomMargin - list.height)
            }
            list.contentY = list.originY
            return checked
        }

        function test_everyRowIsDrawnAfterChipsScrollsDeletionsAndRescans() {
            // A list part that cannot be built says so once per layout.
            failOnWarning(/Component is not ready/)
            const page = makePage()
            const vm = page.viewModel
            addManyFiles(vm)
            scanTo(page, "largeFilesResultsView")
            const results = page.currentView
            const list = results.list
            const model = results.listModel
            compare(list.count, 13)
            verify(list.contentHeight > list.height * 1.5, "more than one screen of rows")

            // Round trips between kinds, each fading rows out and in.
            for (const title of ["Videos", "All Files", "Images", "All Files", "Archives", "Other", "All Files"]) {
                mouseClick(findChild(results, "chip_" + title))
                waitRowsSettled(list)
            }
            compare(list.count, 13)
            verify(checkEveryScreen(list, model, vm) >= 13, "every row was met on the way down")

            // At the end, the last row stands clear of the list's bottom edge.
            list.positionViewAtEnd()
            list.contentY = list.originY + list.contentHeight + list.bottomMargin - list.height
            verify(list.atYEnd)
            if (KitTestBench.frameDue(list))
                waitForRendering(list)
            const last = list.itemAtIndex(list.count - 1)
            verify(last !== null)
            const lastBottom = last.mapToItem(list, 0, last.height).y
            fuzzyCompare(list.height - lastBottom, 80, 0.5)

            // A deletion from the middle, then the rest of the list.
            list.positionViewAtIndex(5, ListView.Center)
            model.toggleAt(5)
            model.toggleAt(6)
            vm.deleteSelectedFiles()
            compare(list.count, 11)
            waitRowsSettled(list)
            verify(checkEveryScreen(list, model, vm) >= 11)

            // A rescan on the same results view.
            vm.clearFiles()
            addManyFiles(vm)
            mouseClick(findChild(page, "scanButton"))
            tryCompare(page, "pageState", LargeFilesViewModel.Scanning)
            vm.finishScan()
            waitSettled(page, "largeFilesResultsView")
            const rescanned = page.currentView
            waitRowsSettled(rescanned.list)
            compare(rescanned.list.count, 13)
            mouseClick(findChild(rescanned, "chip_Videos"))
            waitRowsSettled(rescanned.list)
            mouseClick(findChild(rescanned, "chip_All Files"))
            waitRowsSettled(rescanned.list)
            verify(checkEveryScreen(rescanned.list, rescanned.listModel, vm) >= 13)
        }

        function test_idleScanningResultsAndEmpty() {
            const page = makePage()
            const vm = page.viewModel
            waitSettled(page, "largeFilesIdleView")
            compare(findChild(page, "largeFilesSubtitle").text, "Find and remove large files taking up space")
            compare(findChild(page, "scanButtonText").text, "Scan Now")
            tryCompare(findChild(page, "idleEmblem"), "scale", 1, 30000)

            addFiles(vm)
            mouseClick(findChild(page, "scanButton"))
            tryCompare(page, "pageState", LargeFilesViewModel.Scanning)
            compare(page.currentView.objectName, "largeFilesScanningView")
            verify(page.currentSlot.opacity < 1, "a scan's start fades the scanning view in")
            // The track's line and the arc's lie on the same circle.
            compare(findChild(page.currentView, "scanTrack").width, findChild(page.currentView, "scanArc").width)
            const actions = findChild(page, "largeFilesActions")
            compare(actions.enabled, false)
            verify(actions.visible && actions.opacity > 0, "the picker and the button fade out")
            tryCompare(actions, "visible", false, 30000)
            tryCompare(findChild(page.currentView, "scanPathText"), "text", "/home/user/Movies/Holiday 2024.mov")
            compare(findChild(page, "largeFilesSubtitle").text, "Find and remove large files taking up space")

            vm.finishScan()
            waitSettled(page, "largeFilesResultsView")
            compare(findChild(page, "largeFilesSubtitle").text, "4 large files found")
            compare(findChild(page, "scanButtonText").text, "Rescan")
            compare(findChild(page, "largeFilesActions").visible, true)
            compare(page.currentView.list.count, 4)

            // A rescan that finds nothing: the empty state with the threshold.
            vm.clearFiles()
            scanTo(page, "largeFilesEmptyView")
            compare(findChild(page.currentView, "emptyMessage").text, "No files larger than 100 MB were found")
            compare(findChild(page, "largeFilesSubtitle").text, "0 large files found")
        }

        function test_pickerStartsAScanOnlyAfterTheFirstOne() {
            const page = makePage()
            const vm = page.viewModel
            addFiles(vm)
            waitSettled(page, "largeFilesIdleView")

            choosePickerValue(page, 500)
            compare(vm.minimumSizeMB, 500)
            compare(page.pageState, LargeFilesViewModel.Idle)
            compare(findChild(page, "scanButtonText").text, "Scan Now")
            compare(vm.searches(), 0)

            scanTo(page, "largeFilesResultsView")
            compare(vm.lastMinBytes(), 500 * mib)

            choosePickerValue(page, 1000)
            tryCompare(page, "pageState", LargeFilesViewModel.Scanning)
            tryVerify(() => vm.searches() === 2, 10000, "a second search")
            compare(vm.lastMinBytes(), 1048576000)
            compare(findChild(page, "largeFilesSubtitle").text, "0 large files found")
            vm.finishScan()
            waitSettled(page, "largeFilesResultsView")

            // The value already chosen starts nothing.
            choosePickerValue(page, 1000)
            compare(page.pageState, LargeFilesViewModel.Results)
            compare(vm.searches(), 2)
        }

        function test_chipsFilterTheListAndTheSelectButtonFollowsTheCounts() {
            const page = makePage()
            const vm = page.viewModel
            addFiles(vm)
            scanTo(page, "largeFilesResultsView")
            const results = page.currentView

            const shown = ["All Files", "Videos", "Audio", "Documents"]
            for (const title of ["All Files", "Videos", "Audio", "Images", "Documents", "Archives", "Other"])
                compare(findChild(results, "chip_" + title).visible, shown.indexOf(title) >= 0, title)
            compare(findChild(findChild(results, "chip_Videos"), "chipCount").text, "2")
            compare(findChild(findChild(results, "chip_Videos"), "chipSize").text, "4.2 GB")

            const removals = createTemporaryObject(transitionSpy, testCase, { target: results.list.remove })
            mouseClick(findChild(results, "chip_Videos"))
            compare(vm.selectedCategory, FileCategory.Videos)
            compare(results.list.count, 2)
            tryVerify(() => removals.count > 0, 30000, "the rows that leave fade out")
            compare(findChild(results, "fileCountText").text, "2 files")
            const selectButton = findChild(results, "selectAllButton")
            compare(selectButton.text, "Select All")
            mouseClick(selectButton)
            compare(selectButton.text, "Deselect All")
            compare(findChild(results, "selectedSummaryText").text, "2 selected")
            compare(findChild(results, "selectedSizeText").text, "4.2 GB")
            tryCompare(findChild(results, "selectionSummary"), "opacity", 1, 30000)

            // Under Audio, one file shown and two selected: Select All.
            mouseClick(findChild(results, "chip_Audio"))
            compare(results.list.count, 1)
            compare(selectButton.text, "Select All")
            mouseClick(rowItem(page, 0))
            compare(vm.selectedCount, 3)
            compare(selectButton.text, "Select All")
            mouseClick(selectButton) // replaces the selection with the audio file
            compare(vm.selectedCount, 1)
            compare(selectButton.text, "Deselect All")
            mouseClick(selectButton)
            compare(vm.selectedCount, 0)
            const summary = findChild(results, "selectionSummary")
            tryCompare(summary, "visible", false, 30000)
            tryCompare(summary, "x", summary.parent.width, 30000) // gone past the trailing edge by its width
        }

        function test_aChipBarWiderThanThePageStartsAtItsLeadingEdge_data() {
            return [{ tag: "left to right", mirrored: false }, { tag: "right to left", mirrored: true }]
        }

        function test_aChipBarWiderThanThePageStartsAtItsLeadingEdge(data) {
            const page = makePage()
            page.width = 770 // the page beside the sidebar in the smallest window
            page.LayoutMirroring.enabled = data.mirrored
            page.LayoutMirroring.childrenInherit = true
            const vm = page.viewModel
            addFiles(vm)
            vm.addFile("/home/user/Pictures/Panorama.jpg", 300000000, 5)
            vm.addFile("/home/user/Downloads/backup.zip", 200000000, 5)
            vm.addFile("/home/user/VM/disk.vdi", 150000000, 5)
            scanTo(page, "largeFilesResultsView")
            const bar = findChild(page.currentView, "chipBar")
            verify(bar.contentWidth > bar.width, "all seven chips overflow")
            const chip = findChild(page.currentView, "chip_All Files")
            const x = chip.mapToItem(bar, 0, 0).x
            verify(x >= 0 && x + chip.width <= bar.width, "All Files is in view at " + x)
        }

        function inView(bar, chip) {
            const x = chip.mapToItem(bar, 0, 0).x
            return x >= 0 && x + chip.width <= bar.width
        }

        function test_aChosenChipStaysWhereTheUserScrolledAndAWheelScrollsSideways_data() {
            return [{ tag: "left to right", mirrored: false }, { tag: "right to left", mirrored: true }]
        }

        function test_aChosenChipStaysWhereTheUserScrolledAndAWheelScrollsSideways(data) {
            const page = makePage()
            page.width = 770
            page.LayoutMirroring.enabled = data.mirrored
            page.LayoutMirroring.childrenInherit = true
            const vm = page.viewModel
            addManyFiles(vm)
            scanTo(page, "largeFilesResultsView")
            const results = page.currentView
            const bar = findChild(results, "chipBar")
            const overflow = bar.contentWidth - bar.width
            verify(overflow > 40, "all seven chips overflow")
            const leading = data.mirrored ? overflow : 0
            compare(bar.contentX, leading)

            // A wheel turned down moves the bar towards its trailing end, up
            // back towards its leading one.
            const towardsTrailing = data.mirrored ? -1 : 1
            mouseWheel(bar, bar.width / 2, bar.height / 2, 0, -120)
            tryVerify(() => (bar.contentX - leading) * towardsTrailing > 0, 30000, "the wheel moves the bar sideways")
            const turned = bar.contentX
            mouseWheel(bar, bar.width / 2, bar.height / 2, 0, 120)
            tryVerify(() => (bar.contentX - turned) * towardsTrailing < 0, 30000, "and back")

            // Scrolled to its trailing end, a chip there is chosen: its title
            // turns semibold and widens the bar, and the bar stays.
            bar.contentX = data.mirrored ? 0 : overflow
            const documents = findChild(results, "chip_Documents")
            verify(inView(bar, documents), "Documents is in view")
            const before = bar.contentX
            const widthBefore = bar.contentWidth
            mouseClick(documents)
            compare(vm.selectedCategory, FileCategory.Documents)
            tryVerify(() => bar.contentWidth !== widthBefore, 30000, "the chosen title's weight changes the width")
            if (KitTestBench.frameDue(bar))
                waitForRendering(bar)
            verify(inView(bar, documents), "Documents stays in view")
            verify(Math.abs(bar.contentX - before) < 1, "the bar kept its place: " + before + " -> " + bar.contentX)
            const archives = findChild(results, "chip_Archives")
            mouseClick(archives)
            if (KitTestBench.frameDue(bar))
                waitForRendering(bar)
            verify(inView(bar, archives), "Archives is in view")
        }

        function test_rowsShowTheirFileAndToggleAndReveal() {
            const page = makePage()
            const vm = page.viewModel
            addFiles(vm)
            scanTo(page, "largeFilesResultsView")

            const first = rowItem(page, 0)
            compare(findChild(first, "rowName").text, "Holiday 2024.mov")
            compare(findChild(first, "rowFolder").text, "/home/user/Movies")
            compare(findChild(first, "rowBadge").visible, true)
            compare(findChild(first, "rowSize").text, "3.2 GB")
            compare(findChild(first, "rowDate").text, "Mar 2, 2026")
            compare(findChild(first, "rowIcon").name, "film.fill")
            compare(findChild(first, "rowSizeBar").visible, true)
            compare(findChild(rowItem(page, 1), "rowSizeBar").visible, true)   // 1,000,000,001 bytes
            compare(findChild(rowItem(page, 2), "rowSizeBar").visible, false)  // 1,000,000,000 bytes
            compare(findChild(rowItem(page, 3), "rowIcon").name, "music.note")
            compare(findChild(rowItem(page, 3), "rowDivider").visible, false)
            compare(findChild(rowItem(page, 2), "rowDivider").visible, true)
            const divider = findChild(rowItem(page, 2), "rowDivider")
            fuzzyCompare(divider.color.a * divider.opacity, 0.1 * 0.08, 0.001)
            compare(findChild(first, "rowSizeBar").children.length, 1) // the fill alone, no track

            mouseClick(findChild(rowItem(page, 1), "rowCheckBox"))
            compare(vm.selectedCount, 1)
            compare(rowItem(page, 1).isSelected, true)
            mouseClick(rowItem(page, 1), 300, 20)
            compare(vm.selectedCount, 0)

            mouseClick(findChild(rowItem(page, 2), "revealButton"))
            compare(vm.revealed(), ["/home/user/Movies/clip.MP4"])
            compare(vm.selectedCount, 0)
        }

        // The folder button's tip is the app's own: light text on a dark
        // panel, as every control of the dark window.
        function test_theFolderButtonsTipIsDrawnDark() {
            const page = makePage()
            addFiles(page.viewModel)
            scanTo(page, "largeFilesResultsView")
            const button = findChild(rowItem(page, 0), "revealButton")
            mouseMove(button, button.width / 2, button.height / 2)
            const overlay = root.Overlay.overlay
            let tip = null
            tryVerify(() => {
                tip = Array.from(overlay.children).find(c => c.visible && c.width > 0) ?? null
                return tip !== null
            }, 10000, "a tip shows over the hovered button")
            waitForRendering(tip)
            // A popup lies in the window's overlay, at the window's origin:
            // grabImage, which places an item by its own x and y, finds it.
            const image = grabImage(tip)
            const lightness = []
            for (let y = 0; y < image.height; ++y) {
                for (let x = 0; x < image.width; ++x) {
                    const c = image.pixel(x, y)
                    lightness.push(0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b)
                }
            }
            lightness.sort((a, b) => a - b)
            // Most of the tip is its panel; its text is the lightest.
            const panel = lightness[Math.floor(lightness.length / 2)]
            verify(panel < 0.25, "a dark panel: lightness " + panel)
            verify(lightness[lightness.length - 1] > 0.8, "light text: " + lightness[lightness.length - 1])
            // Above the button, where the pointer does not cover it.
            verify(tip.mapToItem(null, 0, tip.height).y <= button.mapToItem(null, 0, 0).y, "above the button")
            mouseMove(root, 5, 5)
            tryVerify(() => Array.from(overlay.children).every(c => !c.visible), 10000, "gone once the pointer leaves")
        }

        function test_deleteAsksFirstAndCallsTheViewModelOnce() {
            const page = makePage()
            const vm = page.viewModel
            addFiles(vm)
            scanTo(page, "largeFilesResultsView")
            const results = page.currentView
            const confirm = findChild(page, "deleteConfirm")

            // Nothing selected: Delete opens nothing.
            mouseClick(findChild(results, "deleteButton"))
            compare(confirm.open, false)

            mouseClick(rowItem(page, 0))
            mouseClick(rowItem(page, 2))
            mouseClick(findChild(results, "deleteButton"))
            compare(confirm.open, true)
            compare(findChild(confirm, "alertTitle").text, "Delete Selected Files?")
            compare(findChild(confirm, "alertMessage").text, "2 files (4.2 GB) will be moved to Trash.")
            tryCompare(confirm, "opacity", 1, 30000)

            mouseClick(findChild(confirm, "alertButton_Cancel"))
            compare(confirm.open, false)
            compare(vm.deleteCalls, 0)
            compare(vm.selectedCount, 2)
            tryCompare(confirm, "visible", false, 30000)

            mouseClick(findChild(results, "chip_All Files")) // the same kind again
            mouseClick(findChild(results, "deleteButton"))
            tryCompare(confirm, "opacity", 1, 30000)
            const removals = createTemporaryObject(transitionSpy, testCase, { target: results.list.remove })
            mouseClick(findChild(confirm, "alertButton_Delete"))
            compare(vm.deleteCalls, 1)
            compare(confirm.open, false)
            compare(results.list.count, 2)
            compare(findChild(page, "largeFilesSubtitle").text, "2 large files found")
            compare(findChild(page, "failureAlert").open, false)
            waitForRendering(results.list)
            compare(removals.count, 0) // moved files leave the list at once
        }

        function test_theFailureAlertShowsTheCountOfFilesNotMoved() {
            const page = makePage()
            const vm = page.viewModel
            addFiles(vm)
            vm.refuse("/home/user/Movies/clip.MP4")
            vm.refuse("/home/user/Music/Live Set.flac")
            scanTo(page, "largeFilesResultsView")
            const results = page.currentView
            mouseClick(findChild(results, "selectAllButton"))
            mouseClick(findChild(results, "deleteButton"))
            const confirm = findChild(page, "deleteConfirm")
            tryCompare(confirm, "opacity", 1, 30000)
            mouseClick(findChild(confirm, "alertButton_Delete"))

            const failure = findChild(page, "failureAlert")
            compare(failure.open, true)
            compare(findChild(failure, "alertTitle").text, "Delete Result")
            compare(findChild(failure, "alertMessage").text, "Failed to delete 2 items. Make sure they are not in use.")
            tryCompare(failure, "opacity", 1, 30000)
            mouseClick(findChild(failure, "alertButton_OK"))
            compare(failure.open, false)
            compare(vm.lastDeleteFailures, 0)
        }

        function test_deletingEveryFileShowsTheEmptyState() {
            const page = makePage()
            const vm = page.viewModel
            addFiles(vm)
            scanTo(page, "largeFilesResultsView")
            const resultsSlot = page.currentSlot
            mouseClick(findChild(page.currentView, "selectAllButton"))
            mouseClick(findChild(page.currentView, "deleteButton"))
            const confirm = findChild(page, "deleteConfirm")
            tryCompare(confirm, "opacity", 1, 30000)
            mouseClick(findChild(confirm, "alertButton_Delete"))
            // Only a scan's start and end play the spring: the empty view
            // replaces the results at once.
            compare(page.currentView.objectName, "largeFilesEmptyView")
            compare(page.currentSlot.opacity, 1)
            compare(page.currentSlot.rise, 0)
            compare(resultsSlot.visible, false)
            compare(findChild(page, "largeFilesSubtitle").text, "0 large files found")
        }
    }
}
