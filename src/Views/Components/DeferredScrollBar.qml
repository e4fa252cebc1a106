import QtQuick

// The vertical scroll bar of `flickable` (the Basic style's, shown as
// needed), made while the window draws instead of before the page's first
// frame: the Controls module it comes from takes some 12 ms to load, and a
// bar at rest draws nothing. Declare it beside the flickable, not inside:
//     Flickable { id: scroll; ... }
//     DeferredScrollBar { flickable: scroll }
Loader {
    id: root

    property Flickable flickable: null

    asynchronous: true
    // Resolved here: this Loader is also the root of the document that
    // declares it, and would read a bare name against that one.
    source: Qt.resolvedUrl("VerticalScrollBar.qml")

    Binding {
        target: root.item
        property: "flickable"
        value: root.flickable
        when: root.status === Loader.Ready
    }
}
