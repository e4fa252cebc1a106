import QtQuick
import QtQuick.Layouts
import Tidewisp.Kit
import Tidewisp.MenuBar

// The panel's last row: the app's icon, "Open Tidewisp", and refresh,
// settings and quit at the trailing edge.
RowLayout {
    id: root

    required property MenuBarViewModel viewModel
    required property MenuBarTexts texts

    spacing: 8

    AppIconView {
        size: 25
    }
    MenuBarLabelButton {
        objectName: "openButton"
        tint: TidewispTheme.accent
        labelSize: 11
        labelInset: 0
        text: root.texts.openApp
        onClicked: root.viewModel.openApp()
    }
    Item { Layout.fillWidth: true }
    Row {
        spacing: 8
        MenuBarSmallButton {
            objectName: "refreshButton"
            symbol: "arrow.clockwise"
            onClicked: root.viewModel.refresh()
        }
        MenuBarSmallButton {
            objectName: "settingsButton"
            symbol: "gearshape"
            onClicked: root.viewModel.openSettings()
        }
        MenuBarSmallButton {
            objectName: "quitButton"
            symbol: "power"
            onClicked: root.viewModel.quit()
        }
    }
}
