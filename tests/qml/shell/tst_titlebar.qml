import QtQuick
import QtQuick.Window
import QtTest
import Tidewisp.Kit
import Tidewisp.Shell
import Tidewisp.Engine

// The title bar's window handling, on a stand-in window that records calls
// (the offscreen platform neither maximises nor moves windows).
Item {
    id: host
    width: 800
    height: 100

    Component {
        id: fakeWindow
        QtObject {
            property int visibility: Window.Windowed
            property bool active: true
            property var calls: []
            function showMaximized() { calls.push("maximize"); visibility = Window.Maximized }
            function showNormal() { calls.push("normal"); visibility = Window.Windowed }
            function showMinimized() { calls.push("minimize") }
            function close() { calls.push("close") }
            function startSystemMove() { calls.push("move"); return true }
        }
    }
    Component {
        id: barComponent
        TitleBar { width: 800 }
    }

    TestCase {
        name: "TitleBar"
        when: windowShown

        function test_doubleClickMaximisesAndRestoresAndTheControlsReachTheWindow() {
            const win = createTemporaryObject(fakeWindow, host)
            const bar = createTemporaryObject(barComponent, host, { window: win })
            waitForRendering(bar)
            compare(bar.height, 44)

            mouseDoubleClickSequence(bar, bar.width / 3, bar.height / 2)
            compare(win.visibility, Window.Maximized)
            verify(bar.maximized)
            compare(findChild(bar, "maximizeButton").kind, "restore")
            mouseDoubleClickSequence(bar, bar.width / 3, bar.height / 2)
            compare(win.visibility, Window.Windowed)

            win.calls = []
            mouseClick(findChild(bar, "minimizeButton"))
            mouseClick(findChild(bar, "maximizeButton"))
            mouseClick(findChild(bar, "closeButton"))
            compare(win.calls, ["minimize", "maximize", "close"])
        }

        function test_dragHandsTheMoveToTheWindowManager() {
            const win = createTemporaryObject(fakeWindow, host)
            const bar = createTemporaryObject(barComponent, host, { window: win })
            waitForRendering(bar)
            mouseDrag(bar, 300, 20, 60, 10)
            verify(win.calls.indexOf("move") >= 0, JSON.stringify(win.calls))
            // A press on the gear is a click, not a move.
            win.calls = []
            let asked = 0
            bar.settingsRequested.connect(() => ++asked)
            mouseClick(findChild(bar, "settingsButton"))
            compare(asked, 1)
            compare(win.calls, [])
        }
    }
}
