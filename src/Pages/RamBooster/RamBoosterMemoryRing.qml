pragma ComponentBehavior: Bound

import QtQuick
import Tidewisp.Kit
import Tidewisp.RamBooster

// The memory ring: a faint track, a turning hairline, and the active, wired
// and compressed arcs one after the other clockwise from 12 o'clock (in
// every language); in the centre the in-use percentage and the pressure badge.
// Each stroke is centred on the circle inscribed in the item.
Item {
    id: root

    property RamBoosterViewModel viewModel: null
    property RamBoosterTexts texts: null
    property real hairlineRotation: 0

    readonly property var ends: root.viewModel ? root.viewModel.ringArcEnds : [0, 0, 0]

    // The track: white at 0.05, 14 wide, flat ends.
    GradientArc {
        anchors.centerIn: parent
        width: root.width + 14
        height: root.height + 14
        lineWidth: 14
        trackColor: Qt.rgba(1, 1, 1, 0.05)
        progress: 0
    }

    // The hairline: an angular gradient of the accent from 0.1 to 0.3,
    // turned clockwise with the page's clock. Its gradient turns, not the item.
    AngularGradientRing {
        objectName: "ramHairline"
        anchors.centerIn: parent
        width: root.width + 1
        height: root.height + 1
        lineWidth: 1
        fromColor: TidewispTheme.opacity(TidewispTheme.accent, 0.1)
        toColor: TidewispTheme.opacity(TidewispTheme.accent, 0.3)
        turn: root.hairlineRotation
    }

    Repeater {
        model: [TidewispTheme.accent, TidewispTheme.opacity(SystemColors.red, 0.8), SystemColors.orange]

        GradientArc {
            required property int index
            required property color modelData
            readonly property real from: index === 0 ? 0 : root.ends[index - 1]
            readonly property real to: root.ends[index]

            objectName: "ramArc" + index
            anchors.centerIn: parent
            width: root.width + 12
            height: root.height + 12
            lineWidth: 12
            color: modelData
            visible: to > from
            progress: to - from
            // The arc starts at 12 o'clock; turning it starts it at `from`.
            rotation: from * 360
        }
    }

    Column {
        anchors.centerIn: parent
        spacing: 2

        Text {
            objectName: "ramPercentText"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.viewModel ? root.viewModel.percentText : ""
            font: Fonts.rounded(30, Font.Bold)
            color: TidewispTheme.textPrimary
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.texts ? root.texts.inUse : ""
            font: Fonts.ui(10, Font.Medium)
            color: TidewispTheme.textMuted
        }
        RamBoosterPressureBadge {
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.viewModel ? root.viewModel.pressureText : ""
            tint: root.viewModel ? root.viewModel.pressureColor : SystemColors.green
        }
    }
}
