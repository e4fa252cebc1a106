import QtQuick
import Tidewisp.Kit

// What the glass surfaces of a window lie on: the window colour, painted once,
// and a blurred copy of it that the surfaces sample. The shell paints nothing
// of its own over the colour, so the window colour is all that shows. A
// window (or the shell) puts it at the back and publishes it to the glass as
// a `glassBackdrop` property on an ancestor of the pages:
//     Item {
//         property Item glassBackdrop: backdrop
//         GlassBackdrop { id: backdrop; anchors.fill: parent }
//         ... pages ...
//     }
// Anything declared inside is painted over the colour and blurred with it.
Item {
    id: root

    property color color: TidewispTheme.windowBackground
    default property alias content: painting.data

    readonly property bool blurAvailable: GlassTheme.blurEnabled && GlassTheme.effectsSupported(GraphicsInfo.api)
    // The blurred copy, laid out exactly over the backdrop; null without blur.
    readonly property Item blurredItem: blurLoader.item as Item

    Item {
        id: painting
        anchors.fill: parent

        Rectangle {
            anchors.fill: parent
            color: root.color
        }
    }

    // Hidden: only the glass surfaces show it, each through its own window.
    Loader {
        id: blurLoader
        anchors.fill: parent
        active: root.blurAvailable
        visible: false
        // By file: a document that names an effect type compiles the whole
        // effects module with it (some 25 ms of the start here), with shader
        // effects or without.
        source: "GlassBackdropBlur.qml"
    }
    // Fed from here: the blur's file cannot see the painting.
    Binding {
        target: blurLoader.item
        property: "source"
        value: painting
        when: blurLoader.status === Loader.Ready
    }
}
