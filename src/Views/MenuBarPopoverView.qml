import QtQuick

PagePlaceholder {
    objectName: "MenuBarPopoverView"
    title: "Tidewisp"
}
