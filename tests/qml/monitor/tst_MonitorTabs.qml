import QtQuick
import QtTest
import Tidewisp.Kit
import Tidewisp.Monitor
import Tidewisp.Engine
import Tidewisp.Test
import "../support"

// The Processes, Network and Storage tabs on a fake machine.
PageTestCase {
    id: test
    name: "MonitorTabs"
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

    // A legend entry in a layout mirrored or not, as the page is in Arabic
    // or in English.
    Component {
        id: legendComponent
        Item {
            id: frame
            property bool mirrored: false
            readonly property alias legend: entry
            LayoutMirroring.enabled: mirrored
            LayoutMirroring.childrenInherit: true
            width: 300
            height: 40
            LegendItem {
                id: entry
                color: "white"
                label: "Other Users & Shared"
                value: "55 GB"
            }
        }
    }


    function valueOf(card) {
        return card.value
    }

    // A page on `tab` whose next pass reads what `prepare(spy)` set.
    function pageOn(tab, prepare) {
        const page = createTemporaryObject(pageComponent, test)
        verify(page)
        tryVerify(() => page.flow.appearCount === 1, 10000)
        const spy = page.viewModel
        prepare(spy)
        const before = spy.updateCount
        spy.update()
        // The pass's last post is the uptime; wait for this pass's own.
        tryVerify(() => spy.updateCount === before + 1)
        page.selectTab(tab)
        tryVerify(() => page.tabContent && page.tabContent.objectName !== "monitorOverviewTab", 10000)
        return page
    }

    function waitForPass(page, check) {
        tryVerify(check, 10000)
    }

    function test_emptyProcessList() {
        const page = pageOn(MonitorTab.Processes, spy => spy.setProcesses([]))
        waitForPass(page, () => page.viewModel.threadCount === 123)
        compare(find(page, "totalProcessesCard").value, "0")
        compare(find(page, "threadsCard").value, "123")
        compare(find(page, "highestCpuCard").value, "0%")
        verify(find(page, "processColumns").visible)
        compare(find(page, "processRow0"), null)
    }

    function test_tenRankedRowsAndTheHeadsShare() {
        const list = []
        for (let i = 0; i < 10; ++i)
            list.push({ name: "proc" + i, cpuUsage: i === 0 ? 12.6 : i * 7, ramMB: 1234.6 - i, pid: 100 + i })
        const page = pageOn(MonitorTab.Processes, spy => spy.setProcesses(list))
        waitForPass(page, () => page.viewModel.topProcesses.length === 10)
        tryVerify(() => find(page, "processRow9") !== null, 10000)
        compare(find(page, "totalProcessesCard").value, "10")
        compare(find(page, "highestCpuCard").value, "13%")
        for (let i = 0; i < 10; ++i) {
            const row = find(page, "processRow" + i)
            compare(find(row, "processRank").text, String(i + 1))
            compare(find(row, "processName").text, "proc" + i)
        }
        const first = find(page, "processRow0")
        compare(String(find(first, "processRank").color), String(TidewispTheme.accent))
        compare(String(find(find(page, "processRow3"), "processRank").color), String(TidewispTheme.textMuted))
        compare(find(first, "processCpu").text, "12.6%")
        compare(find(first, "processMemory").text, "1235 MB")
        compare(String(find(first, "processBar").color), String(TidewispTheme.accent))
        // Built while the page is already visible: shown at once.
        compare(find(page, "processRow9").shown, 1)
    }

    function test_processNamesAreShownAsWritten() {
        const page = pageOn(MonitorTab.Processes, spy => spy.setProcesses([
            { name: "<b>x</b>", cpuUsage: 150, ramMB: 0.4, pid: 7 }]))
        tryVerify(() => find(page, "processRow0") !== null, 10000)
        const name = find(find(page, "processRow0"), "processName")
        compare(name.text, "<b>x</b>")
        compare(name.textFormat, Text.PlainText)
        // The tags take room of their own: the text is not read as markup.
        verify(name.contentWidth > 3 * name.font.pixelSize, "every character drawn")
        const bar = find(find(page, "processRow0"), "processBar")
        compare(find(bar, "miniBarFill").width, 24)
        compare(String(bar.color), String(TidewispTheme.danger))
        compare(find(find(page, "processRow0"), "processMemory").text, "0 MB")
    }

    // A name longer than its column is cut to one line; the row stays the
    // page's width and the PID, CPU and RAM columns keep theirs.
    function test_longNameIsCutAndColumnsKeepTheirWidths() {
        const page = pageOn(MonitorTab.Processes, spy => spy.setProcesses([
            { name: "a-process-name-".repeat(30), cpuUsage: 1, ramMB: 10, pid: 7 }]))
        tryVerify(() => find(page, "processRow0") !== null, 10000)
        const row = find(page, "processRow0")
        const name = find(row, "processName")
        tryVerify(() => name.truncated, 10000)
        compare(name.lineCount, 1)
        compare(row.width, page.tabContent.width)
        compare(find(row, "processPid").width, 60)
        compare(find(row, "processMemory").width, 80)
    }

    function test_interfaces() {
        const page = pageOn(MonitorTab.Network, spy => spy.setInterfaces([
            { name: "wlp3s0", address: "192.168.1.20", isActive: true },
            { name: "enp0s31f6", address: "", isActive: false }]))
        tryVerify(() => find(page, "interfaceRow1") !== null, 10000)
        const active = find(page, "interfaceRow0")
        compare(find(active, "interfaceSymbol").name, "wifi")
        compare(String(find(active, "interfaceSymbol").color), String(TidewispTheme.success))
        verify(find(active, "activeBadge").visible)
        const inactive = find(page, "interfaceRow1")
        compare(find(inactive, "interfaceSymbol").name, "wifi.slash")
        verify(!find(inactive, "activeBadge").visible)
        compare(find(inactive, "interfaceAddress").text, "")
        compare(find(find(page, "downloadSpeedCard"), "largeSpeed").text, "2.0 KB/s")
        compare(find(find(page, "downloadSpeedCard"), "largeTotal").text, "Total: 3.0 MB")
        compare(find(page, "downloadSpeedCard").shown, 1)
    }

    function test_storageAtCapacityZeroAndResized() {
        const page = pageOn(MonitorTab.Storage, spy => spy.setStorage(0, 0, 0))
        waitForPass(page, () => page.viewModel.storageTotalGB === 0)
        tryCompare(find(page, "storageHeader"), "text", "0 GB / 0 GB", 10000)
        compare(find(page, "totalCapacityCard").value, "0 GB")
        const bar = find(page, "storageBar")
        for (let i = 0; i < 5; ++i)
            compare(find(bar, "storageSegment" + i).width, 0)
        compare(find(bar, "storageSegment5").width, bar.width - 10)

        page.viewModel.setStorage(400e9, 1000e9, 600e9)
        page.viewModel.update()
        tryCompare(find(page, "storageHeader"), "text", "400 GB / 1000 GB", 10000)
        const share = page.viewModel.systemDataPercent
        verify(share > 0)
        compare(find(bar, "storageSegment0").width, bar.width * share)
        const before = find(bar, "storageSegment0").width
        page.width = test.width + 200
        tryVerify(() => find(bar, "storageSegment0").width > before)
        compare(find(bar, "storageSegment0").width, bar.width * share)
        compare(find(find(page, "freeLegend"), "legendValue").text, "600 GB")
    }

    // Label and size keep to the leading edge: the left one in English, the
    // right one (beside the mirrored swatch) in Arabic.
    function test_legendLinesKeepToTheLeadingEdge() {
        for (const mirrored of [false, true]) {
            const frame = createTemporaryObject(legendComponent, test, { mirrored: mirrored })
            const legend = frame.legend
            const label = find(legend, "legendLabel")
            const value = find(legend, "legendValue")
            tryVerify(() => value.width > 0 && label.width > value.width, 10000)
            const edge = t => mirrored ? t.mapToItem(legend, t.width, 0).x : t.mapToItem(legend, 0, 0).x
            tryVerify(() => Math.abs(edge(value) - edge(label)) < 0.5, 10000,
                      (mirrored ? "right" : "left") + " edges: " + edge(value) + " vs " + edge(label))
        }
    }
}
