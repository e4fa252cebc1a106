import QtQuick
import Tidewisp.Kit

// Stands in for a page until its own view lands.
Item {
    property string title
    Text {
        anchors.centerIn: parent
        text: parent.title
        color: TidewispTheme.textPrimary
        font: Fonts.rounded(28, Font.DemiBold)
    }
}
