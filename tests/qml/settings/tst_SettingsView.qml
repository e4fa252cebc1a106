import QtQuick
import QtQuick.Controls
import QtTest
import Tidewisp.Engine
import Tidewisp.Shell
import Tidewisp.Settings
import Tidewisp.Test
import "../support"

// The Settings page in the navigation shell, on a config folder of its own:
// the cards' entrance, the Frequency row, and the language picker relabelling
// and mirroring the window at once.
Item {
    id: host
    width: 1000
    height: 900

    Component {
        id: shellComponent
        ContentView {
            width: 1000
            height: 900
        }
    }

    Component {
        id: pageComponent
        SettingsView {
            width: 760
            height: 900
        }
    }

    PageTestCase {
        id: test
        name: "SettingsView"
        when: windowShown

        function init() {
            AppState.currentLanguage = AppState.English
            SettingsTestBench.clear()
            AppState.selectedPage = AppState.Settings
        }

        function cleanup() {
            AppState.currentLanguage = AppState.English
            SettingsTestBench.clear()
        }

        function makePage() {
            const shell = createTemporaryObject(shellComponent, host)
            verify(shell)
            tryVerify(() => shell.currentPage !== null && shell.currentPage.objectName === "SettingsView")
            return shell
        }

        // Picks option `index` of the picker named `name` by clicking it.
        function choose(page, name, index) {
            const picker = find(page, name)
            verify(picker, name)
            mouseClick(picker)
            tryVerify(() => picker.isOpen, hangGuard, name + " open")
            const option = find(picker.Overlay.overlay, "pickerOption_" + index)
            verify(option, "option " + index)
            mouseClick(option)
            tryVerify(() => !picker.isOpen, hangGuard, name + " closed")
        }

        function test_theCardsRiseInByTheirIndex() {
            const names = ["generalSection", "cleaningSection", "safetySection", "dataUsageSection", "aboutSection"]
            const order = []
            const shell = makePage()
            const page = shell.currentPage
            for (const name of names) {
                const section = find(page, name)
                verify(section, name)
                verify(section.shown < 1, name + " starts hidden")
                if (section.shown > 0)
                    order.push(name)
                section.shownChanged.connect(() => {
                    if (order.indexOf(name) < 0)
                        order.push(name)
                })
            }
            compare(names.map(n => find(page, n).index), [0, 1, 2, 3, 5])
            tryVerify(() => names.every(n => find(page, n).shown === 1), hangGuard, "every card in place")
            compare(order, names)
        }

        function test_theFrequencyRowFollowsEnableAutoClean() {
            const page = makePage().currentPage
            const row = find(page, "frequencyRow")
            verify(!row.visible, "no row while auto clean is off")
            click(page, "autoCleanSwitch")
            tryVerify(() => row.visible, hangGuard)
            compare(find(find(page, "frequencyPicker"), "pickerLabel").text, "Weekly")
            choose(page, "frequencyPicker", 2)
            compare(SettingsTestBench.stored("cleanFrequency"), "Monthly")

            click(page, "autoCleanSwitch")
            compare(SettingsTestBench.stored("autoCleanEnabled"), "false")
            tryVerify(() => !row.visible, hangGuard)
            click(page, "autoCleanSwitch")
            tryVerify(() => row.visible, hangGuard)
            compare(find(find(page, "frequencyPicker"), "pickerLabel").text, "Monthly")
        }

        function test_aFailedLoginItemChangeShowsTheSwitchOffAgain() {
            const page = createTemporaryObject(pageComponent, host,
                                               { viewModel: SettingsTestBench.failingLoginViewModel(AppState) })
            verify(page)
            const toggle = find(page, "launchAtLoginSwitch")
            compare(toggle.isOn, false)
            click(page, "launchAtLoginSwitch")
            compare(toggle.isOn, false)
            compare(SettingsTestBench.stored("launchAtLogin"), "false")
            // Another switch of the page keeps what was clicked.
            click(page, "showMenuBarSwitch")
            compare(find(page, "showMenuBarSwitch").isOn, false)
            compare(SettingsTestBench.stored("showMenuBar"), "false")
        }

        function test_theLanguagePickerRelabelsAndMirrorsTheWindowAtOnce() {
            const shell = makePage()
            const page = shell.currentPage
            const title = find(page, "settingsTitle")
            const toggle = find(page, "launchAtLoginSwitch")
            verify(toggle.mapToItem(page, 0, 0).x > page.width / 2, "switch at the trailing (right) end")

            choose(page, "languagePicker", 1)
            // The same event: no frame has passed for the change to arrive.
            compare(AppState.isArabic, true)
            compare(SettingsTestBench.stored("appLanguage"), "ar")
            compare(title.text, "الإعدادات")
            compare(find(page, "generalSection").title, "عام")
            compare(find(page, "dataUsageSection").title, "Data Usage")
            compare(find(find(page, "languagePicker"), "pickerLabel").text, "العربية")
            verify(shell.LayoutMirroring.enabled)
            verify(shell.sidebar.x > shell.pageArea.x, "sidebar on the right")
            // Rows are laid out again at the next polish, before the next frame.
            tryVerify(() => toggle.mapToItem(page, 0, 0).x < page.width / 2, hangGuard, "switch at the trailing (left) end")
            verify(shell.currentPage === page, "the page stays")

            choose(page, "languagePicker", 0)
            compare(SettingsTestBench.stored("appLanguage"), "en")
            compare(title.text, "Settings")
        }
    }
}
