import QtQuick
import QtQuick.Layouts
import Tidewisp.Kit
import Tidewisp.Engine
import Tidewisp.Monitor

// One process of the Processes tab on the card glass: rank, name, PID, the
// processor share as a mini bar and a percentage, and the resident memory.
// The name is the other program's own text: shown as plain text, one line.
Item {
    id: root

    property appProcessInfo process
    property int rank: 1

    implicitHeight: row.implicitHeight + 20
    implicitWidth: row.implicitWidth + 28

    CardSurface {}

    RowLayout {
        id: row
        anchors { fill: parent; leftMargin: 14; rightMargin: 14; topMargin: 10; bottomMargin: 10 }
        spacing: 0

        Text {
            objectName: "processRank"
            Layout.preferredWidth: 24
            horizontalAlignment: Text.AlignHCenter
            text: MonitorDisplay.countText(root.rank)
            font: Fonts.rounded(10, Font.Bold)
            color: TidewispPalette.named(MonitorDisplay.rankColorName(root.rank))
            textFormat: Text.PlainText
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            SymbolImage {
                name: "app.fill"
                size: 10
                color: TidewispTheme.textMuted
            }
            Text {
                objectName: "processName"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: root.process.name
                font: Fonts.ui(12, Font.Medium)
                color: TidewispTheme.textPrimary
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
            }
        }
        Text {
            objectName: "processPid"
            Layout.preferredWidth: 60
            horizontalAlignment: Text.AlignRight
            text: MonitorDisplay.countText(root.process.pid)
            font: Fonts.rounded(11)
            color: TidewispTheme.textMuted
            textFormat: Text.PlainText
        }
        Item {
            Layout.preferredWidth: 80
            implicitHeight: cpuRow.implicitHeight
            RowLayout {
                id: cpuRow
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                spacing: 6
                MiniBar {
                    objectName: "processBar"
                    value: root.process.cpuUsage / 100
                    color: TidewispPalette.named(MonitorDisplay.cpuColorName(root.process.cpuUsage))
                }
                Text {
                    objectName: "processCpu"
                    Layout.preferredWidth: 44
                    horizontalAlignment: Text.AlignRight
                    text: MonitorDisplay.percentText(root.process.cpuUsage)
                    font: Fonts.rounded(11, Font.Medium)
                    color: TidewispTheme.textPrimary
                    textFormat: Text.PlainText
                }
            }
        }
        Text {
            objectName: "processMemory"
            Layout.preferredWidth: 80
            horizontalAlignment: Text.AlignRight
            text: MonitorDisplay.memoryText(root.process.ramMB)
            font: Fonts.rounded(11, Font.Medium)
            color: TidewispTheme.textSecondary
            textFormat: Text.PlainText
        }
    }
}
