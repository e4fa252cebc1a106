import QtQuick
import Tidewisp.Shell

// The main window on the Settings page with auto clean on and, optionally, a
// picker open, for a screenshot:
//     tidewisp-screenshot --page Settings --qml SettingsShot.qml --set picker=frequencyPicker
MainWindow {
    id: window

    // objectName of the picker to open; empty: none.
    property string picker: ""

    function find(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const hit = find(item.children[i], name)
            if (hit)
                return hit
        }
        return null
    }

    Timer {
        interval: 50
        repeat: true
        running: true
        onTriggered: {
            const page = window.find(window.contentItem, "SettingsView")
            if (!page)
                return
            page.viewModel.autoCleanEnabled = true
            const picker = window.picker.length > 0 ? window.find(page, window.picker) : null
            if (picker)
                picker.openMenu()
            running = false
        }
    }
}
