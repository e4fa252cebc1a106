import QtQuick

PagePlaceholder {
    objectName: "SmartCleanView"
    title: "Smart Clean"
}
