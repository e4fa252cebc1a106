import QtQuick
import Tidewisp.Kit

// The sidebar's column: its content with a hairline on the trailing edge, so
// the line always stands between the sidebar and the page (on the left in a
// right-to-left layout). It paints no fill: the window colour shows through.
Item {
    id: root

    default property alias content: holder.data

    Item {
        id: holder
        anchors.fill: parent
    }

    Rectangle {
        objectName: "sidebarEdge"
        width: 1
        anchors { top: parent.top; bottom: parent.bottom; right: parent.right }
        color: TidewispTheme.separator
    }
}
