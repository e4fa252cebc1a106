import QtQuick
import QtQuick.Layouts
import QtQuick.Shapes
import Qt5Compat.GraphicalEffects as Effects
import Tidewisp.Kit
import Tidewisp.SmartClean

// The Smart Clean page's done state: a check mark on a hexagon that pops in
// with a burst of 20 coloured particles, then "All Clean! ✨", the bytes freed
// and a closing line, in English or Arabic. The page drives the check's scale
// and the view model the burst (both start when the done state begins).
// Holds no button (the page header offers Scan Again).
Item {
    id: root
    objectName: "smartCleanDoneView"

    property SmartCleanViewModel viewModel
    property SmartCleanTexts texts
    // The check's scale, as the page animates it.
    property real checkScale: 1

    readonly property string headline: texts ? texts.doneHeadline : ""
    readonly property string freedPrefix: texts ? texts.doneFreedPrefix : ""
    readonly property string freedSuffix: texts ? texts.doneFreedSuffix : ""
    readonly property string closingLine: texts ? texts.doneClosingLine : ""
    readonly property string freedText: viewModel ? viewModel.cleanedBytesText : ""
    readonly property bool effectsSupported: GlassTheme.effectsSupported(GraphicsInfo.api)

    implicitWidth: 400
    implicitHeight: 500

    ColumnLayout {
        anchors.fill: parent
        spacing: 28

        Item { Layout.fillHeight: true }

        Item {
            id: emblem
            objectName: "doneEmblem"
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 200
            implicitHeight: 200

            // The burst, sharp.
            Item {
                anchors.fill: parent
                Repeater {
                    model: root.viewModel ? root.viewModel.particles : null
                    delegate: SmartCleanParticleDot {}
                }
            }

            // A faint ring.
            Shape {
                anchors.centerIn: parent
                width: 202
                height: 202
                layer.enabled: root.effectsSupported
                layer.samples: 4
                ShapePath {
                    strokeColor: TidewispTheme.opacity(TidewispTheme.success, 0.1)
                    strokeWidth: 2
                    fillColor: "transparent"
                    capStyle: ShapePath.FlatCap
                    PathAngleArc { centerX: 101; centerY: 101; radiusX: 100; radiusY: 100; startAngle: 0; sweepAngle: 360; moveToStart: true }
                }
            }

            // The glow: green at the centre, clear from 80 points out.
            Shape {
                anchors.centerIn: parent
                width: 180
                height: 180
                ShapePath {
                    strokeColor: "transparent"
                    fillGradient: RadialGradient {
                        centerX: 90; centerY: 90; centerRadius: 80
                        focalX: 90; focalY: 90
                        GradientStop { position: 0; color: TidewispTheme.opacity(TidewispTheme.success, 0.2) }
                        GradientStop { position: 20 / 80; color: TidewispTheme.opacity(TidewispTheme.success, 0.2) }
                        GradientStop { position: 1; color: "transparent" }
                    }
                    PathAngleArc { centerX: 90; centerY: 90; radiusX: 90; radiusY: 90; startAngle: 0; sweepAngle: 360; moveToStart: true }
                }
            }

            HexagonShape {
                anchors.centerIn: parent
                width: 120
                height: 120
                fillGradient: LinearGradient {
                    x1: 0; y1: 0; x2: 0; y2: 120
                    GradientStop { position: 0; color: TidewispTheme.opacity(TidewispTheme.success, 0.15) }
                    GradientStop { position: 1; color: TidewispTheme.opacity(TidewispTheme.success, 0.03) }
                }
            }
            HexagonShape {
                anchors.centerIn: parent
                width: 120
                height: 120
                strokeColor: TidewispTheme.opacity(TidewispTheme.success, 0.2)
                strokeWidth: 1.5
            }

            // The check mark, scaled by checkScale, glowing.
            Item {
                objectName: "doneCheck"
                anchors.centerIn: parent
                width: 44
                height: 44
                scale: root.checkScale
                layer.enabled: root.effectsSupported
                layer.effect: Effects.Glow {
                    radius: 15
                    samples: 31
                    spread: 0
                    color: TidewispTheme.opacity(TidewispTheme.success, 0.5)
                    transparentBorder: true
                }

                SymbolImage {
                    objectName: "doneCheckSymbol"
                    anchors.fill: parent
                    name: "checkmark"
                    size: 44
                    weight: Font.ExtraBold // the heavy weight
                    color: TidewispTheme.success
                }
            }
        }

        Column {
            Layout.alignment: Qt.AlignHCenter
            spacing: 8

            Text {
                objectName: "doneHeadline"
                anchors.horizontalCenter: parent.horizontalCenter
                text: root.headline
                font: Fonts.rounded(24, Font.Bold)
                color: TidewispTheme.textPrimary
                textFormat: Text.PlainText
            }

            Row {
                objectName: "doneAmount"
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 4

                Text {
                    objectName: "doneFreedPrefix"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.freedPrefix
                    font: Fonts.ui(16)
                    color: TidewispTheme.textSecondary
                    textFormat: Text.PlainText
                }
                Text {
                    objectName: "doneFreedBytes"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.freedText
                    font: Fonts.ui(16, Font.Bold)
                    color: TidewispTheme.success
                    textFormat: Text.PlainText
                }
                Text {
                    objectName: "doneFreedSuffix"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.freedSuffix
                    font: Fonts.ui(16)
                    color: TidewispTheme.textSecondary
                    textFormat: Text.PlainText
                }
            }

            Text {
                objectName: "doneClosingLine"
                anchors.horizontalCenter: parent.horizontalCenter
                topPadding: 4
                text: root.closingLine
                font: Fonts.ui(13)
                color: TidewispTheme.textMuted
                textFormat: Text.PlainText
            }
        }

        Item { Layout.fillHeight: true }
    }
}
