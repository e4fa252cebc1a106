import QtQuick
import QtQuick.Templates as T
import Tidewisp.Kit

// The app's tooltip: a short line of text on a dark rounded panel above its
// parent, in the theme's colours and fonts, the same under every Controls
// style (the attached `ToolTip.text` takes the style's own light panel, which
// the dark window shows nowhere else). It shows after the usual short rest of
// the pointer (`delay`). A row of a long list makes it only while hovered, so
// that rows scroll without a popup each:
//     Loader {
//         anchors.fill: parent
//         active: mouse.containsMouse
//         sourceComponent: TidewispToolTip { visible: true }
//         onLoaded: (item as TidewispToolTip).text = Qt.binding(() => root.tip)
//     }
T.ToolTip {
    id: control

    x: parent ? (parent.width - implicitWidth) / 2 : 0
    y: -implicitHeight - 4

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding)

    delay: 600
    margins: 6
    topPadding: 4
    bottomPadding: 4
    leftPadding: 8
    rightPadding: 8
    font: Fonts.ui(11)

    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent | T.Popup.CloseOnReleaseOutsideParent

    contentItem: Text {
        objectName: "toolTipText"
        text: control.text
        font: control.font
        color: TidewispTheme.textPrimary
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
    }

    // A shade lighter than the window's rows, so that it reads as lying
    // over them.
    background: ContinuousRectangle {
        objectName: "toolTipPanel"
        radius: 6
        color: Qt.rgba(0.21, 0.23, 0.3, 0.98)
        strokeWidth: 1
        strokeColor: Qt.rgba(1, 1, 1, 0.16)
    }
}
