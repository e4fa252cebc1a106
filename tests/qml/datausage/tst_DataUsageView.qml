import QtQuick
import QtTest
import Tidewisp.Kit
import Tidewisp.Engine
import Tidewisp.Monitor
import Tidewisp.DataUsage
import Tidewisp.Test
import "../support"

// The Data Usage view on fixture stores (DataUsageTestBench: 20 May 2026 in
// Berlin, fixed interface names): pills, the cap bar and rule, the chart's
// geometry, the empty state, and a store change showing on its own.
PageTestCase {
    id: test
    name: "DataUsageView"
    width: 900
    height: 900
    visible: true
    when: windowShown

    Component {
        id: viewComponent
        DataUsageView {
            width: test.width
        }
    }
    Component {
        id: hostComponent
        MonitorDataTab {
            width: test.width
        }
    }

    function makeView(history, cap) {
        const view = createTemporaryObject(viewComponent, test)
        verify(view)
        view.viewModel = DataUsageTestBench.make(view, history, cap || 0)
        return view
    }

    function text(view, name) {
        const item = find(view, name)
        verify(item, name)
        return item.text
    }

    // Clicks a pill once its row and the view have been laid out.
    function tap(view, name) {
        const pill = find(view, name)
        verify(pill, name)
        tryVerify(() => !isPolishScheduled(view) && !isPolishScheduled(pill.parent), hangGuard, name + " laid out")
        mouseClick(pill)
    }

    function pickRange(view, title) {
        const pills = view.viewModel.rangePills
        for (let i = 0; i < pills.length; ++i) {
            if (pills[i].label === title) {
                tap(view, "rangePill" + i)
                tryVerify(() => view.viewModel.rangePills[i].selected, hangGuard, title)
                return
            }
        }
        fail("no range pill " + title)
    }

    function test_theTabHostsAViewStartingOnDayWithEveryInterface() {
        const host = createTemporaryObject(hostComponent, test)
        const view = find(host, "DataUsageView")
        verify(view, "the Data tab holds the view")
        compare(view.viewModel.range, DataUsageViewModel.Day)
        verify(view.viewModel.allInterfaces)
        compare(view.viewModel.store, AppState.usageStore)
        compare(find(view, "interfacePill0").label, "All")
        verify(find(view, "interfacePill0").isSelected)
    }

    function test_rangePillsSwitchTheSummaryAndTheCapShowsInMonthOnly() {
        const view = makeView("twoMonths", 50)
        const ranges = [
            { title: "Day", summary: "Today", cap: false },
            { title: "Week", summary: "Last 7 Days", cap: false },
            { title: "Month", summary: "This Month", cap: true },
            { title: "Year", summary: "Last 12 Months", cap: false },
        ]
        for (const r of ranges) {
            pickRange(view, r.title)
            compare(text(view, "summaryTitle"), r.summary)
            compare(find(view, "capSection").visible, r.cap, r.title)
            compare(find(view, "capRule").visible, r.cap, r.title)
            compare(find(view, "capAnnotation").visible, r.cap, r.title)
            verify(find(view, "barChart").visible, r.title)
        }
        pickRange(view, "Month")
        compare(text(view, "capAnnotationText"), "50 GB cap")
        compare(text(view, "capLimit"), "of 50 GB")
        // The cap bar's fill is the used share of the track.
        const bar = find(view, "capBar")
        const fill = find(view, "capFill")
        tryVerify(() => Math.abs(fill.width - bar.width * view.viewModel.capFill) < 0.5)
        verify(view.viewModel.capFill > 0 && view.viewModel.capFill < 1)
    }

    function test_barsStackInsideThePlotAndTheCapRuleStaysInRange() {
        const view = makeView("twoMonths", 10)
        pickRange(view, "Month")
        const plot = find(view, "chartPlot")
        tryVerify(() => plot.width > 0 && view.viewModel.plotSize.width === plot.width
                  && view.viewModel.plotSize.height === plot.height)
        const bars = view.viewModel.bars
        compare(bars.length, 40, "twenty days, two series")
        // The first day: its download sits on the axis, its upload on top of it.
        const down = bars[0], up = bars[20]
        compare(down.series, "download")
        compare(up.series, "upload")
        compare(up.label, down.label)
        verify(Math.abs(down.y + down.height - plot.height) < 0.01)
        verify(Math.abs(up.y + up.height - down.y) < 0.01)
        for (const b of bars)
            verify(b.x >= 0 && b.x + b.width <= plot.width && b.y >= 0 && b.y + b.height <= plot.height + 0.01)
        const rule = find(view, "capRule")
        verify(rule.visible)
        verify(rule.y > 0 && rule.y < plot.height, "the rule lies inside the plot: " + rule.y)
        const annotation = find(view, "capAnnotation")
        verify(annotation.y + annotation.height <= plot.y + rule.y, "the annotation sits above the rule")
        // The first tick is the axis.
        compare(text(view, "yLabel0"), "0 MB")
    }

    // An interface choice moves the bars at once; a range pill's choice
    // makes them anew, fading in over its animation.
    function test_onlyARangeChoiceAnimatesTheBars() {
        const view = makeView("twoMonths")
        pickRange(view, "Week")
        const plot = find(view, "chartPlot")
        tryVerify(() => plot.width > 0 && view.viewModel.plotSize.width === plot.width)
        const bar = find(view, "bar0")
        tryVerify(() => bar.opacity === 1, hangGuard, "faded in")
        const before = bar.y
        tap(view, "interfacePill3") // Wi-Fi
        verify(Math.abs(view.viewModel.bars[0].y - before) > 1, "the first bar moves")
        compare(bar.y, view.viewModel.bars[0].y)
        compare(bar.opacity, 1)

        pickRange(view, "Month")
        const fresh = find(view, "bar0")
        verify(fresh.opacity < 1, "fades in")
        compare(fresh.y, view.viewModel.bars[0].y)
        tryVerify(() => fresh.opacity === 1, hangGuard, "faded in")
    }

    function test_interfacePillsFilterTheFigures() {
        const view = makeView("twoMonths")
        const labels = view.viewModel.interfacePills.map(p => p.label)
        compare(labels, ["All", "Ethernet", "VPN", "Wi-Fi"]) // by the interfaces' sorted names
        const all = text(view, "summaryTotal")
        tap(view, "interfacePill3")
        tryVerify(() => find(view, "interfacePill3").isSelected)
        verify(!find(view, "interfacePill0").isSelected)
        compare(view.viewModel.selectedInterface, "wlan0")
        verify(text(view, "summaryTotal") !== all)
        tap(view, "interfacePill0")
        tryVerify(() => find(view, "interfacePill0").isSelected)
        compare(text(view, "summaryTotal"), all)
    }

    function test_emptyStateInWeekAndMonthButNotDay() {
        const view = makeView("empty")
        compare(view.viewModel.interfacePills.length, 1)
        compare(text(view, "summaryTotal"), "Zero KB")
        const cases = [["Day", false], ["Week", true], ["Month", true], ["Year", false]]
        for (const [range, empty] of cases) {
            pickRange(view, range)
            compare(find(view, "emptyChart").visible, empty, range)
            compare(find(view, "barChart").visible, !empty, range)
            verify(find(view, "chartLegend").visible, "the legend stays")
        }
        pickRange(view, "Week")
        compare(find(view, "emptyChart").text, "No data yet")
        compare(find(view, "emptyChart").height, 220)
    }

    function test_aChangeOfTheStoreShowsAtOnce() {
        const view = makeView("empty")
        pickRange(view, "Week")
        verify(find(view, "emptyChart").visible)
        DataUsageTestBench.addTraffic(view.viewModel, "eth0", 1500000000, 250000000)
        // Nothing but the store's own signal tells the view.
        compare(text(view, "summaryTotal"), "1.75 GB")
        compare(text(view, "summaryDownload"), "1.5 GB")
        verify(find(view, "barChart").visible)
        compare(find(view, "interfacePill1").label, "Ethernet")
    }
}
