import QtQuick
import QtTest
import Tidewisp.Kit
import Tidewisp.Apps
import Tidewisp.Engine
import Tidewisp.Test

// A screenshot scene (see ShotCase.qml): the Apps page loading, its list, a
// selection, an opened tile, a removal and its alert, in both languages.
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
        AppUninstallerView {
            width: root.width
            height: root.height
        }
    }

    readonly property var fixtureApps: [
        // Every kind (type) and every rating (safety) of a leftover.
        // Real icon files in fixture bundles (one that does not decode: the symbol).
        { name: "Xcode", size: 12400000000, bundle: "Sea Glass.app", files: [
            { name: "com.apple.dt.Xcode", size: 2100000000, type: 0, safety: 0 },
            { name: "Xcode Support", size: 860000000, type: 2, safety: 1 },
            { name: "com.apple.dt.Xcode.container", size: 340000000, type: 5, safety: 1 },
            { name: "group.com.apple.dt.Xcode", size: 52000000, type: 8, safety: 2 },
            { name: "XcodeSourceEditorExtensionWithAVeryLongBundleNameThatNeedsShortening.plugin/Contents/Resources", size: 9000000, type: 6, safety: 1 },
            { name: "Xcode.log", size: 4000000, type: 3, safety: 0 },
            { name: "Xcode.savedState", size: 2000000, type: 4, safety: 0 },
            { name: "com.apple.dt.Xcode.plist", size: 120000, type: 1, safety: 1 },
            { name: "com.apple.dt.Xcode.agent.plist", size: 4000, type: 7, safety: 1 } ] },
        { name: "Photo Studio Pro", size: 2800000000 },
        { name: "Slack", size: 540000000, bundle: "Ember.app", files: [ { name: "com.tinyspeck.slackmacgap", size: 310000000 } ] },
        { name: "Calendar Sync <b>beta</b>", size: 86000000 },
        { name: "Notes", size: 42000000, bundle: "Cracked.app" },
        { name: "iTerm", size: 98000000 },
        { name: "Zoom", size: 310000000 },
        { name: "Maps", size: 12500000 }
    ]

    ShotCase {
        name: "AppsScene"
        subject: root
        prefix: "apps-"

        function cleanup() {
            AppsTestBench.holdReading(false)
            AppState.currentLanguage = AppState.English
        }

        function makePage(language, failing) {
            AppState.currentLanguage = language
            const viewModel = AppsTestBench.makeViewModel(root.fixtureApps, failing)
            const page = createTemporaryObject(pageComponent, root, { viewModel: viewModel })
            tryCompare(page.appsList, "count", root.fixtureApps.length, 30000)
            return page
        }

        function rowId(page, name) {
            for (const app of page.viewModel.apps) {
                if (app.name === name)
                    return app.idString
            }
            return ""
        }

        function select(page) {
            page.pageModel.toggleApp(rowId(page, "Photo Studio Pro"))
            page.pageModel.toggleApp(rowId(page, "Zoom"))
            page.pageModel.toggleExpanded(rowId(page, "Xcode"))
            tryCompare(page.pageModel, "selectedFileCount", 3, 30000)
        }

        // Scrolls the list so that a tile's name lies across the middle of
        // the selection bar: the first tile that the list's bounds let go
        // there.
        function nameUnderTheBar(page) {
            const list = page.appsList
            const bar = page.selectionBar
            tryCompare(bar, "reveal", 1, 30000)
            comeToRest()
            const barMiddle = bar.mapToItem(page, 0, (bar.height - 16) / 2).y
            for (let i = 0; i < list.count; ++i) {
                list.positionViewAtIndex(i, ListView.End)
                list.forceLayout()
                const text = findChild(list.itemAtIndex(i), "appName")
                const wanted = list.contentY + text.mapToItem(page, 0, text.height / 2).y - barMiddle
                const lowest = list.originY - list.topMargin
                const highest = list.originY + list.contentHeight + list.bottomMargin - list.height
                if (wanted >= lowest && wanted <= highest) {
                    list.contentY = wanted
                    return
                }
            }
            fail("no tile's name can lie under the bar")
        }

        function run(language, suffix) {
            AppState.currentLanguage = language
            const held = AppsTestBench.makeViewModel(root.fixtureApps, "")
            AppsTestBench.holdReading(true)
            const loading = createTemporaryObject(pageComponent, root, { viewModel: held })
            tryCompare(loading.viewModel, "isLoading", true)
            shoot("loading-" + suffix)
            AppsTestBench.holdReading(false)
            loading.destroy()

            let page = makePage(language, "Zoom")
            shoot("list-" + suffix)
            select(page)
            shoot("selection-" + suffix)
            nameUnderTheBar(page)
            shoot("bar-over-tile-" + suffix)
            page.appsList.positionViewAtIndex(page.appsList.model.indexOfId(rowId(page, "Xcode")), ListView.Beginning)
            shoot("tile-" + suffix)
            page.pageModel.performRemoval()
            // The bar says so as it leaves: shot while the removal runs, not once it is gone.
            tryVerify(() => page.viewModel.isRemoving, 30000)
            shoot("removing-" + suffix, null)
            AppsTestBench.finishRemovals()
            tryVerify(() => page.alert.visible, 30000)
            shoot("alert-" + suffix)
        }

        function test_english() { run(AppState.English, "en") }
        function test_arabic() { run(AppState.Arabic, "ar") }
    }
}
