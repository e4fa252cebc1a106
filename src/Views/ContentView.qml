import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tidewisp.Engine

// The navigation shell: the sidebar beside the page for AppState.selectedPage.
Item {
    id: root
    objectName: "contentView"

    readonly property var pages: [
        { page: AppState.Home, title: "Home", file: "HomeView.qml" },
        { page: AppState.SmartClean, title: "Smart Clean", file: "SmartCleanView.qml" },
        { page: AppState.LargeFiles, title: "Large Files", file: "LargeFilesView.qml" },
        { page: AppState.DiskAnalyzer, title: "Disk Analyzer", file: "DiskAnalyzerView.qml" },
        { page: AppState.RamBooster, title: "Free Up RAM", file: "RamBoosterView.qml" },
        { page: AppState.AppUninstaller, title: "Apps", file: "AppUninstallerView.qml" },
        { page: AppState.SystemMonitor, title: "Monitor", file: "SystemMonitorView.qml" },
        { page: AppState.Settings, title: "Settings", file: "SettingsView.qml" }
    ]

    Rectangle {
        id: sidebar
        width: 230
        anchors { top: parent.top; bottom: parent.bottom; left: parent.left }
        color: "#151A23"

        Column {
            anchors { fill: parent; margins: 12; topMargin: 40 }
            spacing: 4
            Repeater {
                model: root.pages
                delegate: Rectangle {
                    required property var modelData
                    width: parent.width
                    height: 36
                    radius: 8
                    color: AppState.selectedPage === modelData.page ? "#263247" : "transparent"
                    Text {
                        anchors { verticalCenter: parent.verticalCenter; left: parent.left; leftMargin: 12 }
                        text: modelData.title
                        color: "white"
                        font.pixelSize: 14
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: AppState.selectedPage = modelData.page
                    }
                }
            }
        }
    }

    Loader {
        id: pageLoader
        anchors { top: parent.top; bottom: parent.bottom; left: sidebar.right; right: parent.right }
        source: {
            for (const p of root.pages)
                if (p.page === AppState.selectedPage)
                    return p.file
            return ""
        }
    }
}
