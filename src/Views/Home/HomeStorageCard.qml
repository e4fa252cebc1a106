import QtQuick
import QtQuick.Layouts
import Tidewisp.Engine
import Tidewisp.Kit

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
                color: Qt.rgba(1, 1, 1, 0.06)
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

        RowLayout {
            Layout.fillWidth: true
            spacing: TidewispTheme.standardSpacing

            Text {
                objectName: "storageUsed"
                text: HomeDisplay.storageUsedText(root.used)
                font: Fonts.rounded(10, Font.DemiBold)
                color: TidewispTheme.textSecondary
                textFormat: Text.PlainText
            }
            Text {
                text: root.texts.of
                font: Fonts.latin(10)
                color: TidewispTheme.textMuted
                textFormat: Text.PlainText
            }
            Text {
                objectName: "storageCapacity"
                text: HomeDisplay.storageCapacityText(root.capacity)
                font: Fonts.rounded(10, Font.DemiBold)
                color: TidewispTheme.textMuted
                textFormat: Text.PlainText
            }
            Item { Layout.fillWidth: true }
            Text {
                objectName: "storagePercent"
                text: HomeDisplay.storagePercentText(root.share)
                font: Fonts.rounded(12, Font.Bold)
                color: TidewispTheme[HomeDisplay.storagePercentColor(root.share)]
                textFormat: Text.PlainText
            }
        }
    }
}
