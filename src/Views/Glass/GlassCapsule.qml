import QtQuick
import Tidewisp.Kit

// The regular glass in a capsule behind a small control (pills, chips): a
// faint white fill with a hairline edge or, while `tinted`, the glass washed
// with `tint` at `tintOpacity`. Declare it first inside the control it backs;
// it fills its parent. The wash eases over TidewispTheme.animationFast while
// `animated`, else it changes at once.
//     GlassCapsule { tinted: selected; tint: TidewispTheme.accent }
Rectangle {
    id: root

    property color tint: TidewispTheme.accent
    property bool tinted: false
    property real tintOpacity: 0.3
    property bool animated: true

    anchors.fill: parent
    radius: height / 2
    color: tinted ? Qt.rgba(tint.r, tint.g, tint.b, tintOpacity) : TidewispTheme.fillMedium
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, tinted ? 0.18 : 0.12)
    antialiasing: true
    // The duration is taken when the change starts, so a wash under way runs
    // to its end.
    Behavior on color {
        ColorAnimation { duration: root.animated ? 200 : 0; easing.type: Easing.InOutQuad }
    }
}
