import QtQuick

PagePlaceholder {
    objectName: "LargeFilesView"
    title: "Large Files"
}
