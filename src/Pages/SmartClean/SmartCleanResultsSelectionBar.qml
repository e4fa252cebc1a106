import QtQuick
import QtQuick.Layouts
import Tidewisp.Kit

// The bar under the results while files are selected: "Select All Safe",
// "Deselect All" and "<size> selected". Its divider shows and hides at once;
// its row slides up from the bottom edge and fades in (and back out) when the
// selection empties or fills inside an animated change, and shows or hides at
// once otherwise.
Item {
    id: root

    // Whether anything is selected.
    property bool shown: false
    // The selected size as text.
    property string sizeText
    // Whether the change that sets `shown` is animated, and for how long.
    property bool animated: false
    property real animationSeconds: 0.2

    signal selectAllSafe()
    signal deselectAll()

    // 0 hidden, 1 shown.
    property real reveal: shown ? 1 : 0
    readonly property real rowHeight: Math.ceil(row.implicitHeight) + 28

    onShownChanged: {
        slide.stop()
        if (animated) {
            slide.seconds = animationSeconds
            slide.to = shown ? 1 : 0
            slide.start()
        } else {
            reveal = shown ? 1 : 0
        }
    }
    Component.onCompleted: reveal = shown ? 1 : 0

    EaseInOut {
        id: slide
        target: root
        property: "reveal"
    }

    implicitWidth: row.implicitWidth + 48
    implicitHeight: shown || reveal > 0 ? 1 + reveal * rowHeight : 0
    clip: true

    Rectangle {
        width: parent.width
        height: 1
        visible: root.shown
        color: TidewispTheme.separator
        opacity: 0.3
    }

    RowLayout {
        id: row
        objectName: "selectionBarRow"
        x: 24
        y: 1 + 14 + (1 - root.reveal) * root.rowHeight
        width: root.width - 48
        opacity: root.reveal
        visible: root.reveal > 0
        spacing: TidewispTheme.standardSpacing

        Text {
            objectName: "selectAllSafeButton"
            text: "Select All Safe"
            font: Fonts.ui(13)
            color: TidewispTheme.accent
            opacity: safeMouse.pressed ? 0.6 : 1
            textFormat: Text.PlainText
            Accessible.role: Accessible.Button
            Accessible.name: text
            Accessible.onPressAction: root.selectAllSafe()
            MouseArea {
                id: safeMouse
                anchors.fill: parent
                anchors.margins: -4
                onClicked: root.selectAllSafe()
            }
        }
        Text {
            objectName: "deselectAllButton"
            text: "Deselect All"
            font: Fonts.ui(13)
            color: TidewispTheme.secondaryForeground
            opacity: noneMouse.pressed ? 0.6 : 1
            textFormat: Text.PlainText
            Accessible.role: Accessible.Button
            Accessible.name: text
            Accessible.onPressAction: root.deselectAll()
            MouseArea {
                id: noneMouse
                anchors.fill: parent
                anchors.margins: -4
                onClicked: root.deselectAll()
            }
        }
        Item { Layout.fillWidth: true }
        Text {
            objectName: "selectedSizeText"
            text: root.sizeText + " selected"
            font: Fonts.ui(13, Font.Medium)
            color: TidewispTheme.secondaryForeground
            textFormat: Text.PlainText
        }
    }
}
