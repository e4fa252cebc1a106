import QtQuick
import Tidewisp.Kit

// A card of the Data Usage view: its one content item `padding` points inside
// the card glass (never active), with no shadow and no hover.
//     DataUsageCard { padding: 14; ColumnLayout { ... } }
ContentModifier {
    padding: 16
    data: [
        CardSurface {}
    ]
}
