import QtQuick
import Tidewisp.Kit

PagePlaceholder {
    objectName: "SystemMonitorView"
    title: "Monitor"
}
