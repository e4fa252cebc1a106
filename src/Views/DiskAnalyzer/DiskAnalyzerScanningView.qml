import QtQuick
import Tidewisp.Engine

// The scanning screen: the progress dial, the folder being counted and the
// files counted so far, stacked in the middle 32 points apart.
Item {
    id: root
    objectName: "diskAnalyzerScanningView"

    required property DiskAnalyzerViewModel viewModel
    // The page's drawn progress (0 to 1) and the dial's turn in degrees.
    property real drawnProgress: 0
    property real ringRotation: 0

    Column {
        anchors.centerIn: parent
        spacing: 32

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 200
            height: 200
            GradientArc {
                objectName: "scanningArc"
                anchors.fill: parent
                lineWidth: 8
                progress: root.drawnProgress
                gradient: TidewispTheme.accentGradient
                trackColor: Qt.rgba(1, 1, 1, 0.06)
                mirrored: LayoutMirroring.enabled
            }
            Text {
                objectName: "scanningPercent"
                anchors.centerIn: parent
                // The figure jumps to each sample (the arc is what moves), so a
                // spring's overshoot never reads as more than 100%.
                text: root.viewModel.percentText(root.viewModel.shownProgress)
                font: Fonts.rounded(34, Font.Bold)
                color: TidewispTheme.textPrimary
                textFormat: Text.PlainText
            }
        }

        Text {
            objectName: "scanningPath"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, root.width - 80)
            text: root.viewModel.currentScanPath
            elide: Text.ElideMiddle
            font: Fonts.ui(12)
            color: TidewispTheme.textSecondary
            textFormat: Text.PlainText
        }
    }
}
