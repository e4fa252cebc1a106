import QtQuick
import Qt5Compat.GraphicalEffects
import Tidewisp.Kit
import Tidewisp.Engine
import Tidewisp.DiskAnalyzer

// The scanning screen: the dial (halo, track, progress arc, the comet riding
// the arc's head, the turning spinner and the percentage), the folder being
// counted with the scanning dots, and once the walk has published its folders
// the "N items found — X" line. The geometry comes from the view model's
// dial(p); this only draws it.
Item {
    id: root
    objectName: "diskAnalyzerScanningView"

    required property DiskAnalyzerViewModel viewModel
    required property DiskAnalyzerTexts texts
    // The page's drawn progress (0 to 1) and the spinner's turn in degrees.
    property real drawnProgress: 0
    property real ringRotation: 0

    readonly property diskAnalyzerDial dial: viewModel.dial(drawnProgress)
    readonly property bool effectsSupported: GlassTheme.effectsSupported(GraphicsInfo.api)

    Column {
        anchors.centerIn: parent
        spacing: 32

        Item {
            id: dialItem
            objectName: "scanningDial"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 220
            height: 220

            // 1. The halo.
            Rectangle {
                objectName: "scanningHalo"
                anchors.centerIn: parent
                width: 220
                height: 220
                radius: 110
                color: "transparent"
                border.width: 2
                border.color: TidewispTheme.opacity(TidewispTheme.accent, 0.06)
                scale: root.dial.haloScale
                opacity: root.dial.haloOpacity
                Behavior on scale { Spring { response: 0.6; dampingFraction: 0.8 } }
                Behavior on opacity { Spring { response: 0.6; dampingFraction: 0.8 } }
            }
            // 2. The track.
            Rectangle {
                anchors.centerIn: parent
                width: 168
                height: 168
                radius: 84
                color: "transparent"
                border.width: 8
                border.color: TidewispTheme.fillFaint
            }
            // 3. The progress arc, from twelve o'clock.
            AngularGradientArc {
                objectName: "scanningArc"
                anchors.centerIn: parent
                diameter: 160
                lineWidth: 8
                progress: root.drawnProgress
                rotation: root.dial.arcStartDegrees
                startColor: TidewispTheme.accent
                middleColor: TidewispTheme.accentLight
                endColor: TidewispTheme.accent
            }
            // 4. The comet at the arc's head. The dial turns clockwise in
            // either layout, and x is never mirrored, so neither is the comet.
            Item {
                objectName: "scanningComet"
                x: dialItem.width / 2 + root.dial.cometX - 5
                y: dialItem.height / 2 + root.dial.cometY - 5
                width: 10
                height: 10
                opacity: root.dial.cometOpacity
                Rectangle {
                    id: cometDot
                    anchors.fill: parent
                    radius: 5
                    color: TidewispTheme.accent
                    visible: !root.effectsSupported
                }
                Loader {
                    anchors.centerIn: parent
                    active: root.effectsSupported
                    sourceComponent: RectangularGlow {
                        width: 10
                        height: 10
                        glowRadius: 6
                        spread: 0.2
                        cornerRadius: 5 + glowRadius
                        color: TidewispTheme.accent
                    }
                }
            }
            // 5. The spinner, a turn every 20 s.
            AngularGradientArc {
                anchors.centerIn: parent
                diameter: 120
                lineWidth: 3
                progress: 0.15
                // From 3 o'clock, a 0.15 turn long, turned by the page's angle.
                rotation: root.ringRotation
                startColor: TidewispTheme.opacity(TidewispTheme.accentLight, 0.3)
                middleColor: TidewispTheme.opacity(TidewispTheme.accentLight, 0.3)
                endColor: TidewispTheme.opacity(TidewispTheme.accentLight, 0.3)
            }
            // 6. The percentage (the sample's figure; the arc is what moves).
            Column {
                anchors.centerIn: parent
                spacing: 6
                NumericText {
                    objectName: "scanningPercent"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: Formatter.percentText(root.viewModel.shownProgress)
                    font: Fonts.rounded(32, Font.Bold)
                    color: TidewispTheme.textPrimary
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: root.texts.scanningLabel
                    font: Qt.font({ family: Fonts.uiFamily, pixelSize: 11, weight: Font.Medium, letterSpacing: 1.5 })
                    color: TidewispTheme.accent
                    textFormat: Text.PlainText
                }
            }
        }

        Column {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 10
            // A new folder crossfades with the one before over 0.15 s.
            Item {
                id: pathLine
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(pathText.implicitWidth, root.width - 120)
                height: pathText.implicitHeight
                readonly property string path: root.viewModel.currentScanPath
                onPathChanged: {
                    fade.stop()
                    outgoingPath.text = pathText.text
                    pathText.text = path
                    fade.start()
                }

                component PathText: Text {
                    property real maxWidth
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(implicitWidth, maxWidth)
                    elide: Text.ElideMiddle
                    font: Fonts.mono(11)
                    color: TidewispTheme.textMuted
                    textFormat: Text.PlainText
                }
                PathText {
                    id: outgoingPath
                    objectName: "scanningPathOutgoing"
                    maxWidth: root.width - 120
                    opacity: 0
                }
                PathText {
                    id: pathText
                    objectName: "scanningPath"
                    maxWidth: root.width - 120
                    Component.onCompleted: text = pathLine.path
                }
                ParallelAnimation {
                    id: fade
                    NumberAnimation { target: outgoingPath; property: "opacity"; from: 1; to: 0; duration: 150; easing.type: Easing.InOutQuad }
                    NumberAnimation { target: pathText; property: "opacity"; from: 0; to: 1; duration: 150; easing.type: Easing.InOutQuad }
                }
            }
            ScanDotsAnimation {
                anchors.horizontalCenter: parent.horizontalCenter
            }
        }

        Text {
            objectName: "scanningFound"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.viewModel.foundText
            opacity: text.length > 0 ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 200 } }
            font: Fonts.ui(12, Font.Medium)
            color: TidewispTheme.textSecondary
            textFormat: Text.PlainText
        }
    }
}
