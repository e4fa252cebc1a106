import QtQuick
import QtQuick.Layouts
import Tidewisp.Kit
import Tidewisp.LargeFiles

// One found file of the results list (a row of LargeFilesListModel): check
// box, the kind's icon box, name over extension badge and folder, date, size
// with its bar for files above 1 GB, and the button that shows the file in
// the file manager. A click anywhere on the row (or its check box) toggles the
// file through the list; the row keeps only its hover.
Item {
    id: root

    required property int index
    required property string fileId
    required property string name
    required property string parentPath
    required property string badge
    required property string icon
    required property string colorKey
    required property string sizeText
    required property string dateText
    required property bool hasSizeBar
    required property real sizeFraction
    required property bool isSelected
    required property bool isLast

    // The list's model (toggleAt, revealAt) and the reveal button's tooltip.
    property LargeFilesListModel listModel
    property string revealTip

    property bool isHovered: false
    // Set by the list's remove transition while the row fades out.
    property bool leaving: false
    readonly property color tint: TidewispPalette.named(colorKey)

    ListView.onPooled: isHovered = false
    // A row that faded out with a chip's filter change waits in the list's
    // pool at opacity 0: whatever file it shows next, it shows fully.
    ListView.onReused: {
        opacity = 1
        leaving = false
    }

    implicitWidth: 600
    implicitHeight: card.height + (isLast ? 0 : 1)

    // A row the list has dropped (index -1) may stay in place for a while
    // after its file left the list; unless it is fading out it shows nothing
    // and takes no clicks, so nothing drawn or clicked there is a stale file.
    Item {
        id: face
        objectName: "rowFace"
        width: root.width
        height: root.height
        visible: root.index >= 0 || root.leaving

        Item {
            id: card
            width: root.width
            height: Math.max(40, info.implicitHeight) + 24

            GlassBackground {
                surface: GlassSurface.card
                isActive: root.isSelected
            }

            HoverHandler {
                onHoveredChanged: root.isHovered = hovered
            }

            // The whole rectangle takes the click.
            MouseArea {
                objectName: "rowArea"
                anchors.fill: parent
                onClicked: if (root.listModel) root.listModel.toggleAt(root.index)
            }

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 20
                anchors.rightMargin: 20
                anchors.topMargin: 12
                anchors.bottomMargin: 12
                spacing: 14

                SelectionCheckBox {
                    objectName: "rowCheckBox"
                    Layout.alignment: Qt.AlignVCenter
                    checked: root.isSelected
                    onToggled: if (root.listModel) root.listModel.toggleAt(root.index)
                }

                ContinuousRectangle {
                    Layout.alignment: Qt.AlignVCenter
                    implicitWidth: 40
                    implicitHeight: 40
                    radius: 8
                    color: TidewispTheme.opacity(root.tint, 0.12)
                    SymbolImage {
                        objectName: "rowIcon"
                        anchors.centerIn: parent
                        name: root.icon
                        size: 16
                        weight: Font.DemiBold
                        color: root.tint
                    }
                }

                ColumnLayout {
                    id: info
                    Layout.alignment: Qt.AlignVCenter
                    Layout.fillWidth: true
                    spacing: 3

                    Text {
                        objectName: "rowName"
                        Layout.fillWidth: true
                        text: root.name
                        font: Fonts.ui(13, Font.Medium)
                        color: TidewispTheme.textPrimary
                        maximumLineCount: 1
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignLeft
                        textFormat: Text.PlainText
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 6

                        Item {
                            objectName: "rowBadge"
                            visible: root.badge.length > 0
                            implicitWidth: badgeText.implicitWidth + 10
                            implicitHeight: badgeText.implicitHeight + 2
                            Rectangle {
                                anchors.fill: parent
                                radius: 3
                                color: TidewispTheme.opacity(root.tint, 0.12)
                            }
                            Text {
                                id: badgeText
                                anchors.centerIn: parent
                                text: root.badge
                                font: Fonts.ui(9, Font.Bold)
                                color: root.tint
                                textFormat: Text.PlainText
                            }
                        }
                        Text {
                            objectName: "rowFolder"
                            Layout.fillWidth: true
                            text: root.parentPath
                            font: Fonts.ui(10)
                            color: TidewispTheme.textMuted
                            maximumLineCount: 1
                            elide: Text.ElideMiddle
                            horizontalAlignment: Text.AlignLeft
                            textFormat: Text.PlainText
                        }
                    }
                }

                Text {
                    objectName: "rowDate"
                    Layout.alignment: Qt.AlignVCenter
                    Layout.preferredWidth: 80
                    text: root.dateText
                    font: Fonts.ui(11)
                    color: TidewispTheme.textSecondary
                    horizontalAlignment: Text.AlignRight
                    elide: Text.ElideLeft
                    textFormat: Text.PlainText
                }

                Column {
                    Layout.alignment: Qt.AlignVCenter
                    Layout.preferredWidth: 90
                    spacing: 2

                    Text {
                        objectName: "rowSize"
                        anchors.right: parent.right
                        text: root.sizeText
                        font: Fonts.rounded(14, Font.Bold)
                        color: TidewispTheme.textPrimary
                        textFormat: Text.PlainText
                    }
                    // The bar's fill is the file's share of the largest listed file.
                    Item {
                        objectName: "rowSizeBar"
                        anchors.right: parent.right
                        visible: root.hasSizeBar
                        width: 60
                        height: 3
                        clip: true
                        Rectangle {
                            anchors.left: parent.left
                            width: parent.width * Math.max(0, Math.min(1, root.sizeFraction))
                            height: parent.height
                            radius: 2
                            color: TidewispTheme.opacity(root.tint, 0.4)
                        }
                    }
                }

                Item {
                    objectName: "revealButton"
                    Layout.alignment: Qt.AlignVCenter
                    implicitWidth: 20
                    implicitHeight: 20
                    Accessible.role: Accessible.Button
                    Accessible.name: root.revealTip

                    SymbolImage {
                        anchors.centerIn: parent
                        name: "folder"
                        size: 12
                        color: root.isHovered ? TidewispTheme.opacity(TidewispTheme.accent, 0.8)
                                              : TidewispTheme.opacity(TidewispTheme.textMuted, 0.4)
                    }
                    MouseArea {
                        id: revealMouse
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: if (root.listModel) root.listModel.revealAt(root.index)
                    }
                    // The tip is made only while hovered: it is a popup, and rows are many.
                    Loader {
                        anchors.fill: parent
                        active: revealMouse.containsMouse
                        sourceComponent: TidewispToolTip { visible: true }
                        onLoaded: (item as TidewispToolTip).text = Qt.binding(() => root.revealTip)
                    }
                }
            }
        }

        // The divider under every row but the last, from the name's column on.
        Rectangle {
            objectName: "rowDivider"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.leftMargin: 56
            height: 1
            visible: !root.isLast
            color: TidewispTheme.separator
            opacity: 0.08
        }
    }
}
