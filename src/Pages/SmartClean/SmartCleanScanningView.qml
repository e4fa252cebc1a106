import QtQuick
import QtQuick.Shapes
import Tidewisp.Engine
import Tidewisp.Kit
import Tidewisp.SmartClean

// The Smart Clean page during a scan: a dial with the progress arc, its
// glowing head and the percentage, the path being scanned, and the scanning
// dots. Holds no state: the page drives every value.
Item {
    id: root
    objectName: "smartCleanScanningView"

    // The page's view model.
    property SmartCleanViewModel viewModel
    // The simulated progress, 0 to 1: the percentage shows it at once.
    property real progress: viewModel ? viewModel.scanProgress : 0
    // The same value as drawn, following the page's animations of it (the
    // arc, its head and the halo).
    property real drawnProgress: progress
    // The text the scan reported last.
    property string scanPath: viewModel ? viewModel.currentScanPath : ""
    // Degrees of the spinner (the page's idle ring rotation).
    property real spinnerRotation: 0

    readonly property string percentText: Formatter.percentText(progress)


    Column {
        anchors.centerIn: parent
        width: parent.width
        spacing: 32

        Item {
            id: dial
            objectName: "scanDial"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 222
            height: 222

            readonly property real p: root.drawnProgress

            // Halo: small and faint until the scan shows progress.
            Rectangle {
                objectName: "scanHalo"
                anchors.centerIn: parent
                width: 222
                height: 222
                radius: width / 2
                color: "transparent"
                border.width: 2
                border.color: TidewispTheme.opacity(TidewispTheme.accent, 0.06)
                readonly property bool started: root.progress > 0
                scale: started ? 1 : 0.8
                opacity: started ? 1 : 0.5
                Behavior on scale { ProgressCurve {} }
                Behavior on opacity { ProgressCurve {} }
            }

            // Track.
            Rectangle {
                anchors.centerIn: parent
                width: 168
                height: 168
                radius: width / 2
                color: "transparent"
                border.width: 8
                border.color: TidewispTheme.fillFaint
            }

            // Progress arc from the top, clockwise.
            AngularGradientArc {
                objectName: "scanArc"
                anchors.centerIn: parent
                diameter: 160
                lineWidth: 8
                progress: dial.p
                rotation: -90
                startColor: TidewispTheme.accent
                middleColor: TidewispTheme.accentLight
                endColor: TidewispTheme.accent
            }

            // Head: a soft accent glow at the arc's end.
            Shape {
                id: head
                objectName: "scanHead"
                readonly property real angle: 2 * Math.PI * dial.p - Math.PI / 2
                width: 34
                height: 34
                x: dial.width / 2 + 80 * Math.cos(angle) - width / 2
                y: dial.height / 2 + 80 * Math.sin(angle) - height / 2
                opacity: dial.p > 0.02 ? 0.8 : 0
                Behavior on opacity { ProgressCurve {} }
                // A 10-point dot blurred with radius 6, as a radial falloff.
                ShapePath {
                    strokeColor: "transparent"
                    fillGradient: RadialGradient {
                        centerX: 17
                        centerY: 17
                        centerRadius: 17
                        focalX: 17
                        focalY: 17
                        focalRadius: 0
                        GradientStop { position: 0; color: TidewispTheme.opacity(TidewispTheme.accent, 0.85) }
                        GradientStop { position: 0.25; color: TidewispTheme.opacity(TidewispTheme.accent, 0.6) }
                        GradientStop { position: 0.55; color: TidewispTheme.opacity(TidewispTheme.accent, 0.18) }
                        GradientStop { position: 1; color: TidewispTheme.opacity(TidewispTheme.accent, 0) }
                    }
                    PathAngleArc { centerX: 17; centerY: 17; radiusX: 17; radiusY: 17; startAngle: 0; sweepAngle: 360 }
                }
            }

            // Spinner: a short light arc going round with the idle ring. The
            // arc is geometry turned with its item, so its edges are smooth
            // at every angle (a turned picture of it would be resampled and
            // show its pixels as steps).
            GradientArc {
                objectName: "scanSpinner"
                anchors.centerIn: parent
                // The 120-point circle with its 3-point line inside the item.
                width: 123
                height: 123
                lineWidth: 3
                progress: 0.15
                color: TidewispTheme.opacity(TidewispTheme.accentLight, 0.3)
                // The arc runs from 12 o'clock; the spinner's from 3 o'clock.
                rotation: root.spinnerRotation + 90
            }

            // Centre: the percentage and the label.
            Column {
                anchors.centerIn: parent
                spacing: 6

                NumericText {
                    objectName: "scanPercent"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: root.percentText
                    value: root.progress
                    font: Fonts.rounded(32, Font.Bold)
                    color: TidewispTheme.textPrimary
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Scanning"
                    font.family: Fonts.uiFamily
                    font.pixelSize: 11
                    font.weight: Font.Medium
                    font.letterSpacing: 1.5
                    color: TidewispTheme.accent
                    textFormat: Text.PlainText
                }
            }
        }

        Column {
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width
            spacing: 10

            // The path, cut in the middle when too long; a new path fades in
            // over the old one.
            Item {
                id: pathLine
                objectName: "scanPathLine"
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.max(0, parent.width - 120)
                height: pathMetrics.height

                property string shown: root.scanPath
                property string previous: ""

                onShownChanged: {
                    previous = current.text
                    current.text = shown
                    fade.restart()
                }

                Text {
                    id: old
                    anchors.fill: parent
                    text: pathLine.previous
                    visible: opacity > 0
                    opacity: 1 - current.opacity
                    font: Fonts.mono(11)
                    color: TidewispTheme.textMuted
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideMiddle
                    maximumLineCount: 1
                    textFormat: Text.PlainText
                }
                Text {
                    id: current
                    objectName: "scanPathText"
                    anchors.fill: parent
                    text: root.scanPath
                    font: Fonts.mono(11)
                    color: TidewispTheme.textMuted
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideMiddle
                    maximumLineCount: 1
                    textFormat: Text.PlainText
                }
                NumberAnimation {
                    id: fade
                    target: current
                    property: "opacity"
                    from: 0
                    to: 1
                    duration: 150
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1]
                }
                FontMetrics {
                    id: pathMetrics
                    font: Fonts.mono(11)
                }
            }

            ScanDotsAnimation {
                anchors.horizontalCenter: parent.horizontalCenter
            }
        }
    }

    // The curve of the progress step that changed the value: the page's
    // ticks ease out over 0.15 s.
    component ProgressCurve: NumberAnimation {
        duration: 150
        easing.type: Easing.BezierSpline
        easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
    }
}
