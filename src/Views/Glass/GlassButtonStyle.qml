import QtQuick
import QtQuick.Templates as T
import Tidewisp.Kit

// A button in the glass button style (tint, isOutlined, isActive, r).
//     GlassButtonStyle { text: "Rescan"; iconName: "arrow.clockwise"; r: 12; onClicked: ... }
// Without `tint` it fills with the accent and labels in white; with a tint it
// fills and labels in that colour. Filled: a vertical gradient of the colour
// at 0.23 to 0.13 (0.37 to 0.27 pressed); outlined: the colour at 0.07 (0.16
// pressed) with a 1-point line at 0.6. A highlight line runs inside the top
// edge. Pressed it shrinks to 0.97. isActive is carried and changes nothing.
// Replace `contentItem` for a custom label; colour it with `foreground`.
T.Button {
    id: control

    // A colour, or undefined for the theme's defaults.
    property var tint: undefined
    property bool isOutlined: false
    property bool isActive: false
    property real r: 12
    // A system symbol shown before the text, when set.
    property string iconName: ""

    readonly property bool hasTint: tint !== undefined && tint !== null
    readonly property color baseColor: hasTint ? tint : TidewispTheme.accent
    readonly property color foreground: hasTint ? tint : TidewispTheme.textPrimary

    // 0 released, 1 pressed; every change springs with the snappy spring.
    property real pressAmount: down ? 1 : 0
    Behavior on pressAmount { Spring { curve: GlassTheme.springSnappy } }

    readonly property real fillLevel: 0.18 + 0.14 * pressAmount

    leftPadding: 16
    rightPadding: 16
    topPadding: 10
    bottomPadding: 10
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    hoverEnabled: true
    font: Fonts.ui(13, Font.Medium)
    scale: 1 - 0.03 * pressAmount

    contentItem: Row {
        spacing: 6
        SymbolImage {
            anchors.verticalCenter: parent.verticalCenter
            visible: control.iconName.length > 0
            name: control.iconName
            color: control.foreground
            size: Math.round(control.font.pixelSize)
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: control.text
            font: control.font
            color: control.foreground
            textFormat: Text.PlainText
        }
    }

    background: Item {
        implicitWidth: 44
        implicitHeight: 32

        ContinuousRectangle {
            anchors.fill: parent
            radius: control.r
            color: control.isOutlined ? TidewispTheme.opacity(control.baseColor, 0.07 + 0.09 * control.pressAmount)
                                      : "transparent"
            gradient: control.isOutlined ? undefined
                                         : TidewispTheme.vertical(TidewispTheme.opacity(control.baseColor, control.fillLevel + 0.05),
                                                                  TidewispTheme.opacity(control.baseColor, control.fillLevel - 0.05))
        }
        // Light catching the top edge, fading out by the middle.
        ContinuousRectangle {
            anchors.fill: parent
            radius: control.r
            strokeWidth: 1
            strokeGradient: ({ start: Qt.point(0.5, 0), end: Qt.point(0.5, 1),
                               stops: [ { position: 0, color: Qt.rgba(1, 1, 1, 0.18) },
                                        { position: 0.5, color: Qt.rgba(1, 1, 1, 0) } ] })
        }
        ContinuousRectangle {
            anchors.fill: parent
            visible: control.isOutlined
            radius: control.r
            strokeWidth: 1
            strokeColor: TidewispTheme.opacity(control.baseColor, 0.6)
        }
        // Keyboard focus.
        ContinuousRectangle {
            anchors.fill: parent
            anchors.margins: -3
            visible: control.visualFocus
            radius: control.r + 3
            strokeWidth: 2
            strokeColor: TidewispTheme.opacity(TidewispTheme.accentLight, 0.8)
        }
    }
}
