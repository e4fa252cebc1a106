import QtQuick
import Tidewisp.Kit
import Tidewisp.LargeFiles

// A scan under way: the ring with the scan's progress and a spinner arc
// around the magnifying glass, and under it what the scan reported last.
// The ring shows no percentage; its arc is the only figure.
Item {
    id: root
    objectName: "largeFilesScanningView"

    property LargeFilesTexts texts
    property real progress: 0
    property string scanPath

    // The spinner's angle, taken from the clock whenever the progress moves
    // (it has no timer of its own).
    readonly property real spinnerAngle: {
        root.progress
        return (Date.now() / 1000 % 360) * 60
    }

    Column {
        anchors.centerIn: parent
        width: parent.width
        spacing: 28

        Item {
            id: ring
            objectName: "scanRing"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 148
            height: 148

            // The track's line lies on the 140-point circle like the arc's
            // (a border is drawn inside the rectangle, hence 140 + 8).
            Rectangle {
                objectName: "scanTrack"
                anchors.centerIn: parent
                width: 148
                height: 148
                radius: 74
                color: "transparent"
                border.width: 8
                border.color: TidewispTheme.fillFaint
            }
            AngularGradientArc {
                objectName: "scanArc"
                anchors.centerIn: parent
                diameter: 140
                lineWidth: 8
                progress: root.progress
                rotation: -90
                startColor: TidewispTheme.accent
                middleColor: TidewispTheme.accentLight
                endColor: TidewispTheme.accent
            }
            // The spinner: geometry turned with its item, smooth at every
            // angle and at any place (a turned picture of it is resampled,
            // in steps, and at a half-pixel place drops whole pixels).
            GradientArc {
                objectName: "scanSpinner"
                anchors.centerIn: parent
                // The 110-point circle with its 3-point line inside the item.
                width: 113
                height: 113
                lineWidth: 3
                progress: 0.15
                color: TidewispTheme.opacity(TidewispTheme.accentLight, 0.3)
                // The arc runs from 12 o'clock; the spinner's from 3 o'clock.
                rotation: root.spinnerAngle + 90
            }
            Column {
                anchors.centerIn: parent
                spacing: 4
                SymbolImage {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "magnifyingglass"
                    size: 24
                    weight: Font.Medium
                    color: TidewispTheme.accent
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: root.texts ? root.texts.scanning : ""
                    font.family: Fonts.uiFamily
                    font.pixelSize: 10
                    font.weight: Font.Medium
                    font.letterSpacing: 1
                    color: TidewispTheme.accent
                    textFormat: Text.PlainText
                }
            }
        }

        Text {
            objectName: "scanPathText"
            x: 60
            width: parent.width - 120
            text: root.scanPath
            font: Fonts.mono(11)
            color: TidewispTheme.textMuted
            horizontalAlignment: Text.AlignHCenter
            maximumLineCount: 1
            elide: Text.ElideMiddle
            textFormat: Text.PlainText
        }
    }
}
