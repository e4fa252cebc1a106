import QtQuick
import Tidewisp.Kit

// A divider line: the system separator colour, at the opacity the design
// gives it (30 % unless set).
Rectangle {
    implicitHeight: 1
    color: TidewispTheme.separator
    opacity: 0.3
}
