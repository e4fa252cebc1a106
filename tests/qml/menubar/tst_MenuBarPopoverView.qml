import QtQuick
import QtQuick.Window
import QtTest
import Tidewisp.Engine
import Tidewisp.Kit
import Tidewisp.MenuBar
import Tidewisp.Test
import "../support"

// The tray panel on a fake machine whose half second moves only when the
// test advances it: Free RAM's way to the main window and its delayed
// free-up, and the top apps' names shown as they are.
Item {
    id: root
    width: 400
    height: 300

    // A main window, hidden as the app is while it lives in the tray.
    Component {
        id: mainWindowComponent
        Window {
            flags: Qt.Window
            width: 300
            height: 200
            visible: false
        }
    }

    // The panel in a tool window of its own, to show and hide.
    Component {
        id: panelComponent
        Window {
            id: panelWindow
            property alias view: panelView
            property MenuBarViewModel model: null
            flags: Qt.Tool | Qt.FramelessWindowHint
            width: 350
            height: Math.max(100, panelView.implicitHeight)
            visible: false
            MenuBarPopoverView {
                id: panelView
                anchors.fill: parent
                viewModel: panelWindow.model
            }
        }
    }

    TextMetrics {
        id: literal
        font: Fonts.latin(9)
        text: "<b>x</b>"
    }

    PageTestCase {
        id: testCase
        name: "MenuBarPopoverView"
        when: windowShown

        function openPanel(apps) {
            const model = MenuBarTestBench.make(root, apps)
            const panel = createTemporaryObject(panelComponent, root, { model: model })
            verify(panel !== null)
            panel.show()
            tryVerify(() => model.onScreen && model.ramViewModel !== null, hangGuard, "the panel came on screen")
            return panel
        }

        function test_freeRamWithTheMainWindowHiddenFreesOnceHalfASecondLaterEvenAfterThePanelClosed() {
            const main = createTemporaryObject(mainWindowComponent, root)
            const panel = openPanel(["Browser"])
            const model = panel.model
            AppState.selectedPage = AppState.Home
            const before = MenuBarTestBench.freeUpCalls

            click(panel.view, "freeRamButton")
            compare(AppState.selectedPage, AppState.RamBooster)
            verify(main.visible, "the main window is shown")

            MenuBarTestBench.advance(100)
            panel.hide()
            tryVerify(() => !model.onScreen, hangGuard, "the panel left the screen")
            MenuBarTestBench.advance(399)
            compare(MenuBarTestBench.freeUpCalls, before)
            verify(!model.ramViewModel.isFreeing)

            MenuBarTestBench.advance(1)
            verify(model.ramViewModel.isFreeing, "the panel's own view model frees")
            tryVerify(() => { MenuBarTestBench.poll(); return MenuBarTestBench.freeUpCalls === before + 1 },
                      hangGuard, "one free-up")
            tryVerify(() => !model.ramViewModel.isFreeing, hangGuard, "the free-up ended")
            MenuBarTestBench.advance(10000)
            compare(MenuBarTestBench.freeUpCalls, before + 1)
        }

        // The glass style's own insets (16 at the sides, 10 above and
        // below) around each label; Free RAM's and Clean's labels carry 6
        // more at the sides, "Open Tidewisp" none.
        function test_labelButtonsKeepTheStyleInsets_data() {
            return [
                { tag: "Free RAM", name: "freeRamButton", inset: 6 },
                { tag: "Clean", name: "cleanButton", inset: 6 },
                { tag: "Open Tidewisp", name: "openButton", inset: 0 },
            ]
        }
        function test_labelButtonsKeepTheStyleInsets(data) {
            const panel = openPanel([])
            const button = find(panel.view, data.name)
            verify(button !== null)
            compare([button.leftPadding, button.rightPadding, button.topPadding, button.bottomPadding],
                    [16, 16, 10, 10])
            const label = button.contentItem.children[0]
            compare(button.implicitWidth, label.implicitWidth + 2 * data.inset + 32)
        }

        function test_topAppsShowTheirNamesAsPlainTextAndOnlyTheFirstThree_data() {
            return [
                { tag: "markup in a name", apps: ["<b>x</b>"], rows: 1 },
                { tag: "five apps", apps: ["<b>x</b>", "b", "c", "d", "e"], rows: 3 },
            ]
        }
        function test_topAppsShowTheirNamesAsPlainTextAndOnlyTheFirstThree(data) {
            const panel = openPanel(data.apps)
            const list = find(panel.view, "topApps")
            verify(list !== null)
            // The rows are placed at the window's next polish, which a frame
            // runs on the display's own timer: the height below is read once
            // it has placed them.
            tryVerify(() => list.visible && panel.model.topApps.length === data.rows && !isPolishScheduled(list),
                      hangGuard, "the apps arrived and were laid out")
            const name = find(list, "appName")
            compare(name.text, "<b>x</b>")
            compare(name.textFormat, Text.PlainText)
            // Drawn as its eight characters, not as a bold "x".
            fuzzyCompare(name.contentWidth, literal.advanceWidth, 1)
            compare(find(list, "appMemory").text, "1.5G")

            // The refresh button reads them again; with none the list and
            // its room go.
            const height = panel.view.implicitHeight
            MenuBarTestBench.setApps([])
            click(panel.view, "refreshButton")
            tryVerify(() => !list.visible, hangGuard, "the list went")
            // The columns lay out again at the next polish.
            tryVerify(() => panel.view.implicitHeight < height, hangGuard, "the panel got shorter")
        }
    }
}
