import QtQuick
import QtQuick.Layouts
import Tidewisp.Kit
import Tidewisp.Engine
import Tidewisp.Home

// The Home page: the health header, the CPU and RAM cards side by side, the
// storage and network cards and the quick actions, in one scrolling column.
//
// The page only reads AppState: every figure follows the shared state's
// refresh, and the page asks for none itself. Its one write is a quick
// action's page switch. Only the score label, the status message and the
// quick actions speak Arabic; the cards stay English and the layout mirrors.
Item {
    id: root
    objectName: "HomeView"

    readonly property HomeTexts texts: HomeTexts {
        arabic: AppState.isArabic
    }
    // False when the page is made, true once it has appeared: it starts the
    // quick actions' entrance, which so plays again on every visit.
    property bool isVisible: false
    // The machine's installed memory, read again whenever the memory figure
    // is published. Tests may set it.
    property real physicalMemory: {
        AppState.ramUsage // re-read on every refresh
        return HomeDisplay.physicalMemoryBytes()
    }

    readonly property alias healthHeader: healthHeader
    readonly property alias quickActions: quickActions

    // Appears once built, after every card has taken its hidden start: a
    // queued call, as the page runs no timer of its own.
    Component.onCompleted: Qt.callLater(() => root.isVisible = true)

    Flickable {
        id: scroll
        objectName: "homeScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.height
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            x: 28
            width: scroll.width - 56
            topPadding: 32
            // The spacing, then at least 32 points of space below the last card.
            bottomPadding: 16 + 32
            spacing: 16

            HomeHealthHeader {
                id: healthHeader
                width: column.width
                texts: root.texts
                score: AppState.healthScore
                arabic: AppState.isArabic
                cleanedBytes: AppState.cleanedBytes
            }

            RowLayout {
                width: column.width
                spacing: 12

                HomeCpuCard {
                    objectName: "cpuCard"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.alignment: Qt.AlignVCenter
                    texts: root.texts
                    cpuUsage: AppState.cpuUsage
                    temperature: AppState.cpuTemperature
                }
                HomeRamCard {
                    objectName: "ramCard"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.alignment: Qt.AlignVCenter
                    texts: root.texts
                    ramUsage: AppState.ramUsage
                    physicalMemory: root.physicalMemory
                }
            }

            HomeStorageCard {
                objectName: "storageCard"
                width: column.width
                texts: root.texts
                used: AppState.totalStorageUsed
                capacity: AppState.totalStorageCapacity
            }

            HomeNetworkCard {
                objectName: "networkCard"
                width: column.width
                texts: root.texts
                upload: AppState.networkUpload
                download: AppState.networkDownload
            }

            HomeQuickActions {
                id: quickActions
                width: column.width
                texts: root.texts
                arabic: AppState.isArabic
                isVisible: root.isVisible
            }
        }
    }
    DeferredScrollBar { flickable: scroll }
}
