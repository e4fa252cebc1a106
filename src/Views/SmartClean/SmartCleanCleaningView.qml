import QtQuick
import Tidewisp.Engine

// Stands in for the cleaning screen until its own view lands. Reads
// page.cleanProgress, page.cleaningBytes and page.particles.
Item {
    id: root
    objectName: "smartCleanCleaningView"

    property Item page
    property SmartCleanViewModel viewModel

    Text {
        anchors.centerIn: parent
        text: root.page && root.viewModel ? root.viewModel.percentText(root.page.cleanProgress) : ""
        font: Fonts.rounded(40, Font.Bold)
        color: TidewispTheme.textPrimary
        textFormat: Text.PlainText
    }
}
