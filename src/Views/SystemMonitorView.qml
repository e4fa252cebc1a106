import QtQuick

PagePlaceholder {
    objectName: "SystemMonitorView"
    title: "Monitor"
}
