import QtQuick
import QtQuick.Templates as T
import Tidewisp.Kit

// `Toggle` in the switch style, accent-tinted when on: it shows `isOn` and,
// when clicked, asks for the other value through `switched(on)`; it keeps no
// state of its own, so a value the owner puts back (or never takes) shows at
// once. 38 x 22 unless sized; the knob follows the height.
//     ToggleSwitch { isOn: vm.showMenuBar; onSwitched: on => vm.showMenuBar = on }
T.AbstractButton {
    id: control

    property bool isOn: false
    signal switched(bool on)

    implicitWidth: 38
    implicitHeight: 22
    padding: 0
    hoverEnabled: true
    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    Accessible.checked: isOn

    onClicked: control.switched(!control.isOn)

    indicator: Rectangle {
        width: control.width
        height: control.height
        radius: height / 2
        color: control.isOn ? TidewispTheme.accent : Qt.rgba(1, 1, 1, control.hovered ? 0.2 : 0.15)
        Behavior on color { ColorAnimation { duration: 150 } }

        Rectangle {
            width: parent.height - 4
            height: width
            radius: width / 2
            y: 2
            // The knob at the trailing end while on, the leading end while off.
            x: control.isOn !== control.mirrored ? parent.width - width - 2 : 2
            color: "white"
            Behavior on x { NumberAnimation { duration: 150; easing.type: Easing.OutCubic } }
        }
    }
    contentItem: Item {}
}
