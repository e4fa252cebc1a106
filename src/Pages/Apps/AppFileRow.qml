import QtQuick
import Tidewisp.Kit
import Tidewisp.Apps

// One leftover of an opened tile: mark (not for a "Keep" item), the kind's
// symbol and title (never the item's name), the path shortened in the middle,
// a size bar against the tile's largest item, the safety badge and the size.
// Everything shown comes formatted from the page model (`file`).
Item {
    id: root

    // The page model's row of the leftover.
    required property appsLeftoverRow file
    property string revealTip

    signal toggle(string fileId)
    signal reveal(string path)

    readonly property color kindColor: TidewispPalette.named(file.kindColor)
    readonly property color badgeColor: TidewispPalette.named(file.badgeColor)
    readonly property bool isSelected: file.isSelected
    readonly property bool isUnsafe: file.isUnsafe

    implicitHeight: Math.max(content.implicitHeight, 22) + 14
    opacity: isUnsafe ? 0.45 : 1

    // A row of a tile on its way out (disabled) lights nothing up.
    HoverHandler { id: hover; enabled: root.enabled }

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: root.isSelected ? Qt.rgba(TidewispTheme.accent.r, TidewispTheme.accent.g, TidewispTheme.accent.b, 0.1) : "transparent"
    }

    SymbolImage {
        id: mark
        objectName: "fileSelectionMark"
        anchors { left: parent.left; leftMargin: 14 + 3; verticalCenter: parent.verticalCenter }
        name: root.isSelected ? "checkmark.circle.fill" : "circle"
        size: 14
        weight: Font.Medium
        color: root.isSelected ? TidewispTheme.accent : TidewispTheme.secondaryForeground
        Accessible.role: Accessible.CheckBox
        Accessible.name: root.file.kindTitle
        Accessible.checked: root.isSelected
        Accessible.onPressAction: if (!root.isUnsafe) root.toggle(root.file.fileId)
        MouseArea {
            anchors.fill: parent
            anchors.margins: -3
            enabled: !root.isUnsafe
            cursorShape: Qt.PointingHandCursor
            onClicked: root.toggle(root.file.fileId)
        }
    }

    Rectangle {
        id: kindTile
        anchors { left: mark.right; leftMargin: 3 + 10; verticalCenter: parent.verticalCenter }
        width: 22
        height: 22
        radius: 5
        color: Qt.rgba(root.kindColor.r, root.kindColor.g, root.kindColor.b, 0.18)
        SymbolImage {
            objectName: "fileKindSymbol"
            anchors.centerIn: parent
            name: root.file.kindSymbol
            size: 10
            weight: Font.Bold
            color: root.kindColor
        }
    }

    Column {
        id: content
        anchors {
            left: kindTile.right; leftMargin: 10
            right: badge.left; rightMargin: 10
            verticalCenter: parent.verticalCenter
        }
        spacing: 2
        Text {
            objectName: "fileKindTitle"
            anchors.left: parent.left
            text: root.file.kindTitle
            textFormat: Text.PlainText
            font: Fonts.ui(12, Font.Medium)
            color: TidewispTheme.textPrimary
        }
        Text {
            objectName: "filePath"
            width: parent.width
            text: root.file.path
            textFormat: Text.PlainText
            elide: Text.ElideMiddle
            horizontalAlignment: Text.AlignLeft
            font: Fonts.mono(9)
            color: TidewispTheme.secondaryForeground
        }
        Rectangle {
            width: parent.width
            height: 3
            radius: 1.5
            color: TidewispTheme.fillSubtle
            Rectangle {
                anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
                width: parent.width * root.file.sizeRatio
                radius: 1.5
                color: root.kindColor
                opacity: root.isSelected ? 1 : 0.6
            }
        }
    }

    Rectangle {
        id: badge
        objectName: "safetyBadge"
        anchors { right: revealButton.left; rightMargin: 10; verticalCenter: parent.verticalCenter }
        width: badgeRow.implicitWidth + 12
        height: badgeRow.implicitHeight + 6
        radius: height / 2
        color: Qt.rgba(root.badgeColor.r, root.badgeColor.g, root.badgeColor.b, 0.15)
        border.width: 0.5
        border.color: Qt.rgba(root.badgeColor.r, root.badgeColor.g, root.badgeColor.b, 0.3)
        Row {
            id: badgeRow
            anchors.centerIn: parent
            spacing: 3
            SymbolImage {
                objectName: "safetyBadgeSymbol"
                anchors.verticalCenter: parent.verticalCenter
                name: root.file.badgeSymbol
                size: 8
                weight: Font.Bold
                color: root.badgeColor
            }
            Text {
                objectName: "safetyBadgeText"
                anchors.verticalCenter: parent.verticalCenter
                text: root.file.badgeText
                textFormat: Text.PlainText
                font: Fonts.ui(9, Font.DemiBold)
                color: root.badgeColor
            }
        }
    }

    Item {
        id: revealButton
        objectName: "revealButton"
        anchors { right: size.left; rightMargin: 10; verticalCenter: parent.verticalCenter }
        width: 22
        height: 22
        opacity: hover.hovered ? 1 : 0.5
        Accessible.role: Accessible.Button
        Accessible.name: root.revealTip
        Accessible.onPressAction: root.reveal(root.file.path)
        SymbolImage {
            anchors.centerIn: parent
            name: "folder"
            size: 11
            weight: Font.Medium
            color: TidewispTheme.secondaryForeground
        }
        MouseArea {
            id: revealMouse
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: root.reveal(root.file.path)
        }
        // The tip is made only while hovered: it is a popup, and rows are many.
        Loader {
            anchors.fill: parent
            active: revealMouse.containsMouse
            sourceComponent: TidewispToolTip { visible: true }
            onLoaded: (item as TidewispToolTip).text = Qt.binding(() => root.revealTip)
        }
    }

    Text {
        id: size
        anchors { right: parent.right; rightMargin: 14; verticalCenter: parent.verticalCenter }
        width: 64
        horizontalAlignment: Text.AlignRight
        text: root.file.sizeText
        textFormat: Text.PlainText
        font: Fonts.rounded(11)
        color: TidewispTheme.secondaryForeground
    }
}
