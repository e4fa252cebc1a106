import QtQuick
import Tidewisp.Kit

PagePlaceholder {
    objectName: "MenuBarPopoverView"
    title: "Tidewisp"
}
