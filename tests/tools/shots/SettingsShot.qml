import QtQuick
import Tidewisp.Shell
import "../../qml/support/ItemSearch.js" as ItemSearch

// The main window on the Settings page with auto clean on and, optionally, a
// picker open, for a screenshot:
//     tidewisp-screenshot --page Settings --qml SettingsShot.qml --set picker=frequencyPicker
MainWindow {
    id: window

    // objectName of the picker to open; empty: none.
    property string picker: ""
    readonly property list<string> pickerValues: ["", "languagePicker", "frequencyPicker", "capPicker"]

    Timer {
        interval: 50
        repeat: true
        running: true
        onTriggered: {
            const page = ItemSearch.find(window.contentItem, "SettingsView")
            if (!page)
                return
            page.viewModel.autoCleanEnabled = true
            const picker = window.picker.length > 0 ? ItemSearch.find(page, window.picker) : null
            if (picker)
                picker.openMenu()
            running = false
        }
    }
}
