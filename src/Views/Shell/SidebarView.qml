pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Tidewisp.Engine
import Tidewisp.Kit

// The sidebar: the app's icon and name, one row per page in AppState.Page
// order, and the storage card at the bottom. A row click selects its page.
GlassSidebarBackground {
    id: sidebar

    // Icons of the pages' rows, in AppState.Page order.
    readonly property var rowIcons: [
        "house.fill", "sparkles", "doc.badge.gearshape.fill", "chart.pie.fill",
        "bolt.circle.fill", "archivebox.fill", "chart.bar.fill", "gearshape.fill"
    ]
    readonly property alias rows: rowRepeater

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // Header: the same texts in both languages.
        Column {
            objectName: "sidebarHeader"
            Layout.fillWidth: true
            Layout.topMargin: 24
            Layout.bottomMargin: 20
            Layout.leftMargin: 18
            Layout.rightMargin: 18
            spacing: 2

            AppIconView {
                size: 80
                anchors.horizontalCenter: parent.horizontalCenter
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Tidewisp"
                font: Fonts.rounded(17, Font.Bold)
                color: TidewispTheme.textPrimary
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "System Cleaner"
                font: Fonts.ui(10, Font.Medium)
                color: TidewispTheme.textMuted
            }
        }

        Column {
            objectName: "sidebarRows"
            Layout.fillWidth: true
            Layout.leftMargin: 14
            Layout.rightMargin: 14
            spacing: 2

            Repeater {
                id: rowRepeater
                model: 8
                delegate: StaggeredAnimation {
                    id: entry
                    required index
                    width: parent.width
                    isVisible: true

                    GlassSidebarItem {
                        objectName: "sidebarRow" + entry.index
                        title: {
                            AppState.currentLanguage // re-titled at once on a switch
                            return AppState.pageTitle(entry.index)
                        }
                        icon: sidebar.rowIcons[entry.index]
                        isSelected: AppState.selectedPage === entry.index
                        r: 12
                        onAction: Animations.withAnimation(TidewispTheme.animationSpring,
                                                           () => AppState.selectedPage = entry.index)
                    }
                }
            }
        }

        Item {
            Layout.fillHeight: true
        }

        StorageBarView {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.bottomMargin: 20
        }
    }
}
