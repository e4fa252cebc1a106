import QtQuick

// The list the results rows are built in, as the rows see it: the tile under
// the pointer and what their clicks do. The rows name this type rather than
// SmartCleanResultsList, which names theirs.
ListView {
    id: root

    // Set while a tile or a row changes the selection: those changes animate
    // (the badge, the selection bar), the bar's own buttons do not.
    property bool animatesSelection: false
    property real selectionAnimationSeconds: 0.2

    // The tile under the pointer (its item id), or "".
    property string hoveredItemId: ""
    property Item _hoveredRow: null

    // Called by the rows of a tile as the pointer enters and leaves them; a
    // row leaving only clears what it set itself, whatever order the events
    // come in and however the rows have moved since.
    function setHovered(row, itemId, on) {
        if (on) {
            _hoveredRow = row
            hoveredItemId = itemId
        } else if (_hoveredRow === row) {
            _hoveredRow = null
            hoveredItemId = ""
        }
    }

    // A tile header's click: opens or closes the tile (see SmartCleanResultsList.openSpring).
    function toggleExpanded(row) {
        model.toggleExpandedAt(row)
    }

    // The select button, inside an animated change (0.2 s ease-in-out).
    function toggleTileSelection(row) {
        _animated(0.2, () => model.toggleTileSelectionAt(row))
    }

    // A file row's check box, inside an animated change (0.15 s ease-in-out).
    function toggleFile(row) {
        _animated(0.15, () => model.toggleFileAt(row))
    }

    function _animated(seconds, change) {
        selectionAnimationSeconds = seconds
        animatesSelection = true
        change()
        animatesSelection = false
    }
}
