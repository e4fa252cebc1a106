import QtQuick
import QtQuick.Layouts
import Tidewisp.Kit
import Tidewisp.Home

// The CPU card: the load and the temperature.
HomeCard {
    id: root

    required property HomeTexts texts
    property real cpuUsage: 0
    property real temperature: -1

    ColumnLayout {
        spacing: 8

        HomeCardHeader {
            icon: "cpu"
            title: root.texts.cpu
            color: TidewispTheme.accent
        }
        HomeMiniStat {
            objectName: "cpuLoad"
            Layout.fillWidth: true
            icon: "gauge.medium"
            label: root.texts.load
            value: HomeDisplay.cpuLoadText(root.cpuUsage)
        }
        HomeMiniStat {
            objectName: "cpuTemp"
            Layout.fillWidth: true
            icon: "thermometer.medium"
            label: root.texts.temp
            value: HomeDisplay.temperatureText(root.temperature)
        }
    }
}
