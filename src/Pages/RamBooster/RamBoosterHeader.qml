import QtQuick
import Tidewisp.Kit
import Tidewisp.RamBooster

// The page header: the title and the view model's subtitle at the leading
// edge, the Live/Paused cluster at the trailing edge.
Item {
    id: root

    property RamBoosterViewModel viewModel: null
    property RamBoosterTexts texts: null
    readonly property bool monitoring: root.viewModel !== null && root.viewModel.isMonitoring

    implicitHeight: titleBlock.height + 32

    Column {
        id: titleBlock
        anchors { left: parent.left; leftMargin: 28; verticalCenter: parent.verticalCenter }
        spacing: 2

        // Texts hug the leading edge in either direction: an implicit
        // alignment follows the script, not the layout.
        Text {
            anchors.left: parent.left
            text: root.texts ? root.texts.title : ""
            font: Fonts.rounded(22, Font.Bold)
            color: TidewispTheme.textPrimary
        }
        Text {
            objectName: "ramHeaderSubtitle"
            anchors.left: parent.left
            text: root.viewModel ? root.viewModel.headerSubtitle : ""
            font: Fonts.ui(13)
            color: TidewispTheme.textSecondary
        }
    }

    Row {
        anchors { right: parent.right; rightMargin: 28; verticalCenter: parent.verticalCenter }
        spacing: 8

        Rectangle {
            objectName: "ramStatusDot"
            anchors.verticalCenter: parent.verticalCenter
            width: 6
            height: 6
            radius: 3
            color: root.monitoring ? SystemColors.green : TidewispTheme.opacity(SystemColors.gray, 0.5)
        }
        Text {
            objectName: "ramStatusWord"
            anchors.verticalCenter: parent.verticalCenter
            text: root.texts ? (root.monitoring ? root.texts.live : root.texts.paused) : ""
            font: Fonts.ui(11, Font.Medium)
            color: TidewispTheme.textMuted
        }
        ToggleSwitch {
            objectName: "ramLiveSwitch"
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: 28
            implicitHeight: 16
            // The view model decides; the switch shows its state.
            isOn: root.monitoring
            onSwitched: {
                if (root.viewModel)
                    root.viewModel.toggleMonitoring()
            }
        }
    }
}
