import QtQuick
import QtQuick.Layouts
import Tidewisp.SmartClean

// The Smart Clean page's results state: the error banner after a failed
// clean, the scrolling list (legend, then the "Safe to Delete", "Use
// Caution" and "Protected" sections with their category tiles), and the
// selection bar while anything is selected. All of it reads and changes the
// page's SmartCleanViewModel.
//     SmartCleanResultsView { viewModel: root.viewModel }
Item {
    id: root
    objectName: "smartCleanResultsView"

    // The page's view model.
    property SmartCleanViewModel viewModel

    // The flattened rows (tests and tools reach the list through these).
    readonly property alias resultsModel: rows
    readonly property alias list: list

    implicitWidth: 700
    implicitHeight: 500

    SmartCleanResultsModel {
        id: rows
        viewModel: root.viewModel
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        SmartCleanResultsErrorBanner {
            id: banner
            objectName: "errorBanner"
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.topMargin: 8
            visible: root.viewModel !== null && root.viewModel.showsErrorBanner
            message: root.viewModel ? root.viewModel.errorMessage : ""
            // The message stays in the view model; only the banner goes.
            onClosed: root.viewModel.hasError = false
        }

        SmartCleanResultsList {
            id: list
            objectName: "resultsList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            model: rows
        }

        SmartCleanResultsSelectionBar {
            id: bar
            objectName: "selectionBar"
            Layout.fillWidth: true
            shown: root.viewModel !== null && root.viewModel.hasSelection
            sizeText: root.viewModel ? root.viewModel.totalCleanableBytesText : ""
            animated: list.animatesSelection
            animationSeconds: list.selectionAnimationSeconds
            onSelectAllSafe: root.viewModel.selectAllSafe()
            // The empty set, written straight to the selection.
            onDeselectAll: root.viewModel.selectedFileIDs = []
        }
    }
}
