pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Tidewisp.Kit
import Tidewisp.RamBooster

// One app of the memory-by-app card: the tappable row, the divider below it
// (none under the last), and, when unfolded, its processes sliding in from
// the top with the unfolding spring.
Column {
    id: root
    objectName: "ramAppRow" + index

    // The roles of a RamBoosterMemoryByAppModel row.
    required property int index
    required property string name
    required property string icon
    required property bool multiProcess
    required property string processCountText
    required property real barFraction
    // RamBoosterDisplay::BarTone: 0 faded, 1 warm, 2 hot.
    required property int barTone
    required property string rssText
    required property string shareText
    required property bool expanded
    required property bool isLast
    required property list<ramBoosterProcessRow> processes

    signal tapped()

    readonly property bool unfolded: root.expanded && root.multiProcess
    readonly property color accent: TidewispTheme.accent
    readonly property color barFrom: root.barTone === 2 ? SystemColors.orange
                                    : root.barTone === 1 ? root.accent
                                    : Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.7)
    readonly property color barTo: root.barTone === 2 ? SystemColors.red
                                  : root.barTone === 1 ? SystemColors.purple
                                  : Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.4)

    Item {
        id: row
        objectName: "ramAppRowButton"
        width: root.width
        height: layout.implicitHeight + 20

        MouseArea {
            anchors.fill: parent
            cursorShape: root.multiProcess ? Qt.PointingHandCursor : Qt.ArrowCursor
            onClicked: root.tapped()
        }

        RowLayout {
            id: layout
            anchors { fill: parent; leftMargin: 16; rightMargin: 16; topMargin: 10; bottomMargin: 10 }
            spacing: 12

            ContinuousRectangle {
                Layout.preferredWidth: 32
                Layout.preferredHeight: 32
                radius: 8
                color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.1)
                SymbolImage {
                    anchors.centerIn: parent
                    name: root.icon
                    size: 13
                    weight: Font.Medium
                    color: root.accent
                }
            }
            Column {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    width: parent.width
                    // Set, so that it mirrors: an implicit one follows the script.
                    horizontalAlignment: Text.AlignLeft
                    text: root.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font: Fonts.ui(13, Font.Medium)
                    color: TidewispTheme.textPrimary
                }
                Text {
                    anchors.left: parent.left
                    visible: root.multiProcess
                    text: root.processCountText
                    font: Fonts.ui(10)
                    color: TidewispTheme.textMuted
                }
            }
            // The bar: its fill hugs the trailing end and grows to the leading end.
            Item {
                Layout.preferredWidth: 80
                Layout.preferredHeight: 6
                ContinuousRectangle {
                    anchors.fill: parent
                    radius: 3
                    color: TidewispTheme.fillFaint
                }
                ContinuousRectangle {
                    objectName: "ramAppBarFill"
                    anchors { right: parent.right; top: parent.top; bottom: parent.bottom }
                    width: parent.width * root.barFraction
                    radius: 3
                    // Leading to trailing, whichever side leads.
                    mirrored: root.LayoutMirroring.enabled
                    gradient: ({ start: Qt.point(0, 0.5), end: Qt.point(1, 0.5),
                                 stops: [ { position: 0, color: root.barFrom }, { position: 1, color: root.barTo } ] })
                }
            }
            Text {
                Layout.preferredWidth: 65
                horizontalAlignment: Text.AlignRight
                text: root.rssText
                font: Fonts.rounded(13, Font.DemiBold)
                color: TidewispTheme.textPrimary
            }
            Text {
                Layout.preferredWidth: 40
                horizontalAlignment: Text.AlignRight
                text: root.shareText
                font: Fonts.rounded(11, Font.Medium)
                color: TidewispTheme.textMuted
            }
            SymbolImage {
                objectName: "ramAppChevron"
                visible: root.multiProcess
                name: "chevron.right"
                size: 9
                weight: Font.Bold
                color: TidewispTheme.textMuted
                // Down while unfolded; otherwise toward the trailing side, as
                // the symbol reads in a right-to-left layout.
                rotation: root.expanded ? 90 : (root.LayoutMirroring.enabled ? 180 : 0)
                Behavior on rotation { Spring { response: 0.3; dampingFraction: 0.825 } }
            }
        }
    }

    // The system separator line on its faint white backing.
    Rectangle {
        objectName: "ramAppDivider"
        visible: !root.isLast
        x: 16
        width: root.width - 32
        height: 1
        color: TidewispTheme.fillFaint
        Rectangle {
            anchors.fill: parent
            color: TidewispTheme.separator
        }
    }

    // The processes: the box opens with the spring and the list moves down
    // from its top edge as it does, fading in.
    Item {
        id: unfold
        objectName: "ramAppProcesses"
        width: root.width
        height: root.unfolded ? processList.implicitHeight : 0
        opacity: root.unfolded ? 1 : 0
        clip: true
        visible: height > 0.5
        Behavior on height { Spring { response: 0.3; dampingFraction: 0.8 } }
        Behavior on opacity { Spring { response: 0.3; dampingFraction: 0.8 } }

        Column {
            id: processList
            width: parent.width
            y: unfold.height - implicitHeight

            Repeater {
                model: root.unfolded || unfold.visible ? root.processes : []

                Rectangle {
                    id: processRow
                    required property ramBoosterProcessRow modelData
                    width: processList.width
                    height: processLayout.implicitHeight + 8
                    color: Qt.rgba(1, 1, 1, 0.02)

                    RowLayout {
                        id: processLayout
                        anchors { fill: parent; leftMargin: 16; rightMargin: 16; topMargin: 4; bottomMargin: 4 }
                        spacing: 12
                        Item {
                            Layout.preferredWidth: 32
                            Layout.preferredHeight: 24
                        }
                        Text {
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            text: processRow.modelData.name
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font: Fonts.ui(11)
                            color: TidewispTheme.textSecondary
                        }
                        Text {
                            text: processRow.modelData.pidText
                            font: Fonts.ui(9)
                            color: TidewispTheme.textMuted
                        }
                        Text {
                            Layout.preferredWidth: 65
                            horizontalAlignment: Text.AlignRight
                            text: processRow.modelData.rssText
                            font: Fonts.rounded(11, Font.Medium)
                            color: TidewispTheme.textSecondary
                        }
                        Item {
                            Layout.preferredWidth: 40
                            Layout.preferredHeight: 1
                        }
                    }
                }
            }
        }
    }
}
