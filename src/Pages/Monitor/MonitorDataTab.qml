import QtQuick
import QtQuick.Layouts
import Tidewisp.DataUsage

// The Data tab's host: the Data Usage view is its only content, as wide as
// the page's content column, and the page goes on sampling its own figures
// meanwhile. The view keeps no state here; it takes AppState itself and
// starts again on Day with every interface each time the tab is built.
ColumnLayout {
    id: root
    objectName: "monitorDataHost"

    spacing: 0

    DataUsageView {
        Layout.fillWidth: true
    }
}
