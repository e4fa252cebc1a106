import QtQuick
import Tidewisp.Kit

// The frame every Home card shares: its content `padding` points inside,
// on the card glass.
ContentModifier {
    padding: 14

    data: [
        CardSurface {}
    ]
}
