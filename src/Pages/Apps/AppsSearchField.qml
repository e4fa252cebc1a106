import QtQuick
import Tidewisp.Kit

// The search field on the card glass: magnifying glass, the text field with
// its placeholder and, while there is text, the clear button. `text` follows
// the field both ways.
Item {
    id: root

    // The field's text; setting it replaces what is typed.
    property alias text: input.text
    property string placeholder
    property string clearLabel
    readonly property alias input: input

    implicitHeight: Math.max(input.implicitHeight, 14) + 18

    // The card glass, in the field's own 9-point corners.
    CardSurface {
        objectName: "searchSurface"
        cornerRadius: 9
    }

    SymbolImage {
        id: glass
        anchors { left: parent.left; leftMargin: 12; verticalCenter: parent.verticalCenter }
        name: "magnifyingglass"
        size: 12
        color: Qt.rgba(1, 1, 1, 0.55)
    }

    TextInput {
        id: input
        objectName: "appsSearchInput"
        anchors {
            left: glass.right; leftMargin: 8
            right: clearButton.visible ? clearButton.left : parent.right
            rightMargin: clearButton.visible ? 8 : 12
            verticalCenter: parent.verticalCenter
        }
        font: Fonts.ui(13)
        color: TidewispTheme.textPrimary
        selectionColor: TidewispTheme.accent
        clip: true
        Accessible.role: Accessible.EditableText
        Accessible.name: root.placeholder

        Text {
            anchors.fill: parent
            visible: input.text.length === 0
            text: root.placeholder
            textFormat: Text.PlainText
            font: input.font
            color: Qt.rgba(1, 1, 1, 0.35)
            horizontalAlignment: Text.AlignLeft
        }
    }

    SymbolImage {
        id: clearButton
        objectName: "appsSearchClear"
        anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
        visible: root.text.length > 0
        name: "xmark.circle.fill"
        size: 12
        color: Qt.rgba(1, 1, 1, 0.55)
        Accessible.role: Accessible.Button
        Accessible.name: root.clearLabel
        Accessible.onPressAction: root.text = ""
        MouseArea {
            anchors.fill: parent
            anchors.margins: -4
            cursorShape: Qt.PointingHandCursor
            onClicked: root.text = ""
        }
    }
}
