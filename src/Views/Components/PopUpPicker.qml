pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import Tidewisp.Kit

// `Picker` in the pop-up style: the chosen option's label with the up-and-down
// chevrons; a click lists the options under it, the chosen one ticked, and
// picking one emits `activated(value)` (the owner decides what a change does).
// A value none of the options holds shows an empty label and ticks nothing.
// Right to left, the chevrons and the list follow the mirrored layout.
//     PopUpPicker { width: 120; options: vm.capOptions; value: vm.dataCapGB
//                   onActivated: value => vm.chooseDataCap(value) }
Item {
    id: root

    // In order.
    property list<pickerOption> options
    property var value
    // What an option's row reads while the options shrink under it.
    property pickerOption noOption
    readonly property string currentLabel: {
        for (const option of root.options) {
            if (option.value === root.value)
                return option.label
        }
        return ""
    }
    readonly property bool isOpen: menu.visible

    signal activated(var value)

    function openMenu() {
        menu.open()
    }

    function pick(value) {
        menu.close()
        root.activated(value)
    }

    // The owner sizes the picker (the options' widest label is not measured).
    implicitWidth: 120
    implicitHeight: 24
    activeFocusOnTab: true
    Accessible.role: Accessible.ComboBox
    Accessible.name: currentLabel
    Keys.onSpacePressed: root.openMenu()

    ContinuousRectangle {
        anchors.fill: parent
        radius: 6
        mirrored: root.LayoutMirroring.enabled
        color: Qt.rgba(1, 1, 1, mouse.pressed ? 0.14 : mouse.containsMouse ? 0.11 : 0.08)
        strokeWidth: 1
        strokeColor: Qt.rgba(1, 1, 1, root.activeFocus ? 0.5 : 0.12)
    }
    Text {
        objectName: "pickerLabel"
        anchors { left: parent.left; leftMargin: 9; right: chevrons.left; rightMargin: 6; verticalCenter: parent.verticalCenter }
        text: root.currentLabel
        font: Fonts.ui(12)
        color: TidewispTheme.textPrimary
        horizontalAlignment: Text.AlignLeft
        elide: Text.ElideRight
        textFormat: Text.PlainText
    }
    Shape {
        id: chevrons
        anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
        width: 6
        height: 10
        layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software && GraphicsInfo.api !== GraphicsInfo.Unknown
        layer.samples: 4
        ShapePath {
            strokeColor: TidewispTheme.textSecondary
            strokeWidth: 1.4
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            startX: 0; startY: 3.5
            PathLine { x: 3; y: 0.5 }
            PathLine { x: 6; y: 3.5 }
            PathMove { x: 0; y: 6.5 }
            PathLine { x: 3; y: 9.5 }
            PathLine { x: 6; y: 6.5 }
        }
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.openMenu()
    }

    Popup {
        id: menu
        objectName: "pickerMenu"
        x: root.LayoutMirroring.enabled ? root.width - width : 0
        y: root.height + 4
        width: Math.max(root.width, 110)
        padding: 4
        background: ContinuousRectangle {
            radius: 8
            color: Qt.rgba(0.16, 0.18, 0.24, 0.98)
            strokeWidth: 1
            strokeColor: Qt.rgba(1, 1, 1, 0.14)
        }
        Column {
            // The list lies in the window's overlay, outside the page's
            // mirroring: it follows the picker's.
            LayoutMirroring.enabled: root.LayoutMirroring.enabled
            LayoutMirroring.childrenInherit: true
            Repeater {
                model: root.options.length
                delegate: Item {
                    id: option
                    required property int index
                    readonly property pickerOption modelData: root.options[index] ?? root.noOption
                    objectName: "pickerOption_" + index
                    width: menu.availableWidth
                    height: 24
                    Rectangle {
                        anchors.fill: parent
                        radius: 5
                        color: optionMouse.containsMouse ? TidewispTheme.accent : "transparent"
                    }
                    SymbolImage {
                        anchors { left: parent.left; leftMargin: 6; verticalCenter: parent.verticalCenter }
                        visible: option.modelData.value === root.value
                        name: "checkmark"
                        size: 9
                        weight: Font.Bold
                        color: TidewispTheme.textPrimary
                    }
                    Text {
                        anchors { left: parent.left; leftMargin: 22; verticalCenter: parent.verticalCenter }
                        text: option.modelData.label
                        font: Fonts.ui(12)
                        color: TidewispTheme.textPrimary
                        textFormat: Text.PlainText
                    }
                    MouseArea {
                        id: optionMouse
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: root.pick(option.modelData.value)
                    }
                }
            }
        }
    }
}
