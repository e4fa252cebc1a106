import QtQuick
import QtQuick.Window
import QtTest
import Tidewisp.Kit
import Tidewisp.Shell
import Tidewisp.Engine

// The frameless main window around the shell.
Item {
    id: host

    Component {
        id: windowComponent
        MainWindow {}
    }

    TestCase {
        name: "MainWindow"
        when: windowShown

        function test_framelessWithItsOwnTitleAndCloseHides() {
            AppState.selectedPage = AppState.Home
            const window = createTemporaryObject(windowComponent, host)
            verify(window)
            verify(window.flags & Qt.FramelessWindowHint)
            verify(window.flags & Qt.Window)
            compare(window.title, "Tidewisp")
            compare(window.width, 1000)
            compare(window.height, 650)
            const shell = window.contentView
            compare(shell.objectName, "contentView")
            compare(shell.currentPage.objectName, "HomeView")
            verify(Qt.colorEqual(window.color, TidewispTheme.windowBackground))

            window.show()
            tryCompare(window, "visible", true)
            const close = findChild(shell.titleBar, "closeButton")
            mouseClick(close)
            tryCompare(window, "visible", false)
        }
    }
}
