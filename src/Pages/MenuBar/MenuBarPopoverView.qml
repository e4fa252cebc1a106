import QtQuick
import Tidewisp.Engine
import Tidewisp.MenuBar

// The tray panel's content, 350 points wide and as tall as its cards: CPU
// and RAM, network, storage, and the footer. English only and never laid out
// right to left, whatever the app's language.
//
// The panel owns its MenuBarViewModel (a property tests replace), which
// holds the figures, the actions and the panel's own RAM view model. It is
// on screen while its window is shown and not minimised.
Item {
    id: root
    objectName: "MenuBarPopoverView"

    property MenuBarViewModel viewModel: MenuBarViewModel {
        appState: AppState
    }

    readonly property bool onScreen: root.visible && root.Window.window !== null
                                     && root.Window.window.visible
                                     && root.Window.window.visibility !== Window.Minimized
                                     && root.Window.window.visibility !== Window.Hidden

    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    implicitWidth: 350
    implicitHeight: column.implicitHeight + 24

    Binding {
        target: root.viewModel
        property: "onScreen"
        value: root.onScreen
    }

    MenuBarTexts {
        id: panelTexts
    }

    Column {
        id: column
        x: 12
        y: 12
        width: root.implicitWidth - 24
        spacing: 10

        Column {
            width: parent.width
            spacing: 8
            MenuBarCpuCard {
                objectName: "cpuCard"
                width: parent.width
                viewModel: root.viewModel
                texts: panelTexts
            }
            MenuBarRamCard {
                objectName: "ramCard"
                width: parent.width
                viewModel: root.viewModel
                texts: panelTexts
            }
        }
        MenuBarNetworkCard {
            objectName: "networkCard"
            width: parent.width
            viewModel: root.viewModel
            texts: panelTexts
        }
        MenuBarStorageCard {
            objectName: "storageCard"
            width: parent.width
            viewModel: root.viewModel
            texts: panelTexts
        }
        MenuBarFooter {
            width: parent.width
            viewModel: root.viewModel
            texts: panelTexts
        }
    }
}
