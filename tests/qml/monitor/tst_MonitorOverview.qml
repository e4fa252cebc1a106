import QtQuick
import QtTest
import Tidewisp.Kit
import Tidewisp.Monitor
import Tidewisp.Engine
import Tidewisp.Test
import "../support"

// The Overview tab's cards on a fake machine: the words, figures and colours
// the rules give, and the gauge cards' optional parts.
PageTestCase {
    id: test
    name: "MonitorOverview"
    width: 1000
    height: 650
    visible: true
    when: windowShown

    Component {
        id: pageComponent
        SystemMonitorView {
            width: test.width
            height: test.height
            viewModel: SpyMonitorViewModel {}
        }
    }

    Component {
        id: gaugeComponent
        DetailedGaugeCard {
            width: 400
            title: "Gauge"
            subtitle: "A subtitle long enough to be cut to a single line of text, however wide the card is made"
            value: 45.6
            maxValue: 100
            unit: "%"
            color: TidewispTheme.accent
            isVisible: true
        }
    }


    function texts(card) {
        return [find(card, "miniValue").text, find(card, "miniSubtitle").text]
    }

    function makePage() {
        const page = createTemporaryObject(pageComponent, test)
        verify(page)
        tryVerify(() => page.flow.appearCount === 1, 10000)
        tryCompare(page.viewModel, "uptime", "3d 4h", 10000)
        return page
    }

    function test_cardsShowTheFakeMachine() {
        const page = makePage()
        const cpu = find(page, "cpuGauge")
        const ram = find(page, "ramGauge")
        compare(cpu.subtitle, "Fake CPU 9000")
        compare(cpu.details.map(d => d.label + " " + d.value).join(", "),
                "User 25.0%, System 12.5%, Idle 62.5%")
        compare(cpu.cores, 8)
        verify(find(cpu, "coresBadge").visible)
        verify(!find(cpu, "gaugeFooter").visible, "no available line on the CPU card")
        compare(ram.subtitle, "17 GB")
        verify(!find(ram, "coresBadge").visible, "no core count on the memory card")
        verify(find(ram, "gaugeFooter").visible)
        compare(ram.availableLabel, "4.0 GB available")

        compare(texts(find(page, "temperatureCard")), ["45°C", "Cool"])
        compare(find(page, "temperatureCard").color, TidewispTheme.success)
        compare(texts(find(page, "fanCard")), ["1800 RPM", "Quiet"])
        compare(find(page, "fanCard").color, TidewispTheme.accentLight)
        compare(texts(find(page, "batteryCard")), ["20%", "3.0 hrs remaining"])
        compare(find(page, "batteryCard").color, TidewispTheme.danger)
        compare(find(find(page, "downloadCard"), "speedValue").text, "2.0 KB/s")
        compare(find(find(page, "downloadCard"), "speedTotal").text, "Total: 3.0 MB")
        compare(find(find(page, "uploadCard"), "speedTotal").text, "Total: 40 KB")
    }

    function test_missingSensorsAndCharging() {
        const page = makePage()
        page.viewModel.setSensors(-1, 0)
        page.viewModel.setBattery(20.5, true, 0)
        page.viewModel.update()
        tryCompare(find(find(page, "temperatureCard"), "miniValue"), "text", "N/A", 10000)
        compare(texts(find(page, "temperatureCard")), ["N/A", "Not available"])
        compare(find(page, "temperatureCard").color, TidewispTheme.success)
        tryCompare(find(find(page, "fanCard"), "miniValue"), "text", "N/A", 10000)
        compare(texts(find(page, "fanCard")), ["N/A", "Not available"])
        tryCompare(find(find(page, "batteryCard"), "miniSubtitle"), "text", "Charging", 10000)
        compare(find(page, "batteryCard").color, TidewispTheme.success)

        page.viewModel.setSensors(80, 4000)
        page.viewModel.update()
        tryCompare(find(find(page, "temperatureCard"), "miniSubtitle"), "text", "Hot", 10000)
        compare(find(page, "temperatureCard").color, TidewispTheme.danger)
        tryCompare(find(find(page, "fanCard"), "miniSubtitle"), "text", "High", 10000)
    }

    function test_entranceRunsOnceThePageAppears() {
        const page = createTemporaryObject(pageComponent, test)
        // Built hidden, the cards rise in once the page has appeared.
        const cpu = find(page, "cpuGauge")
        compare(cpu.shown, 0)
        tryCompare(cpu, "shown", 1, 30000)
        const fan = find(page, "fanCard")
        tryCompare(fan, "shown", 1, 30000)
        verify(fan.delay > cpu.delay)
    }

    function test_gaugeOptionalPartsAndRing() {
        const card = createTemporaryObject(gaugeComponent, test)
        verify(!find(card, "coresBadge").visible)
        verify(!find(card, "gaugeFooter").visible)
        verify(!find(card, "gaugeFooterDivider").visible)
        compare(find(card, "gaugeNumber").text, "46")
        compare(card.progress, 0.456)
        compare(find(card, "gaugeSubtitle").lineCount, 1)
        verify(find(card, "gaugeSubtitle").truncated)

        // An empty string still draws the divider and the footer.
        card.availableLabel = ""
        verify(find(card, "gaugeFooter").visible)
        verify(find(card, "gaugeFooterDivider").visible)
        card.value = 130
        compare(card.progress, 1)
        compare(find(card, "gaugeNumber").text, "130")
        tryCompare(find(card, "gaugeRing"), "animatedProgress", 1, 30000)
    }

    // The pointer over a gauge card brightens its fill and edge (0.03 to 0.06,
    // 0.08 to 0.2) over the fast curve; leaving puts them back.
    function test_gaugeCardHover() {
        const card = createTemporaryObject(gaugeComponent, test)
        const background = find(card, "gaugeCardBackground")
        fuzzyCompare(background.color.a, 0.03, 0.005)
        fuzzyCompare(background.strokeColor.a, 0.08, 0.005)
        mouseMove(card, card.width / 2, card.height / 2)
        tryCompare(card, "hoverAmount", 1, 30000)
        fuzzyCompare(background.color.a, 0.06, 0.005)
        fuzzyCompare(background.strokeColor.a, 0.2, 0.005)
        mouseMove(test, test.width - 1, test.height - 1)
        tryCompare(card, "hoverAmount", 0, 30000)
        fuzzyCompare(background.color.a, 0.03, 0.005)
    }
}
