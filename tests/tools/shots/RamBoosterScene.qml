import QtQuick
import QtTest
import Tidewisp.Kit
import Tidewisp.RamBooster
import Tidewisp.Engine
import Tidewisp.Test

// A screenshot scene (see ShotCase.qml): the page on the machine's own memory
// and processes (the free-up and the timer are the bench's): idle, freeing,
// freed and a group unfolded, in both languages.
Item {
    id: root
    width: 1000
    height: 1150

    property Item glassBackdrop: backdrop
    GlassBackdrop {
        id: backdrop
        anchors.fill: parent
    }

    LayoutMirroring.enabled: AppState.isArabic
    LayoutMirroring.childrenInherit: true

    Component {
        id: pageComponent
        RamBoosterView {
            width: root.width
            height: root.height
        }
    }

    SignalSpy {
        id: scans
        signalName: "topAppsChanged"
    }

    ShotCase {
        name: "RamBoosterScene"
        subject: root

        function cleanup() {
            RamBoosterTestBench.finishFreeUps(0)
            AppState.currentLanguage = AppState.English
        }

        function firstMultiRow(page) {
            for (let i = 0; i < 12; ++i) {
                const row = findChild(page, "ramAppRow" + i)
                if (row && row.multiProcess)
                    return row
            }
            return null
        }

        function shootAll(language, suffix) {
            AppState.currentLanguage = language
            const vm = RamBoosterTestBench.make(root, false, true)
            const page = createTemporaryObject(pageComponent, root, { viewModel: vm })
            scans.target = vm
            tryVerify(() => findChild(page, "ramAppRow0") !== null, 30000)
            // Two more samples bring the history in.
            vm.refresh()
            vm.refresh()
            shoot("idle-" + suffix)

            mouseClick(findChild(page, "ramFreeUpButton"))
            shoot("freeing-" + suffix)
            scans.clear()
            RamBoosterTestBench.finishFreeUps(812 * 1024 * 1024)
            tryCompare(findChild(page, "ramFreedBanner"), "visible", true, 30000)
            // The free-up's own refresh brings a new list.
            tryVerify(() => scans.count > 0, 30000)
            shoot("freed-" + suffix)

            // The result goes with the monitor's tick, whose scan brings a
            // new list (folding every row): unfold once it has landed.
            scans.clear()
            RamBoosterTestBench.advance(5000)
            tryVerify(() => scans.count > 0, 30000)
            const row = firstMultiRow(page)
            verify(row !== null)
            mouseClick(findChild(row, "ramAppRowButton"))
            tryVerify(() => findChild(row, "ramAppProcesses").opacity > 0.99, 30000)
            shoot("unfolded-" + suffix)
        }

        function test_english() { shootAll(AppState.English, "en") }
        function test_arabic() { shootAll(AppState.Arabic, "ar") }
    }
}
