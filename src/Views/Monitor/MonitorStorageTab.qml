import QtQuick
import QtQuick.Layouts
import Tidewisp.Engine

// The Storage tab's frame: empty until its content lands. It gets what every
// tab gets: the view model and the page's entrance flag.
ColumnLayout {
    id: root

    required property SystemMonitorViewModel viewModel
    property bool isVisible: false

    spacing: 16
}
