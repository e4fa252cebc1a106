import QtQuick
import QtTest
import Tidewisp.Kit
import Tidewisp.LargeFiles
import Tidewisp.Engine
import Tidewisp.Test

// The page over the real search (the system's find) in a sandboxed home of
// sparse files: scan, filter by a chip, select, confirm, and the files are in
// that home's Trash while the rest stay where they were.
Item {
    id: root
    width: 1000
    height: 650

    LargeFilesSandbox {
        id: sandbox
    }

    Component {
        id: pageComponent
        LargeFilesView {
            width: root.width
            height: root.height
        }
    }

    TestCase {
        name: "LargeFilesEndToEnd"
        when: windowShown

        function test_scanFilterSelectAndMoveToTheTrash() {
            verify(sandbox.makeFile("Videos/Holiday.mov", 400))
            verify(sandbox.makeFile("Videos/Trailer.mkv", 150))
            verify(sandbox.makeFile("Documents/Scans.pdf", 300))
            verify(sandbox.makeFile("Downloads/Installer.zip", 120))
            verify(sandbox.makeFile("Downloads/small.zip", 20))
            verify(sandbox.makeFile("Documents/.hidden/big.mov", 500))

            const page = createTemporaryObject(pageComponent, root, { viewModel: sandbox.makeViewModel() })
            verify(page)
            mouseClick(findChild(page, "scanButton"))
            tryCompare(page, "pageState", LargeFilesViewModel.Results, 30000)
            // Only where the entrance ends matters here: stepped, not drawn.
            verify(KitTestBench.settleAnimationsUntil(
                       () => page.currentSlot.opacity === 1 && page.currentSlot.rise === 0, 30000) >= 0,
                   "the results came in")
            compare(page.currentSlot.opacity, 1)
            compare(page.currentSlot.rise, 0)
            compare(findChild(page, "largeFilesSubtitle").text, "4 large files found")
            const results = page.currentView

            mouseClick(findChild(results, "chip_Videos"))
            compare(results.list.count, 2)
            mouseClick(findChild(results, "selectAllButton"))
            compare(findChild(results, "selectedSummaryText").text, "2 selected")
            mouseClick(findChild(results, "deleteButton"))
            const confirm = findChild(page, "deleteConfirm")
            compare(findChild(confirm, "alertMessage").text, "2 files (576.7 MB) will be moved to Trash.")
            tryCompare(confirm, "opacity", 1, 30000)
            mouseClick(findChild(confirm, "alertButton_Delete"))

            verify(sandbox.inTrash("Holiday.mov"))
            verify(sandbox.inTrash("Trailer.mkv"))
            verify(!sandbox.exists("Videos/Holiday.mov"))
            verify(!sandbox.exists("Videos/Trailer.mkv"))
            verify(sandbox.exists("Documents/Scans.pdf"))
            verify(sandbox.exists("Downloads/Installer.zip"))
            compare(findChild(page, "largeFilesSubtitle").text, "2 large files found")
            compare(findChild(page, "failureAlert").open, false)
            // The videos chip has gone with its files; the kind stays chosen.
            compare(findChild(results, "chip_Videos").visible, false)
            compare(results.list.count, 0)
            tryCompare(confirm, "visible", false, 30000)
            mouseClick(findChild(results, "chip_All Files"))
            compare(results.list.count, 2)
        }
    }
}
