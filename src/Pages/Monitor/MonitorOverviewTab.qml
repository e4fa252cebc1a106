import QtQuick
import QtQuick.Layouts
import Tidewisp.Kit
import Tidewisp.Monitor

// The Overview tab: the CPU and RAM gauges, the temperature, battery and fan
// tiles, and the download and upload lines, from the view model's figures.
// Every text and colour rule is MonitorDisplay's; this only places the cards.
ColumnLayout {
    id: root
    objectName: "monitorOverviewTab"

    required property SystemMonitorViewModel viewModel
    required property MonitorTexts texts
    property bool isVisible: false

    spacing: 16

    RowLayout {
        spacing: 12
        Layout.fillWidth: true

        DetailedGaugeCard {
            objectName: "cpuGauge"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.alignment: Qt.AlignVCenter
            title: root.texts.cpu
            subtitle: root.viewModel.cpuModel
            value: root.viewModel.cpuUsage
            maxValue: 100
            color: TidewispTheme.accent
            unit: root.texts.percentUnit
            details: [
                { label: root.texts.user, value: MonitorDisplay.percentText(root.viewModel.cpuUser) },
                { label: root.texts.system, value: MonitorDisplay.percentText(root.viewModel.cpuSystem) },
                { label: root.texts.idle, value: MonitorDisplay.percentText(root.viewModel.cpuIdle) }
            ]
            cores: root.viewModel.cpuCoreCount
            index: 0
            isVisible: root.isVisible
        }
        DetailedGaugeCard {
            objectName: "ramGauge"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.alignment: Qt.AlignVCenter
            title: root.texts.ram
            subtitle: root.viewModel.totalRAM
            value: root.viewModel.ramUsage
            maxValue: 100
            color: TidewispTheme.success
            unit: root.texts.percentUnit
            details: [
                { label: root.texts.wired, value: MonitorDisplay.gigabyteText(root.viewModel.ramWiredGB) },
                { label: root.texts.active, value: MonitorDisplay.gigabyteText(root.viewModel.ramActiveGB) },
                { label: root.texts.compressed, value: MonitorDisplay.gigabyteText(root.viewModel.ramCompressedGB) }
            ]
            availableLabel: MonitorDisplay.availableText(root.viewModel.ramAvailableGB)
            index: 1
            isVisible: root.isVisible
        }
    }

    RowLayout {
        spacing: 12
        Layout.fillWidth: true

        MiniInfoCard {
            objectName: "temperatureCard"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.alignment: Qt.AlignVCenter
            icon: "thermometer.medium"
            title: root.texts.temperature
            value: MonitorDisplay.temperatureText(root.viewModel.temperature)
            subtitle: MonitorDisplay.temperatureCaption(root.viewModel.temperature)
            color: TidewispPalette.named(MonitorDisplay.tempColorName(root.viewModel.temperature))
            index: 2
            isVisible: root.isVisible
        }
        MiniInfoCard {
            objectName: "batteryCard"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.alignment: Qt.AlignVCenter
            icon: "battery.75percent"
            title: root.texts.battery
            value: MonitorDisplay.batteryText(root.viewModel.batteryLevel)
            subtitle: MonitorDisplay.batteryCaption(root.viewModel.batteryCharging, root.viewModel.batteryTimeRemaining)
            color: TidewispPalette.named(MonitorDisplay.batteryColorName(root.viewModel.batteryLevel))
            index: 3
            isVisible: root.isVisible
        }
        MiniInfoCard {
            objectName: "fanCard"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.alignment: Qt.AlignVCenter
            icon: "fan"
            title: root.texts.fanSpeed
            value: MonitorDisplay.fanText(root.viewModel.fanSpeed)
            subtitle: MonitorDisplay.fanCaption(root.viewModel.fanSpeed)
            color: TidewispTheme.accentLight
            index: 4
            isVisible: root.isVisible
        }
    }

    RowLayout {
        spacing: 12
        Layout.fillWidth: true

        NetworkSpeedCard {
            objectName: "downloadCard"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            icon: "arrow.down.circle.fill"
            title: root.texts.download
            value: root.viewModel.networkDownload
            color: TidewispTheme.accent
            total: root.viewModel.totalDownload
            totalPrefix: root.texts.totalPrefix
        }
        NetworkSpeedCard {
            objectName: "uploadCard"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            icon: "arrow.up.circle.fill"
            title: root.texts.upload
            value: root.viewModel.networkUpload
            color: TidewispTheme.success
            total: root.viewModel.totalUpload
            totalPrefix: root.texts.totalPrefix
        }
    }
}
