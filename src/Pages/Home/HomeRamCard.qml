import QtQuick
import QtQuick.Layouts
import Tidewisp.Kit
import Tidewisp.Home

// The RAM card: the memory in use of the machine's total, and a bar whose
// two green parts grow with the share in use (capped at a full bar).
HomeCard {
    id: root

    required property HomeTexts texts
    property real ramUsage: 0
    // The machine's installed memory in bytes.
    property real physicalMemory: 0

    ColumnLayout {
        spacing: 8

        HomeCardHeader {
            icon: "memorychip"
            title: root.texts.ram
            color: TidewispTheme.success
        }

        // The used figure and "GB" at the leading edge, the total at the
        // trailing one, on the used figure's baseline. Anchors, not a
        // RowLayout: Qt 6.4's layouts can keep a text's old width when it
        // changes twice just before the card is resized.
        Item {
            Layout.fillWidth: true
            implicitHeight: used.implicitHeight

            Text {
                id: used
                objectName: "ramUsed"
                anchors.left: parent.left
                text: HomeDisplay.ramUsedText(root.physicalMemory, root.ramUsage)
                font: Fonts.rounded(20, Font.Bold)
                color: TidewispTheme.textPrimary
                textFormat: Text.PlainText
            }
            Text {
                anchors { left: used.right; leftMargin: 3; baseline: used.baseline }
                text: root.texts.gigabytes
                font: Fonts.latin(10)
                color: TidewispTheme.textSecondary
                textFormat: Text.PlainText
            }
            Text {
                objectName: "ramTotal"
                anchors { right: parent.right; baseline: used.baseline }
                text: HomeDisplay.ramTotalText(root.physicalMemory)
                font: Fonts.latin(10)
                color: TidewispTheme.textMuted
                textFormat: Text.PlainText
            }
        }

        Item {
            id: bar
            objectName: "memoryBar"
            Layout.fillWidth: true
            implicitHeight: 5
            clip: true

            readonly property var segments: HomeDisplay.memorySegments(width, root.ramUsage)

            Row {
                anchors.fill: parent
                spacing: 2

                ContinuousRectangle {
                    objectName: "memoryUsed"
                    width: bar.segments[0]
                    height: parent.height
                    radius: 2
                    color: TidewispTheme.success
                }
                ContinuousRectangle {
                    objectName: "memoryShare"
                    width: bar.segments[1]
                    height: parent.height
                    radius: 2
                    color: TidewispTheme.opacity(TidewispTheme.success, 0.35)
                }
                ContinuousRectangle {
                    width: Math.max(0, bar.width - bar.segments[0] - bar.segments[1] - 2 * parent.spacing)
                    height: parent.height
                    radius: 2
                    color: TidewispTheme.fillSubtle
                }
            }
        }
    }
}
