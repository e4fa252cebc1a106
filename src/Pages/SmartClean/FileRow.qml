import QtQuick
import QtQuick.Layouts
import Tidewisp.Kit

// One file of an open category tile: its safety dot, a check box (or a lock
// for a protected file), its name over its detail or path, and its size. A
// row of the results list (SmartCleanResultsModel.FileRow); it draws its
// slice of the tile's surface behind it.
// A read-only row (protected file) has no check box, no hover highlight and is
// drawn at 0.4 opacity. Only the check box changes the selection: through
// `list.toggleFile(index)`, which asks the view model.
Item {
    id: root

    required property int index
    required property string itemId
    required property string fileId
    required property string fileName
    required property string fileSecondLine
    required property bool fileHasDetail
    required property string fileSizeText
    required property int safety
    required property bool isSelected
    required property bool isReadOnly
    required property bool isLastFile
    required property real tileTopFraction
    required property real tileBottomFraction

    // The results list (SmartCleanResultsList): hover and actions.
    readonly property SmartCleanResultsListBase list: ListView.view as SmartCleanResultsListBase

    property bool isHovered: false
    // False while the row waits in the list's pool to show another file: a
    // reused row takes its new state at once, without animating to it.
    property bool settled: true

    ListView.onPooled: {
        settled = false
        isHovered = false
        if (list)
            list.setHovered(root, itemId, false)
    }
    ListView.onReused: settled = true
    Component.onDestruction: if (list) list.setHovered(root, itemId, false)

    width: list ? list.width : implicitWidth
    implicitWidth: 400
    implicitHeight: Math.ceil(content.implicitHeight) + 12

    SmartCleanTileSurface {
        id: surface
        x: 24
        width: root.width - 48
        height: root.height
        topFraction: root.tileTopFraction
        bottomFraction: root.tileBottomFraction
        hovered: root.list && root.list.hoveredItemId === root.itemId
        animated: root.settled

        HoverHandler {
            onHoveredChanged: {
                root.isHovered = hovered
                if (root.list)
                    root.list.setHovered(root, root.itemId, hovered)
            }
        }

        // The hover highlight of a row that can change the selection.
        ContinuousRectangle {
            anchors.fill: parent
            anchors.leftMargin: 1
            anchors.rightMargin: 1
            visible: root.isHovered && !root.isReadOnly
            radius: 6
            color: Qt.rgba(1, 1, 1, 0.03)
        }

        RowLayout {
            id: content
            anchors.fill: parent
            anchors.leftMargin: 18
            anchors.rightMargin: 18
            anchors.topMargin: 6
            anchors.bottomMargin: 6
            spacing: 10
            opacity: root.isReadOnly ? 0.4 : 1

            Rectangle {
                Layout.alignment: Qt.AlignVCenter
                implicitWidth: 5
                implicitHeight: 5
                radius: 2.5
                color: SystemColors.safetyColor(root.safety)
            }

            Item {
                Layout.alignment: Qt.AlignVCenter
                implicitWidth: root.isReadOnly ? lock.implicitWidth : check.implicitWidth
                implicitHeight: root.isReadOnly ? lock.implicitHeight : check.implicitHeight

                SymbolImage {
                    id: lock
                    anchors.centerIn: parent
                    visible: root.isReadOnly
                    name: "lock.fill"
                    size: 9
                    color: TidewispTheme.opacity(SystemColors.red, 0.4)
                }
                SelectionCheckBox {
                    id: check
                    objectName: "fileCheckBox"
                    anchors.centerIn: parent
                    visible: !root.isReadOnly
                    enabled: !root.isReadOnly
                    checked: root.isSelected
                    onToggled: if (root.list) root.list.toggleFile(root.index)
                }
            }

            ColumnLayout {
                Layout.alignment: Qt.AlignVCenter
                Layout.fillWidth: true
                spacing: 1

                Text {
                    Layout.fillWidth: true
                    text: root.fileName
                    font: Fonts.ui(11, Font.Medium)
                    color: TidewispTheme.textPrimary
                    wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                }
                Text {
                    Layout.fillWidth: true
                    text: root.fileSecondLine
                    font: Fonts.ui(9)
                    color: TidewispTheme.textMuted
                    maximumLineCount: 1
                    elide: root.fileHasDetail ? Text.ElideRight : Text.ElideMiddle
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                }
            }

            Text {
                Layout.alignment: Qt.AlignVCenter
                Layout.preferredWidth: 70
                text: root.fileSizeText
                font: Fonts.rounded(11, Font.DemiBold)
                color: TidewispTheme.textSecondary
                horizontalAlignment: Text.AlignRight
                textFormat: Text.PlainText
            }
        }

        // The divider under every row but the last.
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.leftMargin: 48
            height: 1
            visible: !root.isLastFile
            color: TidewispTheme.separator
            opacity: 0.15
        }
    }
}
