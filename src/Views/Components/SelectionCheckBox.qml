import QtQuick
import QtQuick.Shapes
import Tidewisp.Kit

// The platform's check box without a label, in the dark appearance: a small
// rounded square, filled with the system blue and ticked while `checked`.
// It never changes `checked` itself: a click (or Space) emits `toggled()` and
// the owner's model answers through `checked`.
//     SelectionCheckBox { checked: isSelected; onToggled: model.toggleFileAt(index) }
Item {
    id: root

    property bool checked: false
    property bool enabled: true

    signal toggled()

    implicitWidth: 14
    implicitHeight: 14
    activeFocusOnTab: enabled

    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.onToggleAction: if (root.enabled) root.toggled()
    Accessible.onPressAction: if (root.enabled) root.toggled()

    Keys.onSpacePressed: event => {
        event.accepted = true
        if (root.enabled)
            root.toggled()
    }

    ContinuousRectangle {
        anchors.fill: parent
        radius: 3.5
        color: root.checked ? SystemColors.blue : Qt.rgba(1, 1, 1, mouse.pressed ? 0.16 : 0.08)
        strokeWidth: root.checked ? 0 : 1
        strokeColor: Qt.rgba(1, 1, 1, 0.28)
    }

    // The tick, drawn so it stays crisp at this size.
    Shape {
        anchors.fill: parent
        visible: root.checked
        layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
        layer.samples: 4
        ShapePath {
            strokeColor: "white"
            strokeWidth: 1.8
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            startX: root.width * 0.26; startY: root.height * 0.52
            PathLine { x: root.width * 0.43; y: root.height * 0.69 }
            PathLine { x: root.width * 0.75; y: root.height * 0.31 }
        }
    }

    ContinuousRectangle {
        anchors.fill: parent
        anchors.margins: -3
        visible: root.activeFocus
        radius: 6
        strokeWidth: 2
        strokeColor: TidewispTheme.opacity(TidewispTheme.accentLight, 0.8)
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        anchors.margins: -3
        enabled: root.enabled
        onClicked: root.toggled()
    }
}
