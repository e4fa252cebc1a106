import QtQuick
import QtQuick.Layouts
import Tidewisp.Kit
import Tidewisp.MenuBar

// The storage card: the startup drive's five-part usage bar over the free
// part, its legend with the free space (orange above 85 % used), and Clean.
MenuBarCard {
    id: root

    required property MenuBarViewModel viewModel
    required property MenuBarTexts texts

    surface: GlassSurface.sidebar
    isActive: true

    MenuBarCardHeader {
        icon: "internaldrive"
        title: root.texts.volume
        color: TidewispTheme.warning
    }

    // The four categories and the rest of the used space; the free part is
    // the track showing through.
    MenuBarSegmentBar {
        objectName: "storageBar"
        width: parent.width
        height: 8
        fractions: root.viewModel.storageFractions
        gap: 1
        fills: MenuBarDisplay.storageColors
        trackColor: TidewispTheme.fillSubtle
        trackRadius: 3
        clipRadius: 4
    }

    RowLayout {
        width: parent.width
        spacing: 7
        Repeater {
            model: [root.texts.system, root.texts.apps, root.texts.docs, root.texts.mail, root.texts.other]
            MenuBarLegendDot {
                required property int index
                required property string modelData
                color: MenuBarDisplay.storageColors[index]
                label: modelData
            }
        }
        Item { Layout.fillWidth: true }
        Text {
            objectName: "freeSpace"
            text: root.viewModel.freeSpaceText
            textFormat: Text.PlainText
            font: Fonts.rounded(11, Font.Bold)
            color: root.viewModel.freeSpaceWarns ? SystemColors.orange : MenuBarDisplay.blue
        }
    }

    MenuBarLabelButton {
        objectName: "cleanButton"
        tint: TidewispTheme.accent
        appIconSize: 15
        text: root.texts.clean
        onClicked: root.viewModel.clean()
    }
}
