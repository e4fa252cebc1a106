import QtQuick
import QtQuick.Window
import QtTest
import Tidewisp.Kit
import Tidewisp.RamBooster
import Tidewisp.Engine
import Tidewisp.Test

// The Free Up RAM page on a fake memory service whose time moves only when
// the test advances it.
Item {
    id: root
    width: 1000
    height: 1100

    Component {
        id: pageComponent
        RamBoosterView {
            width: root.width
            height: root.height
        }
    }

    // The page laid out right to left, as in Arabic.
    Component {
        id: mirroredComponent
        Item {
            id: mirroredHolder
            property alias page: mirroredPage
            property RamBoosterViewModel model: null
            width: root.width
            height: root.height
            LayoutMirroring.enabled: true
            LayoutMirroring.childrenInherit: true
            RamBoosterView {
                id: mirroredPage
                anchors.fill: parent
                viewModel: mirroredHolder.model
            }
        }
    }

    // The page in a window of its own, to hide and show.
    Component {
        id: windowComponent
        Window {
            id: pageWindow
            property alias page: windowPage
            property RamBoosterViewModel model: null
            width: 900
            height: 700
            visible: true
            RamBoosterView {
                id: windowPage
                anchors.fill: parent
                viewModel: pageWindow.model
            }
        }
    }

    TestCase {
        id: testCase
        name: "RamBoosterView"
        when: windowShown

        function makePage(noApps) {
            const vm = RamBoosterTestBench.make(root, noApps === true)
            const page = createTemporaryObject(pageComponent, root, { viewModel: vm })
            verify(page !== null)
            waitForRendering(page)
            return page
        }

        function cleanup() {
            RamBoosterTestBench.finishFreeUps(0)
        }

        function test_switchPausesAndFollowsTheViewModel() {
            const page = makePage()
            const vm = page.viewModel
            const toggle = findChild(page, "ramLiveSwitch")
            const word = findChild(page, "ramStatusWord")
            compare(word.text, "Live")
            verify(toggle.isOn)
            // The small switch, not the kit's default size.
            compare(toggle.width, 28)
            compare(toggle.height, 16)

            mouseClick(toggle)
            compare(vm.isMonitoring, false)
            compare(word.text, "Paused")
            compare(toggle.isOn, false)
            const samples = vm.pressureHistory.length
            RamBoosterTestBench.advance(60000)
            compare(vm.pressureHistory.length, samples) // no timed samples while paused

            // The switch follows the view model again after the user's flip.
            vm.toggleMonitoring()
            compare(toggle.isOn, true)
            compare(word.text, "Live")
            mouseClick(toggle)
            compare(vm.isMonitoring, false)
            vm.startMonitoring()
            compare(toggle.isOn, true)
        }

        function test_pickerAppearsAtTheThirdSampleAndSetsTheCadence() {
            const page = makePage()
            const vm = page.viewModel
            const chart = findChild(page, "ramPressureChart")
            compare(vm.pressureHistory.length, 1)
            compare(chart.visible, false)
            RamBoosterTestBench.advance(5000)
            compare(vm.pressureHistory.length, 2)
            compare(chart.visible, false)
            RamBoosterTestBench.advance(5000)
            compare(vm.pressureHistory.length, 3)
            compare(chart.visible, true)
            compare(chart.height, 35)
            // The chart's line reaches across the box the view gave.
            tryVerify(() => vm.chartLine.length === 3)
            compare(vm.chartLine[2].x, vm.chartSize.width)

            const thirty = findChild(page, "ramIntervalSegment2")
            waitForRendering(thirty)
            mouseClick(thirty)
            compare(vm.monitorInterval, 30)
            compare(vm.intervalSegment, 2)
            RamBoosterTestBench.advance(29999)
            compare(vm.pressureHistory.length, 3)
            RamBoosterTestBench.advance(1)
            compare(vm.pressureHistory.length, 4)
        }

        function test_freeUpOnceThenResultForFiveSeconds() {
            const page = makePage()
            const vm = page.viewModel
            const button = findChild(page, "ramFreeUpButton")
            const banner = findChild(page, "ramFreedBanner")
            const subtitle = findChild(page, "ramHeaderSubtitle")
            const calls = RamBoosterTestBench.freeUpCalls
            compare(subtitle.text, "16 GB Total \u2022 75% In Use")

            mouseClick(button)
            mouseClick(button)
            compare(vm.isFreeing, true)
            compare(button.enabled, false)
            compare(button.text, "Freeing...")
            compare(subtitle.text, "Freeing memory...")
            tryVerify(() => { RamBoosterTestBench.poll(); return RamBoosterTestBench.freeUpCalls === calls + 1 }, 30000)

            RamBoosterTestBench.finishFreeUps(512 * 1024 * 1024)
            tryCompare(banner, "visible", true, 30000)
            compare(findChild(page, "ramFreedText").text, "+512 MB freed")
            compare(subtitle.text, "Freed 512 MB!")
            compare(button.enabled, true)
            compare(button.text, "Free Up RAM")
            RamBoosterTestBench.poll()
            compare(RamBoosterTestBench.freeUpCalls, calls + 1) // the second press started nothing

            RamBoosterTestBench.advance(4999)
            compare(banner.visible, true)
            RamBoosterTestBench.advance(1)
            compare(banner.visible, false)
            compare(subtitle.text, "16 GB Total \u2022 75% In Use")
        }

        function test_rowsUnfoldOneAtATime() {
            const page = makePage()
            tryVerify(() => findChild(page, "ramAppRow2") !== null, 30000)
            compare(findChild(page, "ramAppsCount").text, "3 apps")
            compare(findChild(page, "ramAppsLoading").visible, false)
            const rows = [findChild(page, "ramAppRow0"), findChild(page, "ramAppRow1"), findChild(page, "ramAppRow2")]
            const boxes = rows.map(row => findChild(row, "ramAppProcesses"))
            const buttons = rows.map(row => findChild(row, "ramAppRowButton"))
            waitForRendering(page)

            mouseClick(buttons[0])
            tryVerify(() => boxes[0].height > 0, 30000)
            // Three processes slide in below the first row, with the spring.
            tryVerify(() => Math.abs(boxes[0].height - 3 * 32) < 1 && boxes[0].opacity > 0.99, 30000)

            mouseClick(buttons[1])
            compare(rows[0].expanded, false)
            compare(rows[1].expanded, true)
            tryVerify(() => !boxes[0].visible, 30000)
            tryVerify(() => boxes[1].height > 60, 30000)

            // One process: a tap changes nothing.
            mouseClick(buttons[2])
            compare(rows[1].expanded, true)
            compare(rows[2].expanded, false)
            compare(boxes[2].visible, false)

            mouseClick(buttons[1])
            compare(rows[1].expanded, false)
            tryVerify(() => !boxes[1].visible, 30000)
        }

        function test_rightToLeftRowsPointAndFillTowardTheTrailingEnd() {
            const holder = createTemporaryObject(mirroredComponent, root, { model: RamBoosterTestBench.make(root) })
            verify(holder !== null)
            tryVerify(() => findChild(holder.page, "ramAppRow1") !== null, 30000)
            // The second group: two processes, about a fifth of the largest.
            const row = findChild(holder.page, "ramAppRow1")
            verify(row.multiProcess)
            const chevron = findChild(row, "ramAppChevron")
            compare(chevron.rotation, 180) // folded: toward the trailing (left) side
            const fill = findChild(row, "ramAppBarFill")
            verify(fill.width > 10 && fill.width < 30)
            compare(fill.x, 0) // hugging the trailing (left) end of its track
            verify(fill.mirrored) // its gradient starts at the leading (right) end
            mouseClick(findChild(row, "ramAppRowButton"))
            tryVerify(() => Math.abs(chevron.rotation - 90) < 0.5, 30000) // unfolded: down
        }

        function test_hiddenWindowStopsSamplingAndReturnKeepsAPause() {
            const vm = RamBoosterTestBench.make(root)
            const window = createTemporaryObject(windowComponent, root, { model: vm })
            verify(window !== null)
            tryCompare(window.page, "onScreen", true, 30000)
            verify(vm.isMonitoring)

            window.hide()
            tryCompare(vm, "onScreen", false, 30000)
            compare(vm.isMonitoring, false)
            const samples = vm.pressureHistory.length
            RamBoosterTestBench.advance(60000)
            compare(vm.pressureHistory.length, samples)
            window.show()
            tryCompare(vm, "onScreen", true, 30000)
            compare(vm.isMonitoring, true)

            // A pause the user chose stays after the window comes back.
            mouseClick(findChild(window.page, "ramLiveSwitch"))
            compare(vm.isMonitoring, false)
            window.hide()
            tryCompare(vm, "onScreen", false, 30000)
            window.show()
            tryCompare(vm, "onScreen", true, 30000)
            compare(vm.isMonitoring, false)
        }

        function test_loadingUntilAppsArrive() {
            const page = makePage(true)
            compare(findChild(page, "ramAppsCount").text, "0 apps")
            verify(findChild(page, "ramAppsLoading").visible)
            compare(findChild(page, "ramAppRow0"), null)
        }

        function test_ringArcsAndBadge() {
            const page = makePage()
            // 7, 3 and 1 of 16 GB, one after the other from 12 o'clock.
            const arcs = [0, 1, 2].map(i => findChild(page, "ramArc" + i))
            compare(arcs[0].rotation, 0)
            compare(arcs[0].progress, 7 / 16)
            compare(arcs[1].rotation, 7 / 16 * 360)
            compare(arcs[1].progress, 3 / 16)
            compare(arcs[2].rotation, 10 / 16 * 360)
            compare(arcs[2].progress, 1 / 16)
            // The turning hairline follows the page's clock by its gradient.
            const hairline = findChild(page, "ramHairline")
            compare(hairline.turn, page.ringRotation)
            compare(hairline.lineWidth, 1)
            compare(findChild(page, "ramPercentText").text, "75%")
            const badge = findChild(page, "ramPressureBadge")
            compare(badge.text, "Moderate")
        }
    }
}
