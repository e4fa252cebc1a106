pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Tidewisp.Kit
import Tidewisp.Monitor

// A ring gauge card: title and one-line subtitle, an optional core-count
// badge, the ring with the value's number and unit in it, and the detail rows
// beside it with an optional footer. It enters with the staggered entrance;
// hovering brightens its fill, edge and shadow over TidewispTheme.animationFast.
//     DetailedGaugeCard { title: "CPU"; value: vm.cpuUsage; color: TidewispTheme.accent
//                         details: [{ label: "User", value: "12.5%" }]; cores: 8 }
StaggeredAnimation {
    id: root

    property string title
    property string subtitle
    property real value: 0
    property real maxValue: 100
    property color color: TidewispTheme.accent
    property string unit
    // [{ label, value }] in order; labels unique within a card.
    property var details: []
    // A string shows the divider and the footer; undefined shows neither.
    property var availableLabel: undefined
    // A number shows the core-count badge; undefined shows none.
    property var cores: undefined

    readonly property bool hasFooter: availableLabel !== undefined && availableLabel !== null
    readonly property bool hasCores: cores !== undefined && cores !== null
    readonly property real progress: MonitorDisplay.gaugeFill(value, maxValue)

    property bool isHovered: false
    // 0 resting, 1 hovered, eased.
    property real hoverAmount: isHovered ? 1 : 0
    Behavior on hoverAmount { EaseInOut { curve: TidewispTheme.animationFast } }

    Item {
        id: card
        implicitWidth: column.implicitWidth + 32
        implicitHeight: column.implicitHeight + 32

        HoverHandler {
            onHoveredChanged: root.isHovered = hovered
        }

        // The shadow, under the card's outline, 2 points down. Made by a
        // Repeater of none or one rather than a Loader: this Qt's Loader
        // cannot build a component bound to this file.
        Repeater {
            model: GlassTheme.effectsSupported(GraphicsInfo.api) ? 1 : 0
            delegate: RectangularGlow {
                anchors.fill: parent
                anchors.topMargin: 2
                anchors.bottomMargin: -2
                glowRadius: 4 + 4 * root.hoverAmount
                spread: 0
                cornerRadius: 14 + glowRadius
                color: Qt.rgba(0, 0, 0, 0.2)
            }
        }

        // The edge is a 1-point line centred on the outline: the shape sits
        // half a point inside a slightly larger item so the outer half of
        // the line is drawn, not cut off at the card's bounds.
        ContinuousRectangle {
            objectName: "gaugeCardBackground"
            anchors.fill: parent
            anchors.margins: -inset
            inset: 0.5
            radius: 14
            color: Qt.rgba(1, 1, 1, 0.03 + 0.03 * root.hoverAmount)
            strokeWidth: 1
            strokeColor: TidewispTheme.opacity(root.color, 0.08 + 0.12 * root.hoverAmount)
        }

        ColumnLayout {
            id: column
            anchors { fill: parent; margins: 16 }
            spacing: 14

            RowLayout {
                spacing: 8
                Layout.fillWidth: true
                ColumnLayout {
                    spacing: 2
                    Layout.fillWidth: true
                    Text {
                        text: root.title
                        font: Fonts.ui(13, Font.Bold)
                        color: TidewispTheme.textPrimary
                        textFormat: Text.PlainText
                    }
                    Text {
                        objectName: "gaugeSubtitle"
                        Layout.fillWidth: true
                        text: root.subtitle
                        font: Fonts.ui(10)
                        color: TidewispTheme.textMuted
                        textFormat: Text.PlainText
                        maximumLineCount: 1
                        elide: Text.ElideRight
                        // Set, so right-to-left layouts mirror it to the leading edge.
                        horizontalAlignment: Text.AlignLeft
                    }
                }
                Item {
                    objectName: "coresBadge"
                    visible: root.hasCores
                    Layout.alignment: Qt.AlignVCenter
                    implicitWidth: coresText.implicitWidth + 16
                    implicitHeight: coresText.implicitHeight + 6
                    ContinuousRectangle {
                        anchors.fill: parent
                        radius: 5
                        color: TidewispTheme.opacity(root.color, 0.1)
                    }
                    Text {
                        id: coresText
                        anchors.centerIn: parent
                        text: root.hasCores ? MonitorDisplay.coresText(root.cores) : ""
                        font: Fonts.ui(10, Font.Medium)
                        color: TidewispTheme.textSecondary
                        textFormat: Text.PlainText
                    }
                }
            }

            RowLayout {
                spacing: 16
                Layout.fillWidth: true

                Item {
                    Layout.alignment: Qt.AlignVCenter
                    implicitWidth: 70
                    implicitHeight: 70
                    AnimatedProgressRing {
                        objectName: "gaugeRing"
                        anchors.centerIn: parent
                        progress: root.progress
                        lineWidth: 6
                        size: 70
                        gradient: TidewispTheme.diagonal(root.color, TidewispTheme.opacity(root.color, 0.6))
                    }
                    Column {
                        anchors.centerIn: parent
                        spacing: 0
                        NumericText {
                            objectName: "gaugeNumber"
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: MonitorDisplay.gaugeText(root.value)
                            value: root.value
                            font: Fonts.rounded(18, Font.Bold)
                            color: TidewispTheme.textPrimary
                        }
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: root.unit
                            font: Fonts.ui(9, Font.Medium)
                            color: TidewispTheme.textSecondary
                            textFormat: Text.PlainText
                        }
                    }
                }

                ColumnLayout {
                    spacing: 6
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignVCenter

                    // By count, so rows stay while only their texts change
                    // (every refresh).
                    Repeater {
                        model: root.details.length
                        delegate: RowLayout {
                            id: detailRow
                            required property int index
                            readonly property var entry: root.details[index] || ({ label: "", value: "" })
                            spacing: 8
                            Layout.fillWidth: true
                            Rectangle {
                                width: 4
                                height: 4
                                radius: 2
                                color: TidewispTheme.opacity(root.color, 0.4)
                            }
                            Text {
                                text: detailRow.entry.label
                                font: Fonts.ui(10)
                                color: TidewispTheme.textSecondary
                                textFormat: Text.PlainText
                            }
                            Item { Layout.fillWidth: true }
                            Text {
                                text: detailRow.entry.value
                                font: Fonts.rounded(10, Font.Medium)
                                color: TidewispTheme.textPrimary
                                textFormat: Text.PlainText
                            }
                        }
                    }

                    Rectangle {
                        objectName: "gaugeFooterDivider"
                        visible: root.hasFooter
                        Layout.fillWidth: true
                        implicitHeight: 1
                        color: TidewispTheme.separator
                        opacity: 0.2
                    }
                    RowLayout {
                        objectName: "gaugeFooter"
                        visible: root.hasFooter
                        spacing: 8
                        SymbolImage {
                            name: "memorychip"
                            size: 8
                            color: TidewispTheme.success
                        }
                        Text {
                            text: root.hasFooter ? String(root.availableLabel) : ""
                            font: Fonts.rounded(10, Font.Medium)
                            color: TidewispTheme.success
                            textFormat: Text.PlainText
                        }
                    }
                }
            }
        }
    }
}
