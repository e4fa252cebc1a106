import QtQuick
import QtTest
import Tidewisp.Kit
import Tidewisp.Engine
import Tidewisp.DataUsage
import Tidewisp.Test

// A screenshot scene (see ShotCase.qml): the view on the fixture's two months
// of traffic (Week; Month with a 50 GB cap; Month with Wi-Fi alone and a 10 GB
// cap, also right to left; Year; Day) and on an empty store (Week).
Item {
    id: root
    width: 820
    height: 640

    // Right to left, as the window is laid out in Arabic.
    property bool mirrored: false
    LayoutMirroring.enabled: mirrored
    LayoutMirroring.childrenInherit: true

    property Item glassBackdrop: backdrop
    GlassBackdrop {
        id: backdrop
        anchors.fill: parent
    }

    Component {
        id: viewComponent
        DataUsageView {
            y: 24
            width: root.width
        }
    }

    ShotCase {
        name: "DataUsageScene"
        subject: root

        function shootView(history, cap, range, iface, name) {
            const view = createTemporaryObject(viewComponent, root)
            view.viewModel = DataUsageTestBench.make(view, history, cap)
            view.viewModel.range = range
            if (iface.length > 0)
                view.viewModel.selectInterface(iface)
            shoot(name)
            view.destroy()
            tryVerify(() => root.children.length === 2, 30000)
        }

        function test_shots() {
            shootView("twoMonths", 50, DataUsageViewModel.Week, "", "week")
            shootView("twoMonths", 50, DataUsageViewModel.Month, "", "month-cap50")
            shootView("twoMonths", 10, DataUsageViewModel.Month, "wlan0", "month-wifi-cap10")
            shootView("twoMonths", 0, DataUsageViewModel.Year, "", "year")
            shootView("twoMonths", 0, DataUsageViewModel.Day, "", "day")
            shootView("empty", 0, DataUsageViewModel.Week, "", "empty-week")
            root.mirrored = true
            shootView("twoMonths", 10, DataUsageViewModel.Month, "wlan0", "month-wifi-cap10-rtl")
            root.mirrored = false
        }
    }
}
