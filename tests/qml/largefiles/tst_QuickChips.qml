import QtQuick
import QtTest
import Tidewisp.Kit
import Tidewisp.LargeFiles
import Tidewisp.Engine
import Tidewisp.Test
import "../support"

// Kind chips clicked in a quick run, each change of the list cutting the
// last one's fades short: whatever the gaps, once the motion settles the
// list draws the chosen kind's files and nothing else, and a click on a row
// selects that row's file.
Item {
    id: root
    width: 600
    height: 460

    Component {
        id: pageComponent
        LargeFilesView {
            width: root.width
            height: root.height
            viewModel: FakeLargeFilesViewModel {}
        }
    }

    ListMotionCase {
        name: "QuickChips"
        when: windowShown

        // Three videos, two audio files and one image: four chips.
        function makeResults() {
            const page = createTemporaryObject(pageComponent, root)
            const vm = page.viewModel
            vm.addFile("/home/user/Movies/Holiday 2024.mov", 3200000000, 3)
            vm.addFile("/home/user/Movies/Trailer.mkv", 900000000, 4)
            vm.addFile("/home/user/Music/Live Set.flac", 400000000, 30)
            vm.addFile("/home/user/Movies/clip.MP4", 1000000000, 20)
            vm.addFile("/home/user/Music/Album.wav", 300000000, 30)
            vm.addFile("/home/user/Pictures/Panorama.jpg", 200000000, 5)
            mouseClick(findChild(page, "scanButton"))
            tryCompare(page, "pageState", LargeFilesViewModel.Scanning)
            vm.finishScan()
            tryVerify(() => page.currentView !== null && page.currentView.objectName === "largeFilesResultsView",
                      30000, "the results")
            verify(KitTestBench.advanceAnimationsUntil(() => page.currentSlot.opacity === 1 && page.currentSlot.rise === 0,
                                                       5000) >= 0, "the results came in")
            settle(page.currentView.list, 3000)
            compare(page.currentView.list.count, 6)
            return page
        }

        function describe(row) {
            return row.name !== undefined ? row.name + (row.leaving ? " (leaving)" : "") : "an item of the list"
        }

        // The gaps between the clicks, in animation time. The rows of gaps in
        // which the stepped clock found nothing wrong before this list was
        // mended run on the window's own frames instead.
        function test_fiveChipsInAQuickRun_data() {
            const realFrameGaps = [0, 300, 500, 1000]
            return [0, 50, 100, 200, 300, 500, 1000].map(gap => ({
                tag: gap + " ms apart" + (realFrameGaps.includes(gap) ? ", real frames" : ""),
                gap: gap, realFrames: realFrameGaps.includes(gap)
            }))
        }

        // Videos, All Files, Audio, All Files, Images.
        function test_fiveChipsInAQuickRun(data) {
            const page = makeResults()
            if (data.realFrames)
                useRealFrames()
            const vm = page.viewModel
            const results = page.currentView
            const list = results.list
            const chips = ["Videos", "All Files", "Audio", "All Files", "Images"]
            for (let c = 0; c < chips.length; ++c) {
                if (c > 0)
                    stepDrawn(list, data.gap)
                mouseClick(findChild(results, "chip_" + chips[c]))
            }
            compare(vm.selectedCategory, FileCategory.Images)
            compare(list.count, 1)
            compare(findChild(results, "fileCountText").text, "1 files")

            settle(list, 3000)
            const rows = checkRowsAtRest(list, describe)
            compare(rows.length, 1)
            compare(findChild(rows[0].item, "rowName").text, "Panorama.jpg")
            for (const row of rows) {
                vm.deselectAll()
                const y = row.item.y - list.contentY + row.item.height / 2
                mouseClick(list, list.width / 2, y)
                compare(vm.selectedFiles, [row.item.fileId], "a click on " + describe(row.item) + " selects it alone")
            }
        }
    }
}
