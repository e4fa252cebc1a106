import QtQuick
import Tidewisp.Kit

// The card behind each section of the page: the card glass, never active.
// Content goes inside; its height sets the card's.
Item {
    id: root

    default property alias content: holder.data
    property real padding: 0

    implicitHeight: holder.childrenRect.height + 2 * root.padding

    CardSurface {}

    Item {
        id: holder
        x: root.padding
        y: root.padding
        width: root.width - 2 * root.padding
        height: root.height - 2 * root.padding
    }
}
