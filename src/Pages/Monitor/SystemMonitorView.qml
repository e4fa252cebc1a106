import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Window
import Tidewisp.Engine
import Tidewisp.Kit
import Tidewisp.Monitor

// The System Monitor page: the header, the five-tab bar and, in a scroll view,
// only the selected tab's content, built from the view model's current
// figures when the tab is chosen.
//
// The page samples while someone can see it (MonitorPageFlow): it is shown,
// not leaving (the shell disables a page it fades out), and its window is
// neither hidden nor minimised. Coming on screen again starts the monitoring
// again; cards that have entered once do not enter again.
//
// The shell builds the page anew on every visit, so each visit starts with a
// new view model, the Overview tab and the cards' entrance.
Item {
    id: root
    objectName: "SystemMonitorView"

    // The page's own; tests hand in their own.
    property SystemMonitorViewModel viewModel: ownViewModel
    property int selectedTab: MonitorTab.Overview

    readonly property bool onScreen: visible && enabled && Window.window !== null
                                     && Window.visibility !== Window.Hidden
                                     && Window.visibility !== Window.Minimized
    readonly property bool isVisible: flow.isVisible
    readonly property alias flow: flow
    // The page's fixed words; the header and the tabs read them.
    readonly property MonitorTexts texts: MonitorTexts {
        arabic: AppState.isArabic
    }
    // The selected tab's content (null for an instant while it is built).
    readonly property Item tabContent: contentLoader.item as Item

    // Pressing a tab: the highlight and the content change together over
    // TidewispTheme.animationFast; the selected tab again changes nothing.
    function selectTab(tab) {
        if (tab === selectedTab || MonitorTab.label(tab) === "")
            return
        Animations.withAnimation(TidewispTheme.animationFast, () => root.selectedTab = tab)
    }

    // Made with the page and dropped with it; it reads nothing until the
    // flow starts it.
    SystemMonitorViewModel {
        id: ownViewModel
    }

    MonitorPageFlow {
        id: flow
        viewModel: root.viewModel
        appState: AppState
    }
    // Bound by name: written in place, "onScreen" would read as a handler.
    Binding {
        target: flow
        property: "onScreen"
        value: root.onScreen
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        MonitorHeader {
            objectName: "monitorHeader"
            Layout.fillWidth: true
            texts: root.texts
            uptime: root.viewModel.uptime
            pulsing: root.onScreen
        }

        MonitorDivider { Layout.fillWidth: true }

        MonitorTabBar {
            objectName: "monitorTabBar"
            Layout.fillWidth: true
            selectedTab: root.selectedTab
            onSelected: tab => root.selectTab(tab)
        }

        MonitorDivider { Layout.fillWidth: true }

        Flickable {
            id: scroller
            objectName: "monitorScroll"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: contentLoader.height + 48
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

            Loader {
                id: contentLoader
                objectName: "monitorTabContent"
                x: 24
                y: 24
                width: scroller.width - 48
                height: root.tabContent ? root.tabContent.implicitHeight : 0
                sourceComponent: [overviewTab, processesTab, networkTab, dataTab, storageTab][root.selectedTab]

                // How many contents have been built; the first one shows at once.
                property int loads: 0

                // A new tab's content fades in over the change's curve.
                onLoaded: {
                    scroller.contentY = 0
                    if (loads++ === 0)
                        return
                    fadeIn.stop()
                    opacity = 0
                    fadeIn.start()
                }
                EaseInOut {
                    id: fadeIn
                    target: contentLoader
                    property: "opacity"
                    to: 1
                    curve: TidewispTheme.animationFast
                }
            }
        }
    }

    // The tabs read the page's ids from their Loader's components, which
    // stay unbound: Qt 6.4's Loader refuses a component bound to its file.
    // qmllint disable unqualified
    Component {
        id: overviewTab
        MonitorOverviewTab {
            viewModel: root.viewModel
            texts: root.texts
            isVisible: root.isVisible
        }
    }
    Component {
        id: processesTab
        MonitorProcessesTab {
            viewModel: root.viewModel
            texts: root.texts
            isVisible: root.isVisible
        }
    }
    Component {
        id: networkTab
        MonitorNetworkTab {
            viewModel: root.viewModel
            texts: root.texts
            isVisible: root.isVisible
        }
    }
    Component {
        id: dataTab
        MonitorDataTab {}
    }
    Component {
        id: storageTab
        MonitorStorageTab {
            viewModel: root.viewModel
            texts: root.texts
            isVisible: root.isVisible
        }
    }
    // qmllint enable unqualified
}
