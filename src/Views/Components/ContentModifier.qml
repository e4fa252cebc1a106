import QtQuick

// The base of the kit's wrapping effects (CardStyle, StaggeredAnimation,
// PulseEffect): it takes one content item, lays it `padding` points inside
// itself and takes its implicit size from it, so the wrapper sits in a layout
// where the content would have.
//     StaggeredAnimation { index: 3; isVisible: shown; RowLayout { ... } }
// The content fills the wrapper less the padding; size the wrapper, or give
// the content an implicit size (layouts, texts and images have one; a
// plain item's width and height when it is handed over count as one).
Item {
    id: root

    default property Item content: null
    property real padding: 0

    property real _contentWidth: 0
    property real _contentHeight: 0

    implicitWidth: (content ? (content.implicitWidth > 0 ? content.implicitWidth : _contentWidth) : 0) + 2 * padding
    implicitHeight: (content ? (content.implicitHeight > 0 ? content.implicitHeight : _contentHeight) : 0) + 2 * padding

    onContentChanged: {
        if (!content)
            return
        _contentWidth = content.width
        _contentHeight = content.height
        content.parent = holder
        content.anchors.fill = holder
    }

    Item {
        id: holder
        anchors.fill: parent
        anchors.margins: root.padding
        z: 1
    }
}
