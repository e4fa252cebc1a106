import QtQuick
import Tidewisp.Engine

// Stands in for the results screen until its own view lands. The page gives
// every state view `page` (the SmartCleanView, whose state it may read and
// write) and `viewModel` (the page's SmartCleanViewModel).
Item {
    id: root
    objectName: "smartCleanResultsView"

    property Item page
    property SmartCleanViewModel viewModel

    implicitWidth: 400
    implicitHeight: 200

    Text {
        anchors.centerIn: parent
        text: root.viewModel ? root.viewModel.itemCountText(root.viewModel.scanResults.length) : ""
        font: Fonts.ui(14)
        color: TidewispTheme.textSecondary
        textFormat: Text.PlainText
    }
}
