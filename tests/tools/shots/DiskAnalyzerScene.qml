import QtQuick
import QtTest
import Tidewisp.Kit
import Tidewisp.DiskAnalyzer
import Tidewisp.Engine
import Tidewisp.Test

// A screenshot scene (see ShotCase.qml): the Disk Analyzer's target selection
// (a volume below and one above 85 % used), its scanning screen, its results
// and a folder opened three levels deep.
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

    Component {
        id: pageComponent
        DiskAnalyzerView {
            width: root.width
            height: root.height
        }
    }

    ShotCase {
        name: "DiskAnalyzerScene"
        subject: root
        readonly property var volumes: [
            { name: "Linux", path: "/", total: 494380000000, available: 249280000000, startup: true },
            { name: "Archive", path: "/media/archive", total: 2000000000000, available: 150000000000, startup: false },
            { name: "Empty card", path: "/mnt/card", total: 0, available: 0, startup: false } ]

        function cleanup() {
            DiskAnalyzerTestBench.releaseWalks()
            AppState.currentLanguage = AppState.English
        }

        function makePage(language, files) {
            AppState.currentLanguage = language
            const vm = DiskAnalyzerTestBench.makeViewModel({ volumes: volumes, files: files === undefined ? 22000 : files,
                folders: [ { name: "Movies", size: 48200000000 }, { name: "Library", size: 21400000000 },
                           { name: "Developer", size: 9800000000 }, { name: "Music", size: 4100000000 } ] })
            const page = createTemporaryObject(pageComponent, root, { viewModel: vm })
            tryVerify(() => findChild(page, "volumeCard2") !== null, 30000)
            tryCompare(findChild(page, "quickScanEntry5"), "shown", 1, 30000)
            tryCompare(findChild(page, "volumeEntry2"), "shown", 1, 30000)
            comeToRest()
            return page
        }

        function targets(language, name) {
            const page = makePage(language)
            mouseMove(findChild(page, "volumeCard1"), 40, 20)
            shoot(name)
        }

        // Scanning at 40 % (22,000 of 50,000 files), or at the walk's 92 %.
        function scanning(language, name, files) {
            const page = makePage(language, files)
            mouseClick(findChild(page, "quickScanCard0"))
            // The dial keeps turning while it scans: the drawn progress is the rest.
            tryCompare(page, "drawnProgress", Math.min(files / 50000 * 0.92, 0.92), 30000)
            shoot(name, null)
            DiskAnalyzerTestBench.releaseWalks()
            tryCompare(page.viewModel, "pageState", DiskAnalyzerStates.Results, 30000)
            page.viewModel.selectPath(page.viewModel.scannedRootPath + "/Library")
            shoot(name.replace("scanning", "results"))
        }

        // Three levels deep (Library > Caches > a browser's cache), with a
        // folder ticked and two entries that have become files.
        readonly property var deepTree: [
            { name: "Movies", size: 48200000000 },
            { name: "Library", size: 21400000000, children: [
                { name: "Caches", size: 9600000000, children: [
                    { name: "com.example.browser", size: 4200000000, children: [
                        { name: "Cache", size: 3100000000, children: [ { name: "Cache_Data", size: 3000000000 } ] },
                        { name: "Code Cache", size: 610000000 },
                        { name: "backup.tar.gz", size: 260000000, file: true },
                        { name: "GPUCache", size: 140000000 },
                        { name: "Photo.JPG", size: 52000000, file: true },
                        { name: "Service Worker", size: 9000000 } ] },
                    { name: "node-gyp", size: 2100000000 },
                    { name: "pip", size: 1400000000 } ] },
                { name: "Application Support", size: 7200000000 },
                { name: "Logs", size: 2100000000 } ] },
            { name: "Developer", size: 9800000000 },
            { name: "Music", size: 4100000000 } ]

        function deep(language, name) {
            AppState.currentLanguage = language
            const vm = DiskAnalyzerTestBench.makeViewModel({ volumes: [], files: 22000, folders: deepTree })
            const page = createTemporaryObject(pageComponent, root, { viewModel: vm })
            vm.scanTarget("/home/user", "Home")
            DiskAnalyzerTestBench.releaseWalks()
            tryCompare(vm, "pageState", DiskAnalyzerStates.Results, 30000)
            verify(vm.navigateInto("/home/user/Library"))
            verify(vm.navigateInto("/home/user/Library/Caches"))
            verify(vm.navigateInto("/home/user/Library/Caches/com.example.browser"))
            vm.selectPath("/home/user/Library/Caches/com.example.browser/Code Cache")
            // The results screen has risen into place, then the crumbs and rows settle.
            const slot = findChild(page, "diskAnalyzerResultsView").parent.parent
            tryVerify(() => slot.rise === 0 && slot.opacity === 1, 30000)
            // The rows fade in through the list's add transition.
            const rows = findChild(page, "diskAnalyzerResultsList").contentItem.children
            tryVerify(() => Array.from(rows).every(row => !row.visible || row.opacity === 1), 30000)
            shoot(name)
        }

        function test_deepEnglish() { deep(AppState.English, "diskanalyzer-deep-en") }
        function test_deepArabic() { deep(AppState.Arabic, "diskanalyzer-deep-ar") }

        function test_targetsEnglish() { targets(AppState.English, "diskanalyzer-targets-en") }
        function test_targetsArabic() { targets(AppState.Arabic, "diskanalyzer-targets-ar") }
        function test_scanningEnglish() { scanning(AppState.English, "diskanalyzer-scanning-en", 22000) }
        function test_scanningArabic() { scanning(AppState.Arabic, "diskanalyzer-scanning-ar", 22000) }
        function test_scanningLateEnglish() { scanning(AppState.English, "diskanalyzer-scanning92-en", 60000) }
    }
}
