import QtQuick
import QtQuick.Layouts
import Tidewisp.Kit
import Tidewisp.Monitor

// One network interface on the card glass: "wifi" or "wifi.slash" by
// isActive alone (the same symbols for every kind of link), the name over the
// address, and the "Active" badge at the trailing end while active.
Item {
    id: root

    property networkInterface networkInterface
    // "Active", the badge's word.
    property string activeText

    readonly property bool isActive: networkInterface.isActive

    implicitHeight: row.implicitHeight + 20
    implicitWidth: row.implicitWidth + 20

    CardSurface {}

    RowLayout {
        id: row
        anchors { fill: parent; margins: 10 }
        spacing: 10

        SymbolImage {
            objectName: "interfaceSymbol"
            name: MonitorDisplay.interfaceSymbolName(root.isActive)
            size: 12
            weight: Font.Bold
            color: TidewispPalette.named(MonitorDisplay.interfaceColorName(root.isActive))
        }
        ColumnLayout {
            spacing: 2
            Text {
                objectName: "interfaceName"
                text: root.networkInterface.name
                font: Fonts.ui(12, Font.Medium)
                color: TidewispTheme.textPrimary
                textFormat: Text.PlainText
            }
            Text {
                objectName: "interfaceAddress"
                text: root.networkInterface.address
                font: Fonts.ui(10)
                color: TidewispTheme.textMuted
                textFormat: Text.PlainText
            }
        }
        Item { Layout.fillWidth: true }
        Item {
            objectName: "activeBadge"
            visible: root.isActive
            implicitWidth: badgeText.implicitWidth + 16
            implicitHeight: badgeText.implicitHeight + 6
            ContinuousRectangle {
                anchors.fill: parent
                radius: 5
                color: TidewispTheme.opacity(TidewispTheme.success, 0.1)
            }
            Text {
                id: badgeText
                anchors.centerIn: parent
                text: root.activeText
                font: Fonts.ui(10, Font.DemiBold)
                color: TidewispTheme.success
                textFormat: Text.PlainText
            }
        }
    }
}
