import QtQuick
import QtTest
import Tidewisp.Kit
import Tidewisp.Shell
import Tidewisp.Engine
import Tidewisp.Test

// The sidebar's rows, its storage card and the app icon view.
Item {
    id: host
    width: 400
    height: 700

    Component {
        id: sidebarComponent
        SidebarView { width: 230; height: 650 }
    }
    Component {
        id: storageComponent
        StorageBarView { width: 198 }
    }
    Component {
        id: iconComponent
        AppIconView { size: 80 }
    }

    TestCase {
        name: "Sidebar"
        when: windowShown

        function init() {
            AppState.currentLanguage = AppState.English
            AppState.selectedPage = AppState.Home
            ShellTestBench.useIconBundles([])
        }

        // Texts keep 8-bit colours: compare as the colour names show them.
        function sameColor(a, b) {
            return String(a) === String(b)
        }

        function makeSidebar() {
            const sidebar = createTemporaryObject(sidebarComponent, host)
            verify(sidebar)
            waitForRendering(sidebar) // the rows are laid out on polish
            return sidebar
        }

        function rowOf(sidebar, i) {
            const row = findChild(sidebar, "sidebarRow" + i)
            verify(row, "row " + i)
            return row
        }

        function test_rowsTitleAndSelectTheirPages() {
            const sidebar = makeSidebar()
            const english = ["Home", "Smart Clean", "Large Files", "Disk Analyzer",
                             "Free Up RAM", "Apps", "Monitor", "Settings"]
            const arabic = ["الرئيسية", "تنظيف ذكي", "الملفات الكبيرة", "محلل القرص",
                            "تحرير الذاكرة", "التطبيقات", "المراقب", "الإعدادات"]
            for (let i = 0; i < 8; ++i) {
                compare(rowOf(sidebar, i).title, english[i])
                compare(rowOf(sidebar, i).Accessible.name, english[i])
            }
            verify(rowOf(sidebar, 0).isSelected)
            verify(rowOf(sidebar, 0).Accessible.selected)
            verify(!rowOf(sidebar, 1).Accessible.selected)

            // The click sets the page inside the shared spring's transaction.
            let curveOfChange = "none"
            const seeChange = () => curveOfChange = Animations.transaction
            AppState.selectedPageChanged.connect(seeChange)
            mouseClick(rowOf(sidebar, 5))
            AppState.selectedPageChanged.disconnect(seeChange)
            compare(AppState.selectedPage, AppState.AppUninstaller)
            verify(curveOfChange === TidewispTheme.animationSpring, JSON.stringify(curveOfChange))
            compare(Animations.transaction, null)
            verify(rowOf(sidebar, 5).isSelected)
            verify(!rowOf(sidebar, 0).isSelected)
            // Rows stand top to bottom in page order.
            verify(rowOf(sidebar, 4).mapToItem(sidebar, 0, 0).y < rowOf(sidebar, 5).mapToItem(sidebar, 0, 0).y)

            AppState.currentLanguage = AppState.Arabic
            for (let j = 0; j < 8; ++j)
                compare(rowOf(sidebar, j).title, arabic[j])
        }

        function test_hoverLightensAndGrowsOnlyAnUnselectedRow() {
            const sidebar = makeSidebar()
            const selected = rowOf(sidebar, 0)
            const other = rowOf(sidebar, 2)
            mouseMove(other, other.width / 2, other.height / 2)
            tryCompare(other, "isHovered", true)
            tryCompare(findChild(other, "rowBody"), "scale", 1.01, 30000)
            mouseMove(selected, selected.width / 2, selected.height / 2)
            tryCompare(other, "isHovered", false)
            verify(selected.isHovered)
            tryCompare(findChild(other, "rowBody"), "scale", 1, 30000)
            compare(findChild(selected, "rowBody").scale, 1)
        }

        function test_storageCardTextsAndColourRule() {
            const card = createTemporaryObject(storageComponent, host)
            const usage = findChild(card, "storageUsageText")
            const percent = findChild(card, "storagePercentText")
            const fill = findChild(card, "storageFill")
            const cases = [
                { used: 0, capacity: 0, usage: "0 GB / 0 GB", percent: "0%", danger: false, fraction: 0 },
                { used: 250e9, capacity: 500e9, usage: "250 GB / 500 GB", percent: "50%", danger: false, fraction: 0.5 },
                { used: 430e9, capacity: 500e9, usage: "430 GB / 500 GB", percent: "86%", danger: true, fraction: 0.86 },
                { used: 425e9, capacity: 500e9, usage: "425 GB / 500 GB", percent: "85%", danger: false, fraction: 0.85 },
                { used: 2.5e9, capacity: 500e9, usage: "2 GB / 500 GB", percent: "0%", danger: false, fraction: 0.005 },
                // A share thinner than a pixel draws nothing, without painter warnings.
                { used: 1e9, capacity: 500e9, usage: "1 GB / 500 GB", percent: "0%", danger: false, fraction: 0.002 },
            ]
            failOnWarning(/QPainter/)
            for (const c of cases) {
                card.model.used = c.used
                card.model.capacity = c.capacity
                compare(usage.text, c.usage)
                compare(percent.text, c.percent)
                compare(sameColor(percent.color, TidewispTheme.danger), c.danger, c.usage)
                compare(sameColor(percent.color, TidewispTheme.textSecondary), !c.danger, c.usage)
                verify(Qt.colorEqual(fill.gradient.stops[0].color, c.danger ? TidewispTheme.warning : TidewispTheme.accent), c.usage)
                tryVerify(() => Math.abs(fill.width - fill.parent.width * c.fraction) < 0.001, 30000, c.usage)
                if (KitTestBench.frameDue(card))
                    waitForRendering(card)
            }
        }

        function test_appIconFromTheBundlesElseTheSparkleSymbol() {
            ShellTestBench.useIconBundles(["appicon-invalid"])
            let icon = createTemporaryObject(iconComponent, host)
            verify(icon.showsImage)
            verify(icon.iconUrl.toString().endsWith("/appicon-invalid/Tidewisp.app/Contents/Resources/wisp_icon.png"))
            compare(icon.width, 80)
            verify(!findChild(icon, "fallbackSymbol").visible)

            ShellTestBench.useIconBundles(["nothing-valid"])
            icon = createTemporaryObject(iconComponent, host)
            verify(!icon.showsImage)
            const symbol = findChild(icon, "fallbackSymbol")
            verify(symbol.visible)
            compare(symbol.name, "sparkle")
            compare(symbol.size, 56)
            verify(Qt.colorEqual(symbol.color, TidewispTheme.accent))
        }
    }
}
