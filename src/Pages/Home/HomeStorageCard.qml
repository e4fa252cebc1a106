import QtQuick
import QtQuick.Layouts
import Tidewisp.Kit
import Tidewisp.Home

// The storage card: the startup volume's bar in three blue parts over a
// faint track, the used and capacity figures and the share in use, which
// turns orange above 85 %.
HomeCard {
    id: root

    required property HomeTexts texts
    property real used: 0
    property real capacity: 0

    readonly property real share: HomeDisplay.storagePercent(used, capacity)

    ColumnLayout {
        spacing: 8

        HomeCardHeader {
            icon: "internaldrive"
            title: root.texts.volumeName
            color: TidewispTheme.warning
        }

        Item {
            id: bar
            objectName: "storageBar"
            Layout.fillWidth: true
            implicitHeight: 7

            readonly property var segments: HomeDisplay.storageSegments(width, root.share)

            ContinuousRectangle {
                anchors.fill: parent
                radius: 3
                color: TidewispTheme.fillSubtle
            }
            Row {
                anchors { top: parent.top; bottom: parent.bottom; left: parent.left }
                spacing: 1

                ContinuousRectangle {
                    width: bar.segments[0]
                    height: parent.height
                    radius: 3
                    color: TidewispTheme.accent
                }
                ContinuousRectangle {
                    width: bar.segments[1]
                    height: parent.height
                    radius: 3
                    color: TidewispTheme.accentLight
                }
                ContinuousRectangle {
                    width: bar.segments[2]
                    height: parent.height
                    radius: 3
                    color: TidewispTheme.opacity(TidewispTheme.accentLight, 0.5)
                }
            }
        }

        // Used "of" capacity at the leading edge, the share at the trailing
        // one. A Row and anchors, not a RowLayout: Qt 6.4's layouts can keep
        // a text's old width when several texts change just before the card
        // is resized (the first refresh as the window opens), and the share
        // would then stick out of the card.
        Item {
            Layout.fillWidth: true
            implicitHeight: Math.max(figures.implicitHeight, percent.implicitHeight)

            Row {
                id: figures
                anchors { left: parent.left; verticalCenter: parent.verticalCenter }
                spacing: TidewispTheme.standardSpacing

                Text {
                    objectName: "storageUsed"
                    anchors.verticalCenter: parent.verticalCenter
                    text: HomeDisplay.storageUsedText(root.used)
                    font: Fonts.rounded(10, Font.DemiBold)
                    color: TidewispTheme.textSecondary
                    textFormat: Text.PlainText
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.texts.of
                    font: Fonts.latin(10)
                    color: TidewispTheme.textMuted
                    textFormat: Text.PlainText
                }
                Text {
                    objectName: "storageCapacity"
                    anchors.verticalCenter: parent.verticalCenter
                    text: HomeDisplay.storageCapacityText(root.capacity)
                    font: Fonts.rounded(10, Font.DemiBold)
                    color: TidewispTheme.textMuted
                    textFormat: Text.PlainText
                }
            }
            Text {
                id: percent
                objectName: "storagePercent"
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                text: HomeDisplay.storagePercentText(root.share)
                font: Fonts.rounded(12, Font.Bold)
                color: TidewispPalette.named(HomeDisplay.storagePercentColor(root.share))
                textFormat: Text.PlainText
            }
        }
    }
}
