import QtQuick
import Tidewisp.Kit

PagePlaceholder {
    objectName: "SettingsView"
    title: "Settings"
}
