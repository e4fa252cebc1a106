import QtQuick
import Tidewisp.Engine

// Stands in for the done screen until its own view lands. Reads
// viewModel.cleanedBytes; the page's doneCheckScale and particles are its own
// to animate.
Item {
    id: root
    objectName: "smartCleanDoneView"

    property Item page
    property SmartCleanViewModel viewModel

    Text {
        anchors.centerIn: parent
        text: root.viewModel ? root.viewModel.cleanedBytesText : ""
        font: Fonts.ui(16)
        color: TidewispTheme.textSecondary
        textFormat: Text.PlainText
    }
}
