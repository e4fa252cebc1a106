import QtQuick
import Tidewisp.Engine
import Tidewisp.Kit

// One kind filter of the chip bar: the kind's symbol on a tinted circle, its
// name over its file count and total size, on a glass card. A click runs
// `action`; the chip keeps no state of its own.
Item {
    id: root

    property int category: FileCategory.All
    property string title
    property string icon
    property string colorKey
    property string countText
    property string totalSizeText
    property bool isSelected: false
    property string middleDot: "\u00B7"
    // Called with no arguments on every click.
    property var action: null

    readonly property color tint: TidewispPalette.named(colorKey)

    function trigger() {
        // The chip's action is a closure the bar hands in; the 6.4 lint tool
        // has no type for a function value and flags the call.
        // qmllint disable type
        if (typeof root.action === "function")
            root.action()
        // qmllint enable type
    }

    implicitWidth: content.implicitWidth + 24
    implicitHeight: content.implicitHeight + 16
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.onPressAction: root.trigger()
    Keys.onSpacePressed: root.trigger()

    GlassBackground {
        surface: GlassSurface.card
        isActive: root.isSelected
    }

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 8

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 28
            height: 28
            radius: 14
            color: TidewispTheme.opacity(root.tint, root.isSelected ? 0.25 : 0.1)
            Behavior on color { FastColorAnimation {} }
            SymbolImage {
                anchors.centerIn: parent
                name: root.icon
                size: 11
                weight: Font.Bold
                color: root.tint
            }
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 1

            Text {
                objectName: "chipTitle"
                anchors.left: parent.left
                text: root.title
                font: Fonts.ui(12, root.isSelected ? Font.DemiBold : Font.Medium)
                color: root.isSelected ? TidewispTheme.textPrimary : TidewispTheme.textSecondary
                Behavior on color { FastColorAnimation {} }
                textFormat: Text.PlainText
            }
            Row {
                anchors.left: parent.left
                spacing: 3
                Text {
                    objectName: "chipCount"
                    text: root.countText
                    font: Fonts.rounded(10, Font.DemiBold)
                    color: TidewispTheme.textMuted
                    textFormat: Text.PlainText
                }
                Text {
                    text: root.middleDot
                    font: Fonts.ui(10)
                    color: TidewispTheme.textMuted
                    textFormat: Text.PlainText
                }
                Text {
                    objectName: "chipSize"
                    text: root.totalSizeText
                    font: Fonts.ui(10)
                    color: TidewispTheme.textMuted
                    textFormat: Text.PlainText
                }
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: root.trigger()
    }

    // A chip's click changes the filter on the fast ease-in-out curve.
    component FastColorAnimation: ColorAnimation {
        duration: Math.round(TidewispTheme.animationFast.duration * 1000)
        easing.type: Easing.BezierSpline
        easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1]
    }
}
