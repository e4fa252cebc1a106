import QtQuick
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

        // Waits until the state's view has come in completely.
        function waitSettled(page, objectName) {
            tryVerify(() => page.currentView !== null && page.currentView.objectName === objectName, 30000, objectName)
            tryCompare(page.currentSlot, "opacity", 1, 30000)
            tryCompare(page.currentSlot, "rise", 0, 30000)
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
