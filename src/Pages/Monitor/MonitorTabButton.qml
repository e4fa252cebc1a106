import QtQuick
import Tidewisp.Kit
import Tidewisp.Monitor

// One tab of the Monitor's tab bar: symbol and label, white on an accent wash
// with an accent edge when selected, secondary text on nothing otherwise.
// The colours ease over TidewispTheme.animationFast when the selection moves.
Item {
    id: root

    property int tab: MonitorTab.Overview
    property bool isSelected: false
    signal clicked()

    objectName: "monitorTab_" + MonitorTab.label(tab)
    implicitWidth: content.implicitWidth + 28
    implicitHeight: content.implicitHeight + 16

    // 1 selected, 0 not; the look follows it.
    property real selectedAmount: isSelected ? 1 : 0
    Behavior on selectedAmount { EaseInOut { curve: TidewispTheme.animationFast } }


    ContinuousRectangle {
        anchors.fill: parent
        radius: 8
        color: TidewispTheme.opacity(TidewispTheme.accent, 0.2 * root.selectedAmount)
        strokeWidth: 1
        strokeInside: true
        strokeColor: TidewispTheme.opacity(TidewispTheme.accent, 0.3 * root.selectedAmount)
    }

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 6
        // White when selected, TidewispTheme.textSecondary (white at 65 %)
        // when not: the same white through the row's opacity, so the symbol
        // is drawn once rather than once per frame of the change.
        opacity: 0.65 + 0.35 * root.selectedAmount
        SymbolImage {
            anchors.verticalCenter: parent.verticalCenter
            name: MonitorTab.symbolName(root.tab)
            size: 12
            weight: Font.Medium
            color: "white"
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: MonitorTab.label(root.tab)
            font: Fonts.ui(12, Font.Medium)
            color: "white"
            textFormat: Text.PlainText
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: root.clicked()
    }
}
