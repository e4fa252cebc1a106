import QtQuick
import QtQuick.Shapes
import Qt5Compat.GraphicalEffects as Effects

// What the glass surfaces of a window lie on: the window colour with two soft
// glows, painted once, and a blurred copy of it that the surfaces sample. A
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
    // The two glows (top-leading accent, bottom-trailing indigo).
    property bool ambient: true
    default property alias content: painting.data

    readonly property bool blurAvailable: GlassTheme.blurEnabled && GlassTheme.effectsSupported(GraphicsInfo.api)
    // The blurred copy, laid out exactly over the backdrop; null without blur.
    readonly property Item blurredItem: blurLoader.item

    readonly property bool mirrored: LayoutMirroring.enabled

    Item {
        id: painting
        anchors.fill: parent

        Rectangle {
            anchors.fill: parent
            color: root.color
        }

        Shape {
            anchors.fill: parent
            visible: root.ambient && width > 0 && height > 0

            ShapePath {
                strokeColor: "transparent"
                fillGradient: RadialGradient {
                    centerX: root.mirrored ? root.width * 0.92 : root.width * 0.08
                    centerY: root.height * 0.02
                    centerRadius: Math.max(root.width, root.height) * 0.55
                    focalX: centerX
                    focalY: centerY
                    GradientStop { position: 0; color: Qt.rgba(0.25, 0.45, 0.95, 0.30) }
                    GradientStop { position: 0.55; color: Qt.rgba(0.25, 0.45, 0.95, 0.08) }
                    GradientStop { position: 1; color: Qt.rgba(0.25, 0.45, 0.95, 0) }
                }
                startX: 0; startY: 0
                PathLine { x: root.width; y: 0 }
                PathLine { x: root.width; y: root.height }
                PathLine { x: 0; y: root.height }
                PathLine { x: 0; y: 0 }
            }
            ShapePath {
                strokeColor: "transparent"
                fillGradient: RadialGradient {
                    centerX: root.mirrored ? root.width * 0.1 : root.width * 0.9
                    centerY: root.height * 0.95
                    centerRadius: Math.max(root.width, root.height) * 0.5
                    focalX: centerX
                    focalY: centerY
                    GradientStop { position: 0; color: Qt.rgba(0.37, 0.36, 0.9, 0.22) }
                    GradientStop { position: 0.6; color: Qt.rgba(0.37, 0.36, 0.9, 0.05) }
                    GradientStop { position: 1; color: Qt.rgba(0.37, 0.36, 0.9, 0) }
                }
                startX: 0; startY: 0
                PathLine { x: root.width; y: 0 }
                PathLine { x: root.width; y: root.height }
                PathLine { x: 0; y: root.height }
                PathLine { x: 0; y: 0 }
            }
        }
    }

    // Hidden: only the glass surfaces show it, each through its own window.
    Loader {
        id: blurLoader
        anchors.fill: parent
        active: root.blurAvailable
        visible: false
        sourceComponent: Effects.FastBlur {
            source: painting
            radius: GlassTheme.blurRadius
        }
    }
}
