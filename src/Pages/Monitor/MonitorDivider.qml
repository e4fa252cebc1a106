import QtQuick

// A divider line: the system separator colour, at the opacity the design
// gives it (30 % unless set).
Rectangle {
    implicitHeight: 1
    color: Qt.rgba(1, 1, 1, 0.1)
    opacity: 0.3
}
