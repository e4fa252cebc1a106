import QtQuick

// A soft shadow under a rounded outline, drawn by the effects module's glow
// while `active` (shader effects on); nothing otherwise. Fill the outline,
// offset as the shadow falls:
//     ShadowLayer {
//         anchors { fill: parent; topMargin: 2; bottomMargin: -2 }
//         active: effectsSupported
//         glowRadius: 6; outlineRadius: 10; color: Qt.rgba(0, 0, 0, 0.05)
//     }
// The glow is loaded by its file and never named as a type: a document that
// names an effect compiles the effects module along with it (some 25 ms of
// the start here), with shader effects or without.
Item {
    id: root

    property bool active: false
    property real glowRadius: 0
    property real outlineRadius: 0
    property color color: "black"

    Loader {
        id: glow
        anchors.fill: parent
        active: root.active
        source: "ShadowGlow.qml"
    }
    Binding { target: glow.item; property: "glowRadius"; value: root.glowRadius; when: glow.status === Loader.Ready }
    Binding { target: glow.item; property: "outlineRadius"; value: root.outlineRadius; when: glow.status === Loader.Ready }
    Binding { target: glow.item; property: "color"; value: root.color; when: glow.status === Loader.Ready }
}
