pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Tidewisp.Kit
import Tidewisp.Monitor

// The Processes tab: three summary cards, the column headings and one row per
// process of the view model's list, ranked from 1. Rows are kept by position
// and take each pass's records, so a refresh neither flickers nor moves the
// scroll position.
ColumnLayout {
    id: root
    objectName: "monitorProcessesTab"

    required property SystemMonitorViewModel viewModel
    required property MonitorTexts texts
    property bool isVisible: false

    spacing: 12

    RowLayout {
        spacing: 12
        Layout.fillWidth: true
        ProcessSummaryCard {
            objectName: "totalProcessesCard"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            title: root.texts.totalProcesses
            value: MonitorDisplay.countText(root.viewModel.topProcesses.length)
            icon: "app.badge"
            color: TidewispTheme.accent
        }
        ProcessSummaryCard {
            objectName: "threadsCard"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            title: root.texts.threads
            value: MonitorDisplay.countText(root.viewModel.threadCount)
            icon: "line.3.horizontal"
            color: TidewispTheme.success
        }
        ProcessSummaryCard {
            objectName: "highestCpuCard"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            title: root.texts.highestCpu
            value: MonitorDisplay.highestCpuText(root.viewModel.topProcesses)
            icon: "flame"
            color: TidewispTheme.warning
        }
    }

    // The headings stand over the rows' columns: same padding, same widths.
    RowLayout {
        objectName: "processColumns"
        Layout.fillWidth: true
        Layout.leftMargin: 14
        Layout.rightMargin: 14
        Layout.topMargin: 8
        Layout.bottomMargin: 8
        spacing: 0
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignLeft
            text: root.texts.processColumn
            font: Fonts.ui(11, Font.DemiBold)
            color: TidewispTheme.textMuted
            textFormat: Text.PlainText
        }
        Text {
            Layout.preferredWidth: 60
            horizontalAlignment: Text.AlignRight
            text: root.texts.pidColumn
            font: Fonts.ui(11, Font.DemiBold)
            color: TidewispTheme.textMuted
            textFormat: Text.PlainText
        }
        Text {
            Layout.preferredWidth: 80
            horizontalAlignment: Text.AlignRight
            text: root.texts.cpu
            font: Fonts.ui(11, Font.DemiBold)
            color: TidewispTheme.textMuted
            textFormat: Text.PlainText
        }
        Text {
            Layout.preferredWidth: 80
            horizontalAlignment: Text.AlignRight
            text: root.texts.ram
            font: Fonts.ui(11, Font.DemiBold)
            color: TidewispTheme.textMuted
            textFormat: Text.PlainText
        }
    }

    Repeater {
        model: root.viewModel.topProcesses.length
        delegate: StaggeredAnimation {
            id: rowEntrance
            // The position: the stagger's index and the rank's source.
            required index
            objectName: "processRow" + index
            Layout.fillWidth: true
            isVisible: root.isVisible
            DetailedProcessRow {
                process: root.viewModel.topProcesses[rowEntrance.index]
                rank: rowEntrance.index + 1
            }
        }
    }
}
