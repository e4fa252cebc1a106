pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import QtQuick.Shapes
import Qt5Compat.GraphicalEffects as Effects
import Tidewisp.Engine
import Tidewisp.Kit
import Tidewisp.SmartClean

// The Smart Clean page's cleaning state: a dial whose orange-to-red arc
// follows the clean's progress with three dots riding on its head and the
// percentage in its middle, sparks flying out of it, and below it the bytes
// handled so far over a thin progress bar with a moving highlight.
// Reads the view model's cleanProgress, cleaningBytes and particles; holds
// no button (the page header offers Cancel).
Item {
    id: root
    objectName: "smartCleanCleaningView"

    property SmartCleanViewModel viewModel

    // The clean's fraction and the bytes handled so far (the view model's).
    property real progress: viewModel ? viewModel.cleanProgress : 0
    // The same value as drawn (the arc, its dots and the bar), following the
    // page's spring of each progress step.
    property real drawnProgress: progress
    // The 6.4 lint has no qint64 type, so it cannot type this read.
    // qmllint disable type
    property real bytes: viewModel ? viewModel.cleaningBytes : 0
    // qmllint enable type
    readonly property string percentText: Formatter.percentText(progress)
    readonly property string bytesText: Formatter.byteCountText(bytes)
    readonly property bool effectsSupported: GlassTheme.effectsSupported(GraphicsInfo.api)

    // The bar's width, and where its fill ends and its highlight lies.
    readonly property real barWidth: 260
    readonly property real fillWidth: barWidth * Math.max(0, Math.min(1, drawnProgress))
    // Centred on the fill, then shifted by the fill's width less 30 points.
    readonly property real highlightCenter: fillWidth / 2 + (fillWidth - 30)

    // Where trailing dot `i` rides: 3 % of a turn behind the one before,
    // never back past the top.
    function dotAngle(i) {
        return Math.max(drawnProgress - 0.03 * i, 0) * 2 * Math.PI - Math.PI / 2
    }

    implicitWidth: 400
    implicitHeight: 500

    ColumnLayout {
        anchors.fill: parent
        spacing: 36

        Item { Layout.fillHeight: true }

        Item {
            id: dial
            objectName: "cleaningDial"
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 220
            implicitHeight: 220

            // The sparks, softened by a 1-point blur where effects draw.
            Item {
                id: sparks
                anchors.fill: parent
                layer.enabled: root.effectsSupported
                layer.effect: Effects.FastBlur { radius: 1 }

                Repeater {
                    model: root.viewModel ? root.viewModel.particles : null
                    delegate: SmartCleanParticleDot {}
                }
            }

            // Halo: a thin ring lit orange from within.
            Shape {
                anchors.fill: parent
                layer.enabled: root.effectsSupported
                layer.samples: 4
                ShapePath {
                    strokeColor: "transparent"
                    fillRule: ShapePath.OddEvenFill
                    fillGradient: RadialGradient {
                        centerX: 110; centerY: 110; centerRadius: 120
                        focalX: 110; focalY: 110
                        GradientStop { position: 0; color: TidewispTheme.opacity(SystemColors.orange, 0.15) }
                        GradientStop { position: 80 / 120; color: TidewispTheme.opacity(SystemColors.orange, 0.15) }
                        GradientStop { position: 1; color: "transparent" }
                    }
                    PathAngleArc { centerX: 110; centerY: 110; radiusX: 111; radiusY: 111; startAngle: 0; sweepAngle: 360; moveToStart: true }
                    PathAngleArc { centerX: 110; centerY: 110; radiusX: 109; radiusY: 109; startAngle: 0; sweepAngle: 360; moveToStart: true }
                }
            }

            // Track.
            Shape {
                anchors.centerIn: parent
                width: 180
                height: 180
                layer.enabled: root.effectsSupported
                layer.samples: 4
                ShapePath {
                    strokeColor: TidewispTheme.fillFaint
                    strokeWidth: 10
                    fillColor: "transparent"
                    capStyle: ShapePath.FlatCap
                    PathAngleArc { centerX: 90; centerY: 90; radiusX: 85; radiusY: 85; startAngle: 0; sweepAngle: 360; moveToStart: true }
                }
            }

            // The arc, from the top clockwise, with an orange glow.
            Item {
                anchors.centerIn: parent
                width: 180
                height: 180
                layer.enabled: root.effectsSupported
                layer.effect: Effects.Glow {
                    radius: 12
                    samples: 25
                    spread: 0
                    color: TidewispTheme.opacity(SystemColors.orange, 0.4)
                    transparentBorder: true
                }

                AngularGradientArc {
                    objectName: "cleaningArc"
                    anchors.centerIn: parent
                    rotation: -90
                    diameter: 170
                    lineWidth: 10
                    progress: root.drawnProgress
                    startColor: SystemColors.orange
                    middleColor: SystemColors.red
                    endColor: SystemColors.orange
                }
            }

            // Three dots on the head of the arc.
            Repeater {
                model: 3
                Rectangle {
                    required property int index
                    readonly property real angle: root.dotAngle(index)
                    objectName: "trailingDot" + index
                    width: 4 - index
                    height: width
                    radius: width / 2
                    x: dial.width / 2 + Math.cos(angle) * 85 - width / 2
                    y: dial.height / 2 + Math.sin(angle) * 85 - height / 2
                    color: Qt.rgba(1, 1, 1, 0.5 - 0.15 * index)
                    opacity: root.progress > 0.05 ? 1 : 0
                }
            }

            // The percentage over "Cleaning".
            Column {
                anchors.centerIn: parent
                spacing: 6

                Item {
                    anchors.horizontalCenter: parent.horizontalCenter
                    implicitWidth: percent.implicitWidth
                    implicitHeight: percent.implicitHeight
                    width: implicitWidth
                    height: implicitHeight

                    NumericText {
                        id: percent
                        objectName: "cleaningPercent"
                        text: root.percentText
                        value: root.progress
                        font: Fonts.rounded(40, Font.ExtraBold)
                        // Without effects the gradient's top colour alone.
                        color: SystemColors.orange
                        visible: !root.effectsSupported
                    }
                    Effects.LinearGradient {
                        anchors.fill: percent
                        visible: root.effectsSupported
                        source: percent
                        start: Qt.point(0, 0)
                        end: Qt.point(0, height)
                        gradient: Gradient {
                            GradientStop { position: 0; color: SystemColors.orange }
                            GradientStop { position: 1; color: SystemColors.red }
                        }
                    }
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Cleaning"
                    font.family: Fonts.uiFamily
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    font.letterSpacing: 2
                    color: SystemColors.orange
                    textFormat: Text.PlainText
                }
            }
        }

        Column {
            Layout.alignment: Qt.AlignHCenter
            spacing: 12

            NumericText {
                objectName: "cleaningBytes"
                anchors.horizontalCenter: parent.horizontalCenter
                text: root.bytesText
                value: root.bytes
                font: Fonts.rounded(20, Font.Bold)
                color: TidewispTheme.textPrimary
            }

            Item {
                id: bar
                objectName: "cleaningBar"
                anchors.horizontalCenter: parent.horizontalCenter
                width: root.barWidth
                height: 6
                // Figures and bars fill from the leading edge.
                readonly property bool mirrored: LayoutMirroring.enabled

                ContinuousRectangle {
                    anchors.fill: parent
                    radius: 4
                    color: TidewispTheme.fillFaint
                }
                ContinuousRectangle {
                    objectName: "cleaningBarFill"
                    x: bar.mirrored ? bar.width - width : 0
                    width: root.fillWidth
                    height: 6
                    radius: 4
                    mirrored: bar.mirrored
                    gradient: ({ start: Qt.point(0, 0.5), end: Qt.point(1, 0.5),
                                 stops: [ { position: 0, color: SystemColors.orange },
                                          { position: 1, color: SystemColors.red } ] })
                }
                ContinuousRectangle {
                    objectName: "cleaningBarHighlight"
                    readonly property real center: root.highlightCenter
                    x: bar.mirrored ? bar.width - center - width / 2 : center - width / 2
                    width: 30
                    height: 6
                    radius: 4
                    visible: root.progress > 0 && root.progress < 1
                    gradient: ({ start: Qt.point(0, 0.5), end: Qt.point(1, 0.5),
                                 stops: [ { position: 0, color: "transparent" },
                                          { position: 0.5, color: Qt.rgba(1, 1, 1, 0.3) },
                                          { position: 1, color: "transparent" } ] })
                }
            }
        }

        Item { Layout.fillHeight: true }
    }
}
