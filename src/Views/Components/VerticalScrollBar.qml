import QtQuick
import QtQuick.Controls

// The Basic style's vertical scroll bar, shown as needed, attached to
// `flickable` once given: what DeferredScrollBar loads.
ScrollBar {
    id: bar

    property Flickable flickable: null

    policy: ScrollBar.AsNeeded
    // On the flickable's edge, as a bar declared inside it would be: the
    // attachment lays out only a bar that the flickable holds.
    onFlickableChanged: {
        if (!flickable)
            return
        parent = flickable
        flickable.ScrollBar.vertical = bar
    }
}
