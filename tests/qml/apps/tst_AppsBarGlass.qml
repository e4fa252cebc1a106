import QtQuick
import QtTest
import Tidewisp.Kit
import Tidewisp.Apps
import Tidewisp.Test

// The selection bar's glass over the list that scrolls under it. Run twice:
// offscreen (the software renderer, where the glass keeps its tint) and under
// Xvfb with OpenGL (ctest qml_apps_opengl_AppsBarGlass), where it blurs what
// lies behind, so a tile's name under the bar must lose the sharpness it has
// beside the bar.
Item {
    id: root
    width: 900
    height: 640

    // As the main window does: the glass lies on the window's backdrop.
    property Item glassBackdrop: backdrop
    GlassBackdrop {
        id: backdrop
        anchors.fill: parent
    }

    Component {
        id: pageComponent
        AppUninstallerView {
            width: root.width
            height: root.height
        }
    }

    readonly property var fixtureApps: ["Atlas", "Beacon", "Comet", "Delta", "Ember", "Fjord", "Glacier",
                                        "Harbor", "Iris", "Juniper"].map((name, i) => ({ name: name + " Studio Suite", size: 900000000 - i * 1000 }))

    TestCase {
        name: "AppsBarGlass"
        when: windowShown

        // How sharp the window's picture is over `box` (in root's
        // coordinates): the mean absolute difference, in grey levels, between
        // each pixel and its neighbours to the right and below.
        function sharpness(box) {
            const image = grabImage(root)
            const grey = (x, y) => 0.299 * image.red(x, y) + 0.587 * image.green(x, y) + 0.114 * image.blue(x, y)
            const x0 = Math.round(box.x), y0 = Math.round(box.y)
            const x1 = Math.round(box.x + box.width), y1 = Math.round(box.y + box.height)
            let sum = 0, count = 0
            for (let y = y0; y < y1; ++y) {
                for (let x = x0; x < x1; ++x) {
                    const g = grey(x, y)
                    sum += Math.abs(grey(x + 1, y) - g) + Math.abs(grey(x, y + 1) - g)
                    count += 2
                }
            }
            return sum / count
        }

        function inkOf(text) {
            return text.mapToItem(root, 0, 0, text.contentWidth, text.contentHeight)
        }

        function settle(page) {
            verify(KitTestBench.settleAnimationsUntil(() => !KitTestBench.playing(page), 30000) >= 0,
                   "still moving: " + KitTestBench.stillMoving(page))
            if (KitTestBench.frameDue(page))
                waitForRendering(page)
        }

        // The tile's name at the list's top, then across the middle of the
        // bar: the same text outside and inside the bar.
        function test_theBarsGlassBlursTheNameOfATileUnderIt() {
            const viewModel = AppsTestBench.makeViewModel(root.fixtureApps, "")
            const page = createTemporaryObject(pageComponent, root, { viewModel: viewModel })
            tryCompare(page.appsList, "count", root.fixtureApps.length, 30000)
            const list = page.appsList
            list.forceLayout()
            page.pageModel.toggleApp(list.itemAtIndex(0).appId)
            settle(page)
            const bar = page.selectionBar
            compare(bar.reveal, 1)

            // A tile the list can bring under the bar; at the list's end it
            // lies above it.
            const index = 7
            list.positionViewAtEnd()
            list.forceLayout()
            const name = findChild(list.itemAtIndex(index), "appName")
            settle(page)
            const outside = sharpness(inkOf(name))

            const barMiddle = bar.mapToItem(root, 0, (bar.height - 16) / 2).y
            list.contentY += name.mapToItem(root, 0, name.height / 2).y - barMiddle
            settle(page)
            const ink = inkOf(name)
            const barBox = bar.mapToItem(root, 0, 0, bar.width, bar.height - 16)
            verify(ink.y > barBox.y && ink.y + ink.height < barBox.y + barBox.height, "the name lies under the bar")
            // Clear of the bar's own words ("1 app", the size, Clear).
            const count = findChild(bar, "appCountText")
            verify(ink.x > count.mapToItem(root, count.contentWidth, 0).x + 8)
            verify(ink.x + ink.width < bar.clearButton.mapToItem(root, 0, 0).x)

            if (root.GraphicsInfo.api === GraphicsInfo.Software) {
                // No blur here: the glass keeps its tint, and the bar is
                // drawn over the list with its own words sharp.
                verify(sharpness(inkOf(count)) > outside / 2, "the bar's words are drawn")
                return
            }
            const inside = sharpness(ink)
            // Through a glass that does not blur, the name reads sharp and dim
            // (its edges keep about 5 % of their contrast, through the window
            // colour's translucency); blurred, its edges melt into a soft
            // glow that keeps about 2 %.
            verify(inside <= 0.035 * outside, "under the bar " + inside.toFixed(2) + ", beside it " + outside.toFixed(2))
        }
    }
}
