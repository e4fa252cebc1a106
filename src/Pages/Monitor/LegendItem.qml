import QtQuick
import QtQuick.Layouts
import Tidewisp.Kit

// A legend entry under the storage bar: a swatch beside the category's name
// over its size, both at the leading edge (the right one in Arabic). No
// background, no padding.
Row {
    id: root

    property color color: "white"
    property string label
    property string value

    spacing: 4

    ContinuousRectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: 8
        height: 8
        radius: 2
        color: root.color
    }
    // A layout rather than a Column: its alignment mirrors with the page, so
    // the shorter line keeps to the leading edge in Arabic too.
    ColumnLayout {
        anchors.verticalCenter: parent.verticalCenter
        spacing: 1
        Text {
            objectName: "legendLabel"
            Layout.alignment: Qt.AlignLeft
            text: root.label
            font: Fonts.ui(9)
            color: TidewispTheme.textMuted
            textFormat: Text.PlainText
        }
        Text {
            objectName: "legendValue"
            Layout.alignment: Qt.AlignLeft
            text: root.value
            font: Fonts.rounded(10, Font.Medium)
            color: TidewispTheme.textSecondary
            textFormat: Text.PlainText
        }
    }
}
