import QtQuick
import QtQuick.Templates as T
import Tidewisp.Engine
import Tidewisp.Kit

// A small switch tinted with the accent when on.
T.Switch {
    id: control

    implicitWidth: 28
    implicitHeight: 16
    padding: 0
    hoverEnabled: true

    indicator: Rectangle {
        width: control.width
        height: control.height
        radius: height / 2
        color: control.checked ? TidewispTheme.accent : Qt.rgba(1, 1, 1, 0.15)
        Behavior on color { ColorAnimation { duration: 150 } }

        Rectangle {
            width: parent.height - 4
            height: width
            radius: width / 2
            y: 2
            // Along the track from the leading end (on) to the trailing end.
            x: control.checked !== control.mirrored ? parent.width - width - 2 : 2
            color: "white"
            Behavior on x { NumberAnimation { duration: 150; easing.type: Easing.OutCubic } }
        }
    }
    contentItem: Item {}
}
