import QtQuick
import Tidewisp.Kit
import Tidewisp.RamBooster

// The free-up card: the button, the freed result while it shows, and how
// long ago the monitor last refreshed at the trailing edge.
RamBoosterSectionCard {
    id: root

    property RamBoosterViewModel viewModel: null
    property RamBoosterTexts texts: null
    readonly property bool freeing: root.viewModel !== null && root.viewModel.isFreeing

    padding: 20

    Item {
        width: parent.width
        height: Math.max(button.height, banner.visible ? banner.height : 0, updated.height)

        GlassButtonStyle {
            id: button
            objectName: "ramFreeUpButton"
            anchors { left: parent.left; verticalCenter: parent.verticalCenter }
            tint: root.freeing ? SystemColors.gray : TidewispTheme.accent
            isOutlined: false
            isActive: false
            r: 12
            enabled: !root.freeing
            text: root.texts ? (root.freeing ? root.texts.freeingButton : root.texts.freeUpButton) : ""
            onClicked: {
                if (root.viewModel)
                    root.viewModel.freeUpRAM()
            }

            // No ids inside: the control defers its contentItem.
            contentItem: Item {
                implicitWidth: children[0].implicitWidth + 64
                implicitHeight: children[0].implicitHeight + 28
                Row {
                    anchors.centerIn: parent
                    spacing: 10
                    RamBoosterSpinner {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: root.freeing
                        running: root.freeing
                    }
                    SymbolImage {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: !root.freeing
                        name: "bolt.fill"
                        size: 16
                        weight: Font.Bold
                        color: "white"
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: button.text
                        font: Fonts.rounded(16, Font.Bold)
                        color: "white"
                    }
                }
            }
        }

        Column {
            id: banner
            objectName: "ramFreedBanner"
            anchors { left: button.right; leftMargin: 16; verticalCenter: parent.verticalCenter }
            // As wide as its longer line, within the room before the time.
            width: Math.max(0, Math.min(Math.max(firstLine.width, noteMetrics.advanceWidth + 1),
                                        parent.width - button.width - updated.width - 48))
            spacing: 4
            visible: root.viewModel !== null && root.viewModel.freedBannerShown

            Row {
                id: firstLine
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 6
                SymbolImage {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "checkmark.circle.fill"
                    size: 16
                    weight: Font.Bold
                    color: SystemColors.green
                }
                Text {
                    objectName: "ramFreedText"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.viewModel ? root.viewModel.freedText : ""
                    font: Fonts.rounded(14, Font.DemiBold)
                    color: SystemColors.green
                }
            }
            TextMetrics {
                id: noteMetrics
                font: Fonts.ui(10)
                text: root.texts ? root.texts.reclaimNote : ""
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: root.texts ? root.texts.reclaimNote : ""
                font: Fonts.ui(10)
                color: TidewispTheme.textMuted
            }
        }

        Text {
            id: updated
            objectName: "ramUpdatedText"
            anchors { right: parent.right; verticalCenter: parent.verticalCenter }
            text: root.viewModel ? root.viewModel.updatedText : ""
            font: Fonts.ui(11)
            color: TidewispTheme.textMuted
        }
    }
}
