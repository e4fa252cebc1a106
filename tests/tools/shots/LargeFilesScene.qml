import QtQuick
import QtQuick.Controls
import QtTest
import Tidewisp.Kit
import Tidewisp.LargeFiles
import Tidewisp.Engine
import Tidewisp.Test

// A screenshot scene (see ShotCase.qml): the idle, scanning and results
// screens, a row's folder-button tip and the delete confirmation, in both
// languages.
Item {
    id: root
    width: 1000
    height: 650

    property Item glassBackdrop: backdrop
    GlassBackdrop {
        id: backdrop
        anchors.fill: parent
    }

    LayoutMirroring.enabled: AppState.isArabic
    LayoutMirroring.childrenInherit: true

    LargeFilesSandbox {
        id: sandbox
    }

    Component {
        id: pageComponent
        LargeFilesView {
            width: root.width
            height: root.height
            viewModel: FakeLargeFilesViewModel {}
        }
    }

    ShotCase {
        name: "LargeFilesScene"
        subject: root

        function cleanup() {
            AppState.currentLanguage = AppState.English
        }

        function settle(page) {
            tryCompare(page.currentSlot, "opacity", 1, 30000)
            tryCompare(page.currentSlot, "rise", 0, 30000)
        }

        // Five chips clicked 0.1 s apart, as a quick hand does (Videos, All
        // Files, Audio, All Files, Images), then the list left to come to
        // rest. The gaps are animation time, every step drawn.
        function quickChips(page) {
            const list = page.currentView.list
            const drawStep = () => {
                KitTestBench.advanceAnimations(16)
                if (KitTestBench.frameDue(list))
                    waitForRendering(list)
            }
            KitTestBench.takeAnimationClock()
            try {
                for (const title of ["Videos", "All Files", "Audio", "All Files", "Images"]) {
                    mouseClick(findChild(page.currentView, "chip_" + title))
                    for (let t = 0; t < 100; t += 16)
                        drawStep()
                }
                for (let t = 0; t < 1000; t += 16)
                    drawStep()
            } finally {
                KitTestBench.releaseAnimationClock()
            }
        }

        function runTo(language, stage) {
            AppState.currentLanguage = language
            const page = createTemporaryObject(pageComponent, root)
            const vm = page.viewModel
            vm.addFile("/home/user/Movies/Holiday in Lisbon 2024.mov", 7340000000, 12)
            vm.addFile("/home/user/Downloads/ubuntu-24.04-desktop-amd64.iso", 6114000000, 40)
            vm.addFile("/home/user/Movies/Screen Recording 2025-11-02.mp4", 2480000000, 5)
            vm.addFile("/home/user/Documents/Projects/Annual Report Scans.pdf", 1240000000, 60)
            vm.addFile("/home/user/Music/Concert Live Set.flac", 912000000, 90)
            vm.addFile("/home/user/Pictures/Panorama Alps.tiff", 640000000, 120)
            vm.addFile("/home/user/Downloads/photos-backup.zip", 530000000, 15)
            vm.addFile("/home/user/Documents/VM/disk-image.vdi", 420000000, 200)
            vm.addFile("/home/user/Movies/webinar.webm", 188000000, 33)
            waitForRendering(page)
            if (stage === "idle") {
                tryCompare(findChild(page, "idleEmblem"), "scale", 1, 30000)
                return page
            }
            mouseClick(findChild(page, "scanButton"))
            tryCompare(page, "pageState", LargeFilesViewModel.Scanning)
            if (stage === "scanning") {
                tryCompare(findChild(page.currentView, "scanPathText"), "text", "/home/user/Movies/Holiday 2024.mov")
                settle(page)
                return page
            }
            vm.finishScan()
            tryCompare(page, "pageState", LargeFilesViewModel.Results)
            settle(page)
            const list = page.currentView.list
            if (stage === "quickChips") {
                quickChips(page)
                return page
            }
            for (const row of [0, 1, 3])
                mouseClick(list.itemAtIndex(row), 300, 20)
            mouseMove(list.itemAtIndex(2), 400, 20)
            if (stage === "results")
                return page
            if (stage === "tip") {
                const button = findChild(list.itemAtIndex(2), "revealButton")
                mouseMove(button, button.width / 2, button.height / 2)
                tryVerify(() => Array.from(root.Overlay.overlay.children).some(c => c.visible && c.width > 0), 30000,
                          "the tip shows")
                return page
            }
            mouseClick(findChild(page.currentView, "deleteButton"))
            tryCompare(findChild(page, "deleteConfirm"), "opacity", 1, 30000)
            return page
        }

        function test_idle() { runTo(AppState.English, "idle"); shoot("largefiles-idle-en") }
        function test_idleArabic() { runTo(AppState.Arabic, "idle"); shoot("largefiles-idle-ar") }
        function test_scanning() { runTo(AppState.English, "scanning"); shoot("largefiles-scanning-en") }
        function test_scanningArabic() { runTo(AppState.Arabic, "scanning"); shoot("largefiles-scanning-ar") }
        function test_results() { runTo(AppState.English, "results"); shoot("largefiles-results-en") }
        function test_resultsArabic() { runTo(AppState.Arabic, "results"); shoot("largefiles-results-ar") }
        function test_quickChips() { runTo(AppState.English, "quickChips"); shoot("largefiles-quickchips-en") }
        function test_quickChipsArabic() { runTo(AppState.Arabic, "quickChips"); shoot("largefiles-quickchips-ar") }
        function test_tip() { runTo(AppState.English, "tip"); shoot("largefiles-tip-en") }
        function test_tipArabic() { runTo(AppState.Arabic, "tip"); shoot("largefiles-tip-ar") }
        function test_confirm() { runTo(AppState.English, "confirm"); shoot("largefiles-confirm-en") }
        function test_confirmArabic() { runTo(AppState.Arabic, "confirm"); shoot("largefiles-confirm-ar") }
    }
}
