pragma ComponentBehavior: Bound

import QtQuick
import Tidewisp.Kit
import Tidewisp.RamBooster

// The memory-by-app card: a header with the count, then "Loading..." until
// the first scan ends, else one row per app, largest first.
RamBoosterSectionCard {
    id: root

    property RamBoosterViewModel viewModel: null
    property RamBoosterTexts texts: null

    readonly property RamBoosterMemoryByAppModel apps: RamBoosterMemoryByAppModel {
        viewModel: root.viewModel
    }

    Column {
        width: parent.width

        Item {
            width: parent.width
            height: title.height + 24

            SymbolImage {
                id: cpuIcon
                anchors { left: parent.left; leftMargin: 16; verticalCenter: title.verticalCenter }
                name: "cpu"
                size: 12
                color: TidewispTheme.accent
            }
            Text {
                id: title
                y: 16
                anchors { left: cpuIcon.right; leftMargin: 8 }
                text: root.texts ? root.texts.appsTitle : ""
                font: Fonts.rounded(14, Font.DemiBold)
                color: TidewispTheme.textPrimary
            }
            Text {
                objectName: "ramAppsCount"
                anchors { right: parent.right; rightMargin: 16; verticalCenter: title.verticalCenter }
                text: root.apps.countText
                font: Fonts.ui(11, Font.Medium)
                color: TidewispTheme.textMuted
            }
        }

        Item {
            objectName: "ramAppsLoading"
            visible: root.apps.count === 0
            width: parent.width
            height: visible ? loading.height + 48 : 0
            Text {
                id: loading
                anchors.centerIn: parent
                text: root.texts ? root.texts.loading : ""
                font: Fonts.ui(12)
                color: TidewispTheme.textMuted
            }
        }

        Repeater {
            model: root.apps

            RamBoosterAppRow {
                id: appRow
                width: root.width
                onTapped: root.apps.toggle(appRow.index)
            }
        }
    }
}
