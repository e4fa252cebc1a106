import QtQuick

PagePlaceholder {
    objectName: "SettingsView"
    title: "Settings"
}
