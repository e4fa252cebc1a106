import QtQuick
import Tidewisp.Kit
import Tidewisp.RamBooster

// The memory overview card: the ring at the leading edge; beside it the five
// breakdown rows and, from the third sample on, the pressure history.
RamBoosterSectionCard {
    id: root

    property RamBoosterViewModel viewModel: null
    property RamBoosterTexts texts: null
    property real ringRotation: 0

    padding: 24

    Item {
        width: parent.width
        height: Math.max(ring.height, column.height)

        RamBoosterMemoryRing {
            id: ring
            anchors { left: parent.left; verticalCenter: parent.verticalCenter }
            width: 180
            height: 180
            viewModel: root.viewModel
            texts: root.texts
            hairlineRotation: root.ringRotation
        }

        Column {
            id: column
            anchors { left: ring.right; leftMargin: 24; right: parent.right; verticalCenter: parent.verticalCenter }
            spacing: 0

            Column {
                width: parent.width
                spacing: 10
                RamBoosterStatRow {
                    width: parent.width
                    label: root.texts ? root.texts.active : ""
                    value: root.viewModel ? root.viewModel.activeText : ""
                    tint: TidewispTheme.accent
                    icon: "app.fill"
                }
                RamBoosterStatRow {
                    width: parent.width
                    label: root.texts ? root.texts.wired : ""
                    value: root.viewModel ? root.viewModel.wiredText : ""
                    tint: TidewispTheme.opacity(SystemColors.red, 0.8)
                    icon: "lock.fill"
                }
                RamBoosterStatRow {
                    width: parent.width
                    label: root.texts ? root.texts.compressed : ""
                    value: root.viewModel ? root.viewModel.compressedText : ""
                    tint: SystemColors.orange
                    icon: "arrow.down.doc.fill"
                }
                RamBoosterStatRow {
                    width: parent.width
                    label: root.texts ? root.texts.reclaimable : ""
                    value: root.viewModel ? root.viewModel.reclaimableText : ""
                    tint: SystemColors.purple
                    icon: "arrow.uturn.down.circle.fill"
                }
                RamBoosterStatRow {
                    width: parent.width
                    label: root.texts ? root.texts.free : ""
                    value: root.viewModel ? root.viewModel.freeText : ""
                    tint: SystemColors.green
                    icon: "checkmark.circle.fill"
                }
            }

            Item {
                width: 1
                height: 12
            }

            RamBoosterPressureChart {
                objectName: "ramPressureChart"
                visible: root.viewModel !== null && root.viewModel.historyShown
                width: parent.width
                height: visible ? 35 : 0
                viewModel: root.viewModel
                texts: root.texts
            }
        }
    }
}
