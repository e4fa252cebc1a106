import QtQuick
import QtQuick.Layouts
import Tidewisp.Kit
import Tidewisp.MenuBar

// The RAM card: free memory over the installed amount, the memory bar (used,
// available, the rest), the three apps using the most memory, and Free RAM.
MenuBarCard {
    id: root

    required property MenuBarViewModel viewModel
    required property MenuBarTexts texts

    MenuBarCardHeader {
        icon: "bolt.fill"
        title: root.texts.ram
        color: MenuBarDisplay.green
    }

    RowLayout {
        width: parent.width
        spacing: 3
        Text {
            objectName: "freeMemory"
            Layout.alignment: Qt.AlignBaseline
            text: root.viewModel.freeMemoryText
            textFormat: Text.PlainText
            font: Fonts.rounded(20, Font.Bold)
            color: "white"
        }
        Text {
            Layout.alignment: Qt.AlignBaseline
            text: root.texts.gbFree
            textFormat: Text.PlainText
            font: Fonts.latin(10)
            color: Qt.rgba(1, 1, 1, 0.4)
        }
        Item { Layout.fillWidth: true }
        Text {
            objectName: "physicalMemory"
            Layout.alignment: Qt.AlignBaseline
            text: root.viewModel.physicalMemoryText
            textFormat: Text.PlainText
            font: Fonts.latin(10)
            color: Qt.rgba(1, 1, 1, 0.35)
        }
    }

    // Used, available, and the rest of the track; the gaps can push the
    // row past the end, where the outline cuts it.
    MenuBarSegmentBar {
        objectName: "memoryBar"
        width: parent.width
        height: 5
        fractions: root.viewModel.memoryFractions
        gap: 2
        fills: MenuBarDisplay.memoryFills
        clipRadius: 2
    }

    Column {
        objectName: "topApps"
        width: parent.width
        spacing: 3
        visible: root.viewModel.topApps.length > 0
        Repeater {
            model: root.viewModel.topApps
            MenuBarAppRow {
                required property menuBarTopApp modelData
                width: parent ? parent.width : 0
                name: modelData.name
                icon: modelData.icon
                memoryText: modelData.memoryText
            }
        }
    }

    MenuBarLabelButton {
        objectName: "freeRamButton"
        tint: MenuBarDisplay.green
        symbol: "bolt.fill"
        text: root.texts.freeRam
        onClicked: root.viewModel.freeRam()
    }
}
