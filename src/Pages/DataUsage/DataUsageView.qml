import QtQuick
import QtQuick.Layouts
import Tidewisp.Engine
import Tidewisp.Kit
import Tidewisp.DataUsage

// The Data Usage view of the Monitor's Data tab: the summary card, the
// interface pills, the range pills and the chart card, 24 points in from the
// sides and the bottom. It only reads the usage store; every text, figure and
// pixel comes from its DataUsageViewModel, which follows the store's own
// change signal. Built anew with the tab, it starts on Day with every interface.
ColumnLayout {
    id: root
    objectName: "DataUsageView"

    // The view's own, on AppState's store; tests hand in their own.
    property DataUsageViewModel viewModel: ownViewModel

    // A range pill's action: the change eases over TidewispTheme.animationFast.
    function chooseRange(range) {
        Animations.withAnimation(TidewispTheme.animationFast, () => root.viewModel.range = range)
    }

    spacing: 16

    DataUsageViewModel {
        id: ownViewModel
        store: AppState.usageStore
    }

    DataUsageSummaryCard {
        objectName: "summaryCard"
        Layout.fillWidth: true
        Layout.leftMargin: 24
        Layout.rightMargin: 24
        viewModel: root.viewModel
    }

    DataUsagePillRow {
        objectName: "interfacePicker"
        Layout.fillWidth: true
        Layout.leftMargin: 24
        Layout.rightMargin: 24
        pillName: "interfacePill"
        pills: root.viewModel.interfacePills
        onPicked: index => root.viewModel.choosePill(index)
    }

    DataUsagePillRow {
        objectName: "rangePicker"
        Layout.fillWidth: true
        Layout.leftMargin: 24
        Layout.rightMargin: 24
        pillName: "rangePill"
        pills: root.viewModel.rangePills
        onPicked: index => root.chooseRange(root.viewModel.rangePills[index].range)
    }

    DataUsageChartCard {
        objectName: "chartCard"
        Layout.fillWidth: true
        Layout.leftMargin: 24
        Layout.rightMargin: 24
        Layout.bottomMargin: 24
        viewModel: root.viewModel
    }
}
