import QtQuick
import QtQuick.Layouts
import Tidewisp.Kit
import Tidewisp.Monitor

// The Monitor page's header: title and subtitle at the leading edge, then the
// uptime pill and the "Live" pill. The live dot pulses only while `pulsing`
// (the page on screen): nobody sees it otherwise.
Item {
    id: root

    required property MonitorTexts texts
    property string uptime
    property bool pulsing: false
    readonly property alias pulseClock: pulse

    implicitHeight: row.implicitHeight + 48
    implicitWidth: row.implicitWidth + 48

    RowLayout {
        id: row
        anchors { fill: parent; margins: 24 }
        spacing: 8

        ColumnLayout {
            spacing: 4
            Layout.alignment: Qt.AlignVCenter
            Text {
                objectName: "monitorTitle"
                text: root.texts.title
                font: Fonts.rounded(22, Font.Bold)
                color: TidewispTheme.textPrimary
                textFormat: Text.PlainText
            }
            Text {
                objectName: "monitorSubtitle"
                text: root.texts.subtitle
                font: Fonts.ui(13)
                color: TidewispTheme.textSecondary
                textFormat: Text.PlainText
            }
        }

        Item { Layout.fillWidth: true }

        // Uptime pill.
        Item {
            objectName: "uptimePill"
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: uptimeRow.implicitWidth + 20
            implicitHeight: uptimeRow.implicitHeight + 10
            ContinuousRectangle {
                anchors.fill: parent
                radius: 8
                color: TidewispTheme.fillFaint
            }
            Row {
                id: uptimeRow
                anchors.centerIn: parent
                spacing: 6
                SymbolImage {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "clock.fill"
                    size: 10
                    color: TidewispTheme.textMuted
                }
                Text {
                    objectName: "uptimeText"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.uptime
                    font: Fonts.rounded(11, Font.Medium)
                    color: TidewispTheme.textSecondary
                    textFormat: Text.PlainText
                }
            }
        }

        // Live pill: always shown; it does not tell whether sampling runs.
        Item {
            objectName: "livePill"
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: liveRow.implicitWidth + 20
            implicitHeight: liveRow.implicitHeight + 10
            ContinuousRectangle {
                anchors.fill: parent
                radius: 8
                color: TidewispTheme.opacity(TidewispTheme.success, 0.08)
            }
            Row {
                id: liveRow
                anchors.centerIn: parent
                spacing: 5
                // The kit's pulse (1 to 1.05 x, opacity 1 to 0.8, 0.8 s each
                // way), stepped by a plain timer: see MonitorPulseClock.
                Rectangle {
                    objectName: "liveDot"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 7
                    height: 7
                    radius: 3.5
                    color: TidewispTheme.success
                    scale: 1 + (Animations.pulseScale - 1) * pulse.phase
                    opacity: 1 - (1 - Animations.pulseOpacity) * pulse.phase

                    MonitorPulseClock {
                        id: pulse
                        objectName: "livePulse"
                        running: root.pulsing
                    }
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.texts.live
                    font: Fonts.ui(11, Font.DemiBold)
                    color: TidewispTheme.success
                    textFormat: Text.PlainText
                }
            }
        }
    }
}
