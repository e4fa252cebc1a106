import QtQuick
import QtQuick.Layouts
import Tidewisp.DataUsage

// The chart card: the legend row, then the chart, or the empty state when the
// range has no records to draw (the legend stays).
DataUsageCard {
    id: root

    required property DataUsageViewModel viewModel

    padding: 14

    ColumnLayout {
        spacing: 8

        RowLayout {
            objectName: "chartLegend"
            Layout.fillWidth: true
            spacing: 14
            Repeater {
                model: root.viewModel.legend
                delegate: DataUsageLegendItem {
                    required property dataUsageLegendEntry modelData
                    symbol: modelData.symbol
                    title: modelData.title
                    color: modelData.color
                }
            }
            Item { Layout.fillWidth: true }
        }

        DataUsageBarChart {
            objectName: "barChart"
            Layout.fillWidth: true
            Layout.preferredHeight: 220
            visible: !root.viewModel.chartEmpty
            viewModel: root.viewModel
        }

        DataUsageEmptyChart {
            objectName: "emptyChart"
            Layout.fillWidth: true
            Layout.preferredHeight: 220
            visible: root.viewModel.chartEmpty
            text: root.viewModel.emptyText
            symbol: root.viewModel.emptySymbol
        }
    }
}
