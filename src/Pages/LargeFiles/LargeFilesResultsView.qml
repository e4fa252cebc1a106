import QtQuick
import Tidewisp.Engine
import Tidewisp.Kit
import Tidewisp.LargeFiles

// The results of a scan: the kind chips, the list of the shown kind's files
// and the bottom bar. Holds no state: the chips set the view model's kind,
// the rows and the bar change its selection.
Item {
    id: root
    objectName: "largeFilesResultsView"

    property LargeFilesViewModel viewModel
    property LargeFilesTexts texts

    readonly property LargeFilesListModel listModel: rows
    readonly property ListView list: fileList

    // A chip's filter change moves the rows on the fast curve: rows that
    // leave fade out, rows that come fade in, the others slide to their
    // places. Other changes of the list (a deletion, a new scan) are not
    // animated; they clear the flag before the list lays itself out.
    property bool animateRows: false

    signal deleteRequested()

    Connections {
        target: root.viewModel
        function onAllFilesChanged() { root.animateRows = false }
    }

    LargeFilesListModel {
        id: rows
        viewModel: root.viewModel
    }

    Flickable {
        id: chipBar
        objectName: "chipBar"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: chips.implicitHeight + 24
        contentWidth: chips.implicitWidth + 48
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        // A bar wider than the page starts at its leading edge, which is the
        // right one in a right-to-left layout.
        readonly property bool mirrored: LayoutMirroring.enabled
        function showLeadingEdge() {
            contentX = mirrored ? Math.max(0, contentWidth - width) : 0
        }
        onContentWidthChanged: if (mirrored) showLeadingEdge()
        onWidthChanged: if (mirrored) showLeadingEdge()
        onMirroredChanged: showLeadingEdge()
        Component.onCompleted: showLeadingEdge()

        Row {
            id: chips
            // From the leading edge: the right one in a right-to-left layout.
            x: LayoutMirroring.enabled ? Math.max(24, chipBar.width - 24 - width) : 24
            y: 12
            spacing: 6

            Repeater {
                model: root.viewModel ? root.viewModel.categoryCounts : []
                delegate: LargeFilesCategoryChip {
                    id: chip
                    required property var modelData
                    objectName: "chip_" + chip.modelData.title
                    visible: chip.modelData.count > 0 || chip.modelData.category === FileCategory.All
                    category: chip.modelData.category
                    title: chip.modelData.title
                    icon: chip.modelData.icon
                    colorKey: chip.modelData.colorKey
                    countText: chip.modelData.countText
                    totalSizeText: chip.modelData.totalSizeText
                    middleDot: root.texts ? root.texts.middleDot : ""
                    isSelected: root.viewModel !== null && root.viewModel.selectedCategory === chip.modelData.category
                    action: () => {
                        root.animateRows = true
                        root.viewModel.selectedCategory = chip.modelData.category
                    }
                }
            }
        }
    }

    Rectangle {
        id: chipDivider
        anchors { left: parent.left; right: parent.right; top: chipBar.bottom }
        height: 1
        color: Qt.rgba(1, 1, 1, 0.1)
        opacity: 0.2
    }

    ListView {
        id: fileList
        objectName: "fileList"
        anchors { left: parent.left; right: parent.right; top: chipDivider.bottom; bottom: bottomBar.top }
        clip: true
        model: rows
        spacing: 0
        reuseItems: true
        boundsBehavior: Flickable.StopAtBounds
        footer: Item { width: 1; height: 80 }
        add: Transition {
            enabled: root.animateRows
            EaseInOut { property: "opacity"; from: 0; to: 1; curve: TidewispTheme.animationFast }
        }
        remove: Transition {
            enabled: root.animateRows
            EaseInOut { property: "opacity"; to: 0; curve: TidewispTheme.animationFast }
        }
        displaced: Transition {
            enabled: root.animateRows
            EaseInOut { property: "y"; curve: TidewispTheme.animationFast }
            // A row caught mid-fade by another change ends up fully shown.
            EaseInOut { property: "opacity"; to: 1; curve: TidewispTheme.animationFast }
        }
        delegate: LargeFileRow {
            width: fileList.width
            listModel: rows
            revealTip: root.texts ? root.texts.showInFinder : ""
        }
    }

    LargeFilesBottomBar {
        id: bottomBar
        objectName: "bottomBar"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        viewModel: root.viewModel
        texts: root.texts
        onDeleteRequested: root.deleteRequested()
    }
}
