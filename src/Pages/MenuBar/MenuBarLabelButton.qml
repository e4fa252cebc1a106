import QtQuick
import Tidewisp.Kit

// A glass button of the tray panel with a white label: the title, after a
// symbol or the app's icon when one is given, `labelInset` points in at the
// sides; the style adds its own insets around that.
GlassButtonStyle {
    id: control

    // A system symbol before the title, or "" for none.
    property string symbol: ""
    // The app's icon before the title, at this size; 0 for none.
    property real appIconSize: 0
    property int labelSize: 10
    // Room at each side of the label, inside the style's own.
    property real labelInset: 6

    isOutlined: false
    isActive: false
    r: 12

    // No ids inside: the control defers its contentItem.
    contentItem: Item {
        implicitWidth: children[0].implicitWidth + 2 * control.labelInset
        implicitHeight: children[0].implicitHeight
        Row {
            anchors.centerIn: parent
            spacing: 4
            SymbolImage {
                anchors.verticalCenter: parent.verticalCenter
                visible: control.symbol.length > 0
                name: control.symbol
                size: 8
                weight: Font.Bold
                color: "white"
            }
            AppIconView {
                anchors.verticalCenter: parent.verticalCenter
                visible: control.appIconSize > 0
                size: control.appIconSize
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: control.text
                textFormat: Text.PlainText
                font: Fonts.latin(control.labelSize, Font.DemiBold)
                color: "white"
            }
        }
    }
}
