import QtQuick
import Tidewisp.Kit
import Tidewisp.SmartClean

// The edges of an open category tile, as rows of the results list: the
// divider under the header (TileOpenTop), the "No files found" line of a tile
// without files (TileNoFiles, which closes the tile), and the bottom edge
// (TileOpenBottom). Each draws its slice of the tile's surface.
Item {
    id: root

    required property int index
    required property int kind
    required property string itemId
    required property int fileCount
    required property real tileTopFraction
    required property real tileBottomFraction

    readonly property SmartCleanResultsListBase list: ListView.view as SmartCleanResultsListBase
    // False while the row waits in the list's pool (see FileRow).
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
    // The open list is padded 6 points above and below its rows; the "no
    // files" line 12.
    implicitHeight: kind === SmartCleanResultsModel.TileOpenTop ? 1 + (fileCount > 0 ? 6 : 0)
                  : kind === SmartCleanResultsModel.TileNoFiles ? Math.ceil(noFiles.implicitHeight) + 24
                  : 6

    SmartCleanTileSurface {
        x: 24
        width: root.width - 48
        height: root.height
        roundBottom: root.kind !== SmartCleanResultsModel.TileOpenTop
        topFraction: root.tileTopFraction
        bottomFraction: root.tileBottomFraction
        hovered: root.list && root.list.hoveredItemId === root.itemId
        animated: root.settled

        HoverHandler {
            onHoveredChanged: if (root.list) root.list.setHovered(root, root.itemId, hovered)
        }

        Rectangle {
            x: 14
            width: parent.width - 28
            height: 1
            visible: root.kind === SmartCleanResultsModel.TileOpenTop
            color: TidewispTheme.separator
            opacity: 0.2
        }

        Text {
            id: noFiles
            anchors.centerIn: parent
            visible: root.kind === SmartCleanResultsModel.TileNoFiles
            text: "No files found"
            font: Fonts.ui(11)
            color: TidewispTheme.tertiaryForeground
            textFormat: Text.PlainText
        }
    }
}
