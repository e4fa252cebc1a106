pragma ComponentBehavior: Bound

import QtQuick
import Tidewisp.Monitor

// The five tab buttons at the leading edge, in MonitorTab's order. Pressing
// one asks for its tab through `selected(tab)`; the page decides.
Item {
    id: root

    property int selectedTab: MonitorTab.Overview
    signal selected(int tab)

    implicitHeight: row.implicitHeight + 16
    implicitWidth: row.implicitWidth + 48

    Row {
        id: row
        anchors { left: parent.left; leftMargin: 24; verticalCenter: parent.verticalCenter }
        spacing: 2

        Repeater {
            model: MonitorTab.allCases
            delegate: MonitorTabButton {
                required property int modelData
                tab: modelData
                isSelected: modelData === root.selectedTab
                onClicked: root.selected(modelData)
            }
        }
    }
}
