import QtQuick
import QtTest
import Tidewisp.Kit
import Tidewisp.Shell
import Tidewisp.Engine
import Tidewisp.Test

// Page life, page transition, right-to-left layout and the gear button of the
// navigation shell, with pages that own a watched stand-in view model.
Item {
    id: host
    width: 1000
    height: 650

    Component {
        id: probePage
        Item {
            readonly property alias viewModel: probe
            ProbeViewModel { id: probe }
        }
    }

    Component {
        id: shellComponent
        ContentView {
            width: 1000
            height: 650
            pageComponents: [probePage, probePage, probePage, probePage,
                             probePage, probePage, probePage, probePage]
        }
    }

    TestCase {
        id: test
        name: "ContentView"
        when: windowShown

        function init() {
            AppState.currentLanguage = AppState.English
            AppState.selectedPage = AppState.Home
        }

        function makeShell() {
            const shell = createTemporaryObject(shellComponent, host)
            verify(shell)
            tryVerify(() => shell.currentPage !== null)
            return shell
        }

        // Only the current page's frame remains in the page area.
        function settle(shell) {
            tryCompare(shell.pageArea.children, "length", 1, 30000)
        }

        // The page frames in the page area (a frame drawn from a layer has
        // the layer's item beside it).
        function frameCount(shell) {
            let count = 0
            for (let i = 0; i < shell.pageArea.children.length; ++i)
                count += shell.pageArea.children[i].pageId !== undefined ? 1 : 0
            return count
        }

        function test_anotherPageIsBuiltAfreshAndTheOldOneDestroyedWithItsViewModel() {
            const shell = makeShell()
            AppState.selectedPage = AppState.SmartClean
            const first = shell.currentPage
            const firstModel = first.viewModel.serial
            compare(shell.currentPageId, AppState.SmartClean)
            settle(shell)

            AppState.selectedPage = AppState.AppUninstaller
            const apps = shell.currentPage.viewModel.serial
            verify(apps !== firstModel)
            // The Smart Clean page and its view model die once faded out.
            tryVerify(() => !ShellTestBench.isProbeAlive(firstModel), 30000)
            settle(shell)

            AppState.selectedPage = AppState.SmartClean
            verify(shell.currentPage !== first)
            const second = shell.currentPage.viewModel.serial
            verify(second !== firstModel && second !== apps)
            tryVerify(() => !ShellTestBench.isProbeAlive(apps), 30000)
            compare(ShellTestBench.liveProbes(), 1)
            verify(ShellTestBench.isProbeAlive(second))
        }

        function test_theShownPageAndOtherStateChangesKeepThePage() {
            const shell = makeShell()
            AppState.selectedPage = AppState.Settings
            settle(shell)
            const page = shell.currentPage
            const made = ShellTestBench.madeProbes()

            AppState.selectedPage = AppState.Settings          // the same page again
            AppState.currentLanguage = AppState.Arabic          // other published changes
            AppState.refreshSystemInfo()
            AppState.currentLanguage = AppState.English
            waitForRendering(shell) // a page swap would have begun by this frame
            verify(shell.currentPage === page)
            compare(ShellTestBench.madeProbes(), made)
            compare(shell.pageArea.children.length, 1)
            compare(page.opacity, 1)
        }

        function test_switchFadesTheOldPageOutWhileTheNewOneGrowsIn() {
            const shell = makeShell()
            settle(shell)
            const oldFrame = shell.pageArea.currentFrame
            AppState.selectedPage = AppState.DiskAnalyzer
            const newFrame = shell.pageArea.currentFrame
            verify(newFrame !== oldFrame)
            // Mid-way, whenever the frames get there on a loaded machine:
            // both overlap, the new one above, part-faded, part-grown.
            tryVerify(() => newFrame.opacity > 0 && newFrame.opacity < 1, 30000)
            compare(frameCount(shell), 2)
            verify(newFrame.opacity > 0 && newFrame.opacity < 1)
            verify(newFrame.scale > 0.98 && newFrame.scale < 1)
            verify(oldFrame.opacity > 0 && oldFrame.opacity < 1)
            compare(oldFrame.scale, 1)
            verify(newFrame.z > oldFrame.z)
            // The software renderer scales a picture of the page, drawn at
            // full size, and draws the page itself once it has grown.
            compare(newFrame.layer.enabled, newFrame.GraphicsInfo.api === GraphicsInfo.Software)
            settle(shell)
            compare(newFrame.opacity, 1)
            compare(newFrame.scale, 1)
            verify(!newFrame.layer.enabled)
        }

        function test_arabicPutsTheSidebarRightOfThePageAtOnceAndKeepsThePage() {
            const shell = makeShell()
            settle(shell)
            const page = shell.currentPage
            const edge = findChild(shell.sidebar, "sidebarEdge")
            compare(shell.sidebar.mapToItem(shell, 0, 0).x, 0)
            compare(shell.sidebar.width, 230)
            compare(edge.x, 229)

            AppState.currentLanguage = AppState.Arabic
            const sidebarX = shell.sidebar.mapToItem(shell, 0, 0).x
            const pageX = shell.pageArea.mapToItem(shell, 0, 0).x
            compare(sidebarX, 1000 - 230)
            compare(pageX, 0)
            compare(shell.pageArea.width, 1000 - 230)
            compare(edge.x, 0)                       // the hairline faces the page
            // The window controls are the desktop's: still at the left, in
            // the same order. The gear stands at the toolbar's trailing edge:
            // now its left end, just right of the controls.
            const controlX = name => findChild(shell.titleBar, name).mapToItem(shell, 0, 0).x
            compare(controlX("closeButton"), 14)
            verify(controlX("minimizeButton") > controlX("closeButton"))
            verify(controlX("maximizeButton") > controlX("minimizeButton"))
            const controls = findChild(shell.titleBar, "windowControls")
            const controlsRight = controls.mapToItem(shell, controls.width, 0).x
            const gear = findChild(shell.titleBar, "settingsButton")
            compare(gear.mapToItem(shell, 0, 0).x, controlsRight + 12)
            verify(gear.mapToItem(shell, gear.width, 0).x < findChild(shell.titleBar, "windowTitle").mapToItem(shell, 0, 0).x)
            const row = findChild(shell.sidebar, "sidebarRow0")
            compare(row.title, "الرئيسية")

            AppState.currentLanguage = AppState.English
            compare(shell.sidebar.mapToItem(shell, 0, 0).x, 0)
            compare(controlX("closeButton"), 14)
            verify(controlX("minimizeButton") > controlX("closeButton"))
            compare(gear.mapToItem(shell, gear.width, 0).x, 1000 - 12)
            compare(row.title, "Home")
            verify(shell.currentPage === page)
        }

        function test_gearButtonOpensSettingsAndLeavesAnOpenSettingsPageAlone() {
            const shell = makeShell()
            const gear = findChild(shell.titleBar, "settingsButton")
            compare(gear.Accessible.name, "Settings")
            compare(gear.Accessible.description, "Open settings")
            compare(findChild(shell.titleBar, "windowTitle").text, "Tidewisp")

            // The gear sets the page inside the shared spring's transaction.
            let curveOfChange = "none"
            const seeChange = () => curveOfChange = Animations.transaction
            AppState.selectedPageChanged.connect(seeChange)
            mouseClick(gear)
            AppState.selectedPageChanged.disconnect(seeChange)
            compare(AppState.selectedPage, AppState.Settings)
            verify(curveOfChange === TidewispTheme.animationSpring, JSON.stringify(curveOfChange))
            compare(Animations.transaction, null)
            settle(shell)
            const page = shell.currentPage
            mouseClick(gear)
            waitForRendering(shell) // a page swap would have begun by this frame
            verify(shell.currentPage === page)
            compare(shell.pageArea.children.length, 1)
        }
    }
}
