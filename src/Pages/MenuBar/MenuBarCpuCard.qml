import QtQuick
import Tidewisp.MenuBar

// The CPU card: load, temperature and fan speed from the shared state.
MenuBarCard {
    id: root

    required property MenuBarViewModel viewModel
    required property MenuBarTexts texts

    MenuBarCardHeader {
        icon: "cpu"
        title: root.texts.cpu
        color: MenuBarDisplay.blue
    }
    MenuBarMiniStat {
        objectName: "loadStat"
        width: parent.width
        icon: "gauge.medium"
        label: root.texts.load
        value: root.viewModel.loadText
    }
    MenuBarMiniStat {
        objectName: "temperatureStat"
        width: parent.width
        icon: "thermometer.medium"
        label: root.texts.temp
        value: root.viewModel.temperatureText
    }
    MenuBarMiniStat {
        objectName: "fanStat"
        width: parent.width
        icon: "fan"
        label: root.texts.fan
        value: root.viewModel.fanText
    }
}
