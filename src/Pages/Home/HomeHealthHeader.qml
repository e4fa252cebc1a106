import QtQuick
import QtQuick.Layouts
import QtQuick.Shapes
import Tidewisp.Kit
import Tidewisp.Home

// The health header: the score on its ring over a soft glow, the status
// message, the status dot and label, and the cleaned total. The ring fills
// by itself when the page appears; a new score moves the ring and rolls the
// digits, while colours and words switch at once.
HomeCard {
    id: root

    required property HomeTexts texts
    // AppState's figures, handed in so the header only lays out.
    property int score: 0
    property bool arabic: false
    property real cleanedBytes: 0

    readonly property alias ring: ring
    readonly property alias scoreText: scoreText

    padding: 16

    RowLayout {
        spacing: 16

        Item {
            objectName: "healthDial"
            implicitWidth: 120
            implicitHeight: 120
            Layout.alignment: Qt.AlignVCenter

            // The glow: the accent fading out from 30 to 70 points.
            Shape {
                anchors.fill: parent
                ShapePath {
                    strokeColor: "transparent"
                    fillGradient: RadialGradient {
                        centerX: 60
                        centerY: 60
                        centerRadius: 70
                        focalX: 60
                        focalY: 60
                        focalRadius: 30
                        GradientStop { position: 0; color: TidewispTheme.opacity(TidewispTheme.accent, 0.1) }
                        GradientStop { position: 1; color: "transparent" }
                    }
                    PathAngleArc {
                        centerX: 60
                        centerY: 60
                        radiusX: 60
                        radiusY: 60
                        startAngle: 0
                        sweepAngle: 360
                    }
                }
            }

            AnimatedProgressRing {
                id: ring
                objectName: "healthRing"
                anchors.centerIn: parent
                progress: root.score / 100
                lineWidth: 8
                size: 90
                gradient: TidewispTheme[HomeDisplay.healthGradient(root.score)]
            }

            Column {
                anchors.centerIn: parent
                spacing: 2

                NumericText {
                    id: scoreText
                    objectName: "healthScoreText"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: HomeDisplay.scoreText(root.score)
                    value: root.score
                    rollCurve: TidewispTheme.animationSpring
                    font: Fonts.rounded(32, Font.Bold)
                    color: TidewispTheme.textPrimary
                }
                Text {
                    objectName: "healthScoreLabel"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: root.texts.healthScore
                    font: Fonts.ui(9, Font.Medium)
                    color: TidewispTheme.textSecondary
                    textFormat: Text.PlainText
                }
            }
        }

        ColumnLayout {
            Layout.alignment: Qt.AlignVCenter
            Layout.fillWidth: true
            spacing: 8

            Text {
                objectName: "statusMessage"
                horizontalAlignment: Text.AlignLeft // the leading edge, mirrored right to left
                Layout.fillWidth: true
                text: HomeDisplay.statusMessage(root.score, root.arabic)
                font: Fonts.rounded(16, Font.Bold)
                color: TidewispTheme.textPrimary
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
            }
            // Texts that change with the score fill the column's width, so
            // their place never rests on a width the layout measured before.
            RowLayout {
                Layout.fillWidth: true
                spacing: 4
                Rectangle {
                    objectName: "statusDot"
                    implicitWidth: 6
                    implicitHeight: 6
                    radius: 3
                    color: TidewispPalette.named(HomeDisplay.healthColor(root.score))
                }
                Text {
                    objectName: "statusLabel"
                    horizontalAlignment: Text.AlignLeft // the leading edge, mirrored right to left
                    Layout.fillWidth: true
                    text: HomeDisplay.statusLabel(root.score)
                    font: Fonts.latin(11)
                    color: TidewispTheme.textSecondary
                    textFormat: Text.PlainText
                }
            }
            Text {
                objectName: "cleanedLine"
                horizontalAlignment: Text.AlignLeft // the leading edge, mirrored right to left
                Layout.fillWidth: true
                text: HomeDisplay.cleanedText(root.cleanedBytes)
                font: Fonts.latin(11)
                color: TidewispTheme.textMuted
                textFormat: Text.PlainText
            }
        }
    }
}
