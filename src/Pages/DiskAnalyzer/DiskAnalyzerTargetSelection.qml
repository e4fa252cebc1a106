import QtQuick
import Tidewisp.Kit
import Tidewisp.DiskAnalyzer

// The first screen: the mounted volumes, one card each, and the six quick-scan
// folders in a grid of three columns. A click on any card starts a scan of it
// through the view model. One vertical scroll view, no scroll indicators.
Flickable {
    id: root
    objectName: "diskAnalyzerTargetSelection"

    required property DiskAnalyzerViewModel viewModel
    required property DiskAnalyzerTexts texts

    readonly property bool hasVolumes: viewModel.volumes.length > 0

    contentWidth: width
    contentHeight: content.height
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    Column {
        id: content
        width: root.width
        spacing: 16
        bottomPadding: 24

        // Disks: only when there are volumes.
        Item {
            visible: root.hasVolumes
            width: parent.width
            height: disksHeader.implicitHeight + 20
            SectionHeader {
                id: disksHeader
                objectName: "disksHeader"
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom
                          leftMargin: 24; rightMargin: 24 }
                icon: "internaldrive.fill"
                title: root.texts.disksTitle
                subtitle: root.texts.disksSubtitle
                color: TidewispTheme.accent
            }
        }

        Repeater {
            model: root.viewModel.volumes
            delegate: StaggeredAnimation {
                id: volumeEntry
                objectName: "volumeEntry" + index
                required property diskAnalyzerVolumeInfo modelData
                required property int index
                isVisible: root.viewModel.appearAnimation
                x: 24
                width: root.width - 48
                DiskAnalyzerVolumeCard {
                    objectName: "volumeCard" + volumeEntry.index
                    volume: volumeEntry.modelData
                    isActive: root.viewModel.selectedVolumeId === volumeEntry.modelData.id
                    startupText: root.texts.startupBadge
                    ofText: root.texts.of
                    onClicked: root.viewModel.scanVolume(volumeEntry.modelData.id)
                }
            }
        }

        Item {
            width: parent.width
            height: quickHeader.implicitHeight + 8
            SectionHeader {
                id: quickHeader
                objectName: "quickScanHeader"
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom
                          leftMargin: 24; rightMargin: 24 }
                icon: "folder.fill"
                title: root.texts.quickScanTitle
                subtitle: root.texts.quickScanSubtitle
                color: SystemColors.teal
            }
        }

        Grid {
            id: grid
            objectName: "quickScanGrid"
            x: 24
            width: root.width - 48
            columns: 3
            columnSpacing: 12
            rowSpacing: 12
            readonly property real cellWidth: Math.max(10, (width - 2 * columnSpacing) / 3)

            Repeater {
                model: root.viewModel.quickScanTargets
                delegate: StaggeredAnimation {
                    id: quickEntry
                    objectName: "quickScanEntry" + index
                    required property diskAnalyzerQuickTarget modelData
                    required property int index
                    isVisible: root.viewModel.appearAnimation
                    width: grid.cellWidth
                    DiskAnalyzerQuickFolderCard {
                        objectName: "quickScanCard" + quickEntry.index
                        icon: quickEntry.modelData.icon
                        name: quickEntry.modelData.name
                        color: TidewispPalette.named(quickEntry.modelData.colorKey)
                        onClicked: root.viewModel.scanTarget(quickEntry.modelData.path, quickEntry.modelData.name)
                    }
                }
            }
        }
    }
}
