import QtQuick
import QtQuick.Layouts
import Tidewisp.Kit

// The page action button: a symbol and a title on a coloured capsule.
//     ActionButton {
//         title: "Clean"; icon: "trash"; color: TidewispTheme.accent
//         isDestructive: true; isDisabled: !vm.hasSelection
//         action: () => vm.clean()
//     }
// Look, first match wins: outlined (a 1.5-point line in `color` at 0.5, label
// in `color`), destructive (orange to red, grey when disabled), plain (`color`
// to `color` at 0.7); the filled looks cast a shadow in their colour (none for
// a disabled destructive one). Disabled it draws at 0.5 opacity and ignores
// clicks and keys: `action` never runs and `clicked` is never emitted.
Item {
    id: root

    property string title
    property string icon
    property color color: TidewispTheme.accent
    property bool isDestructive: false
    property bool isOutlined: false
    property bool isDisabled: false
    // Called with no arguments on every click (as is `clicked`).
    property var action: null

    // "outlined", "destructive" or "plain": the rule that decides the look.
    readonly property string look: isOutlined ? "outlined" : isDestructive ? "destructive" : "plain"
    readonly property color foreground: isOutlined ? color : "white"
    readonly property bool pressed: mouse.pressed
    readonly property bool effectsSupported: GlassTheme.effectsSupported(GraphicsInfo.api)
    readonly property bool mirrored: LayoutMirroring.enabled

    signal clicked()

    function trigger() {
        if (root.isDisabled)
            return
        root.clicked()
        if (typeof root.action === "function")
            root.action()
    }

    implicitWidth: label.implicitWidth + 40
    implicitHeight: label.implicitHeight + 20
    opacity: isDisabled ? 0.5 : 1
    activeFocusOnTab: !isDisabled

    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.onPressAction: root.trigger()

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            event.accepted = true
            root.trigger()
        }
    }

    // The shadow of the filled looks.
    ShadowLayer {
        anchors.fill: parent
        anchors.topMargin: 4
        anchors.bottomMargin: -4
        active: root.effectsSupported && root.look !== "outlined"
        glowRadius: 8
        outlineRadius: 10
        color: root.look === "destructive"
               ? (root.isDisabled ? "transparent" : TidewispTheme.opacity(SystemColors.orange, 0.3))
               : TidewispTheme.opacity(root.color, 0.3)
    }

    ContinuousRectangle {
        id: fill
        anchors.fill: parent
        // The outline is centred on the edge: let its outer half show.
        anchors.margins: root.look === "outlined" ? -0.75 : 0
        inset: root.look === "outlined" ? 0.75 : 0
        radius: 10
        mirrored: root.mirrored
        gradient: root.look === "destructive"
                  ? (root.isDisabled ? TidewispTheme.diagonal(TidewispTheme.opacity(SystemColors.gray, 0.3), TidewispTheme.opacity(SystemColors.gray, 0.2))
                                     : TidewispTheme.diagonal(SystemColors.orange, SystemColors.red))
                  : root.look === "plain" ? TidewispTheme.diagonal(root.color, TidewispTheme.opacity(root.color, 0.7))
                                          : undefined
        strokeWidth: root.look === "outlined" ? 1.5 : 0
        strokeInside: false
        strokeColor: TidewispTheme.opacity(root.color, 0.5)
    }

    RowLayout {
        id: label
        anchors.centerIn: parent
        spacing: 8
        opacity: root.pressed ? 0.75 : 1

        SymbolImage {
            Layout.alignment: Qt.AlignVCenter
            visible: root.icon.length > 0
            name: root.icon
            size: 12
            weight: Font.Bold
            color: root.foreground
        }
        Text {
            Layout.alignment: Qt.AlignVCenter
            text: root.title
            font: Fonts.ui(14, Font.DemiBold)
            color: root.foreground
            textFormat: Text.PlainText
        }
    }

    // Keyboard focus.
    ContinuousRectangle {
        anchors.fill: parent
        anchors.margins: -3
        visible: root.activeFocus
        radius: 13
        strokeWidth: 2
        strokeColor: TidewispTheme.opacity(TidewispTheme.accentLight, 0.8)
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        enabled: !root.isDisabled
        hoverEnabled: false
        onClicked: root.trigger()
    }
}
