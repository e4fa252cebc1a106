import QtQuick
import Tidewisp.Kit

// One card of the tray panel: its children stacked from the leading edge,
// `spacing` apart, 10 points in from every side, on a glass surface.
Item {
    id: card

    default property alias content: column.data
    property alias spacing: column.spacing
    property int surface: GlassSurface.card
    property bool isActive: false

    implicitHeight: column.implicitHeight + 20

    GlassBackground {
        surface: card.surface
        isActive: card.isActive
    }

    Column {
        id: column
        x: 10
        y: 10
        width: card.width - 20
        spacing: 6
    }
}
