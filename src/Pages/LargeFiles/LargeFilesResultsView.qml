pragma ComponentBehavior: Bound
import QtQuick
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

    LargeFilesChipBar {
        id: chipBar
        objectName: "chipBar"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        viewModel: root.viewModel
        texts: root.texts
        onChosen: (category) => {
            root.animateRows = true
            root.viewModel.selectedCategory = category
        }
    }

    Rectangle {
        id: chipDivider
        anchors { left: parent.left; right: parent.right; top: chipBar.bottom }
        height: 1
        color: TidewispTheme.separator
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
        // Room under the last row; a footer component would not build in a
        // file with bound components (Qt 6.4).
        bottomMargin: 80
        add: Transition {
            enabled: root.animateRows
            EaseInOut { property: "opacity"; from: 0; to: 1; curve: TidewispTheme.animationFast }
        }
        remove: Transition {
            enabled: root.animateRows
            SequentialAnimation {
                PropertyAction { property: "leaving"; value: true }
                EaseInOut { property: "opacity"; to: 0; curve: TidewispTheme.animationFast }
                PropertyAction { property: "leaving"; value: false }
            }
        }
        displaced: Transition {
            enabled: root.animateRows
            EaseInOut { property: "y"; curve: TidewispTheme.animationFast }
            // A row caught mid-fade by another change ends up fully shown.
            EaseInOut { property: "opacity"; to: 1; curve: TidewispTheme.animationFast }
        }
        // A row the list lets go of waits in its pool, hidden: the list hides
        // one itself only when no transition of it runs, so a row dropped
        // while still fading out (the next chip came first) would stay drawn,
        // and take clicks, where the list no longer has it.
        delegate: LargeFileRow {
            width: fileList.width
            listModel: rows
            revealTip: root.texts ? root.texts.showInFileManager : ""
            ListView.onPooled: visible = false
            ListView.onReused: visible = true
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
