import QtQuick

PagePlaceholder {
    objectName: "RamBoosterView"
    title: "Free Up RAM"
}
