import QtQuick
import QtQuick.Layouts
import Tidewisp.Kit

// The header of a category tile (one scanned item), as a row of the results
// list (SmartCleanResultsModel.TileHeader): the item's safety dot, the
// category's icon, name, file count and size, the badge with the number of
// selected files, the "Select All" / "Deselect" button and the disclosure
// chevron. A click anywhere else on it opens or closes the tile, whose file
// rows then follow it in the list; the select button takes its own clicks.
// It sits 10 points below the row above and draws the top of the tile's
// surface (the whole surface while the tile is closed).
Item {
    id: root

    required property int index
    required property string itemId
    required property int safety
    required property string categoryName
    required property string categoryIcon
    required property color categoryColor
    required property string itemCountText
    required property string itemSizeText
    required property int fileCount
    required property int selectedCount
    required property bool isAllSelected
    required property bool isExpanded
    required property bool isReadOnly
    required property real tileTopFraction
    required property real tileBottomFraction

    readonly property SmartCleanResultsListBase list: ListView.view as SmartCleanResultsListBase
    readonly property real gap: 10
    readonly property bool showsBadge: !isReadOnly && selectedCount >= 1
    readonly property bool showsSelectButton: !isReadOnly && fileCount > 0
    readonly property bool mirrored: LayoutMirroring.enabled
    // False while the header waits in the list's pool to show another tile:
    // a reused header takes its new state at once, without animating to it.
    property bool settled: true

    ListView.onPooled: {
        settled = false
        if (list)
            list.setHovered(root, itemId, false)
    }
    ListView.onReused: settled = true
    Component.onDestruction: if (list) list.setHovered(root, itemId, false)

    width: list ? list.width : implicitWidth
    implicitWidth: 400
    implicitHeight: gap + Math.ceil(content.implicitHeight) + 24

    SmartCleanTileSurface {
        id: surface
        objectName: "tileHeader"
        x: 24
        y: root.gap
        width: root.width - 48
        height: root.height - root.gap
        roundTop: true
        roundBottom: !root.isExpanded
        topFraction: root.tileTopFraction
        bottomFraction: root.tileBottomFraction
        hovered: root.list && root.list.hoveredItemId === root.itemId
        animated: root.settled

        HoverHandler {
            onHoveredChanged: if (root.list) root.list.setHovered(root, root.itemId, hovered)
        }

        // The whole header opens and closes the tile, empty space included.
        MouseArea {
            objectName: "tileHeaderArea"
            anchors.fill: parent
            onClicked: if (root.list) root.list.toggleExpanded(root.index)
        }

        RowLayout {
            id: content
            anchors.fill: parent
            anchors.leftMargin: 14
            anchors.rightMargin: 14
            anchors.topMargin: 12
            anchors.bottomMargin: 12
            spacing: 12

            Rectangle {
                Layout.alignment: Qt.AlignVCenter
                implicitWidth: 8
                implicitHeight: 8
                radius: 4
                color: SystemColors.safetyColor(root.safety)
            }

            ContinuousRectangle {
                Layout.alignment: Qt.AlignVCenter
                implicitWidth: 34
                implicitHeight: 34
                radius: 8
                color: TidewispTheme.opacity(root.categoryColor, 0.12)

                SymbolImage {
                    anchors.centerIn: parent
                    name: root.categoryIcon
                    size: 14
                    weight: Font.DemiBold
                    color: root.categoryColor
                }
            }

            ColumnLayout {
                Layout.alignment: Qt.AlignVCenter
                Layout.fillWidth: true
                spacing: 2

                Text {
                    Layout.fillWidth: true
                    text: root.categoryName
                    font: Fonts.ui(13, Font.DemiBold)
                    color: TidewispTheme.textPrimary
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                }
                Row {
                    spacing: 4
                    Text {
                        text: root.itemCountText
                        font: Fonts.ui(11)
                        color: TidewispTheme.textSecondary
                        textFormat: Text.PlainText
                    }
                    Text {
                        text: "\u2022"
                        font: Fonts.ui(11)
                        color: TidewispTheme.textSecondary
                        textFormat: Text.PlainText
                    }
                    Text {
                        text: root.itemSizeText
                        font: Fonts.ui(11)
                        color: TidewispTheme.textSecondary
                        textFormat: Text.PlainText
                    }
                }
            }

            // The number of selected files, on an accent capsule; it scales
            // in from nothing and fades.
            Item {
                id: badge
                objectName: "selectionBadge"
                property real appearance: root.showsBadge ? 1 : 0
                Behavior on appearance {
                    enabled: root.settled && root.list ? root.list.animatesSelection : false
                    EaseInOut { seconds: root.list ? root.list.selectionAnimationSeconds : 0.2 }
                }
                Layout.alignment: Qt.AlignVCenter
                visible: root.showsBadge || appearance > 0
                implicitWidth: badgeText.implicitWidth + 16
                implicitHeight: badgeText.implicitHeight + 6
                scale: Math.max(0.00001, appearance)
                opacity: appearance

                Rectangle {
                    anchors.fill: parent
                    radius: height / 2
                    color: TidewispTheme.accent
                }
                Text {
                    id: badgeText
                    anchors.centerIn: parent
                    text: root.selectedCount
                    font: Fonts.rounded(10, Font.Bold)
                    color: "white"
                    textFormat: Text.PlainText
                }
            }

            Text {
                id: selectButton
                objectName: "selectButton"
                Layout.alignment: Qt.AlignVCenter
                visible: root.showsSelectButton
                text: root.isAllSelected ? "Deselect" : "Select All"
                font: Fonts.ui(11, Font.Medium)
                color: TidewispTheme.accent
                opacity: selectMouse.pressed ? 0.6 : 1
                textFormat: Text.PlainText
                Accessible.role: Accessible.Button
                Accessible.name: text
                Accessible.onPressAction: if (root.list) root.list.toggleTileSelection(root.index)

                MouseArea {
                    id: selectMouse
                    anchors.fill: parent
                    anchors.margins: -4
                    onClicked: if (root.list) root.list.toggleTileSelection(root.index)
                }
            }

            // Points along the tile's edge when closed and down when open.
            Item {
                Layout.alignment: Qt.AlignVCenter
                implicitWidth: 10
                implicitHeight: 10
                rotation: root.isExpanded ? (root.mirrored ? -90 : 90) : 0
                Behavior on rotation {
                    enabled: root.settled
                    EaseInOut { seconds: 0.2 }
                }

                SymbolImage {
                    anchors.fill: parent
                    name: "chevron.right"
                    size: 10
                    weight: Font.Bold
                    color: TidewispTheme.tertiaryForeground
                    transform: Scale { origin.x: 5; xScale: root.mirrored ? -1 : 1 }
                }
            }
        }
    }
}
