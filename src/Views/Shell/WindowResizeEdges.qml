pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Window

// Thin grips along a frameless window's edges and corners that hand a resize
// to the window manager. Fills the window; only the grips take the pointer.
Item {
    id: root

    property var window: null
    // Thickness of the edge grips and size of the corner grips.
    property real grip: 5
    property real corner: 12

    component Grip: MouseArea {
        property int edges: 0
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton
        onPressed: if (root.window) root.window.startSystemResize(edges)
    }

    Grip { edges: Qt.LeftEdge; cursorShape: Qt.SizeHorCursor
           x: 0; y: root.corner; width: root.grip; height: root.height - 2 * root.corner }
    Grip { edges: Qt.RightEdge; cursorShape: Qt.SizeHorCursor
           x: root.width - root.grip; y: root.corner; width: root.grip; height: root.height - 2 * root.corner }
    Grip { edges: Qt.TopEdge; cursorShape: Qt.SizeVerCursor
           x: root.corner; y: 0; width: root.width - 2 * root.corner; height: root.grip }
    Grip { edges: Qt.BottomEdge; cursorShape: Qt.SizeVerCursor
           x: root.corner; y: root.height - root.grip; width: root.width - 2 * root.corner; height: root.grip }
    Grip { edges: Qt.TopEdge | Qt.LeftEdge; cursorShape: Qt.SizeFDiagCursor
           x: 0; y: 0; width: root.corner; height: root.corner }
    Grip { edges: Qt.TopEdge | Qt.RightEdge; cursorShape: Qt.SizeBDiagCursor
           x: root.width - root.corner; y: 0; width: root.corner; height: root.corner }
    Grip { edges: Qt.BottomEdge | Qt.LeftEdge; cursorShape: Qt.SizeBDiagCursor
           x: 0; y: root.height - root.corner; width: root.corner; height: root.corner }
    Grip { edges: Qt.BottomEdge | Qt.RightEdge; cursorShape: Qt.SizeFDiagCursor
           x: root.width - root.corner; y: root.height - root.corner; width: root.corner; height: root.corner }
}
