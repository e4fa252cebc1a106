import QtQuick

PagePlaceholder {
    objectName: "HomeView"
    title: "Home"
}
