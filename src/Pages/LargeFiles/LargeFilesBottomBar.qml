import QtQuick
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Tidewisp.Kit
import Tidewisp.LargeFiles

// The bar under the results: Select All / Deselect All, the shown file count,
// the selection summary while something is selected, and Delete, which asks
// the page for its confirmation (`deleteRequested`).
Item {
    id: root

    property LargeFilesViewModel viewModel
    property LargeFilesTexts texts

    readonly property bool hasSelection: viewModel ? viewModel.hasSelection : false

    signal deleteRequested()

    implicitHeight: bar.implicitHeight + 28 + 1

    Rectangle {
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 1
        color: TidewispTheme.separator
        opacity: 0.3
    }

    RowLayout {
        id: bar
        anchors { fill: parent; topMargin: 15; bottomMargin: 14; leftMargin: 24; rightMargin: 24 }
        spacing: 16

        Text {
            id: selectButton
            objectName: "selectAllButton"
            Layout.alignment: Qt.AlignVCenter
            text: root.viewModel ? root.viewModel.selectButtonTitle : ""
            font: Fonts.ui(13, Font.Medium)
            color: TidewispTheme.accent
            opacity: selectMouse.pressed ? 0.6 : 1
            textFormat: Text.PlainText
            Accessible.role: Accessible.Button
            Accessible.name: text
            MouseArea {
                id: selectMouse
                anchors.fill: parent
                anchors.margins: -4
                onClicked: if (root.viewModel) root.viewModel.toggleSelectAll()
            }
        }
        Text {
            Layout.alignment: Qt.AlignVCenter
            text: root.texts ? root.texts.middleDot : ""
            font: Fonts.ui(13)
            color: TidewispTheme.textMuted
            textFormat: Text.PlainText
        }
        Text {
            objectName: "fileCountText"
            Layout.alignment: Qt.AlignVCenter
            text: root.viewModel ? root.viewModel.fileCountText : ""
            font: Fonts.ui(13)
            color: TidewispTheme.textSecondary
            textFormat: Text.PlainText
        }
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            // The selection summary comes in from the trailing edge and
            // leaves towards it, by its own width.
            Row {
                id: summary
                objectName: "selectionSummary"
                // The trailing edge is the left one in a right-to-left layout.
                readonly property bool mirrored: LayoutMirroring.enabled
                readonly property real slide: root.hasSelection ? 0 : width
                anchors.verticalCenter: parent.verticalCenter
                x: mirrored ? -slide : parent.width - width + slide
                spacing: 6
                opacity: root.hasSelection ? 1 : 0
                visible: opacity > 0
                Behavior on opacity { EaseInOut { curve: TidewispTheme.animationFast } }
                Behavior on x { EaseInOut { curve: TidewispTheme.animationFast } }

                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 6
                    height: 6
                    radius: 3
                    color: TidewispTheme.accent
                }
                Text {
                    objectName: "selectedSummaryText"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.viewModel ? root.viewModel.selectedSummaryText : ""
                    font: Fonts.ui(13, Font.Medium)
                    color: TidewispTheme.textSecondary
                    textFormat: Text.PlainText
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.texts ? root.texts.middleDot : ""
                    font: Fonts.ui(13)
                    color: TidewispTheme.textMuted
                    textFormat: Text.PlainText
                }
                Text {
                    objectName: "selectedSizeText"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.viewModel ? root.viewModel.totalSelectedSizeString : ""
                    font: Fonts.rounded(14, Font.Bold)
                    color: TidewispTheme.textPrimary
                    textFormat: Text.PlainText
                }
            }
        }

        // Delete: orange to red with its glow while something is selected,
        // grey and deaf otherwise.
        Item {
            id: deleteButton
            objectName: "deleteButton"
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: deleteLabel.implicitWidth + 48
            implicitHeight: deleteLabel.implicitHeight + 20
            enabled: root.hasSelection
            activeFocusOnTab: enabled
            Accessible.role: Accessible.Button
            Accessible.name: root.texts ? root.texts.deleteButton : ""
            Accessible.onPressAction: if (enabled) root.deleteRequested()
            Keys.onSpacePressed: if (enabled) root.deleteRequested()

            // The shadow: orange, 8 points soft, 4 points down.
            Loader {
                anchors.fill: parent
                anchors.topMargin: 4
                anchors.bottomMargin: -4
                active: GlassTheme.effectsSupported(GraphicsInfo.api)
                opacity: root.hasSelection ? 1 : 0
                visible: opacity > 0
                Behavior on opacity { EaseInOut { curve: TidewispTheme.animationFast } }
                sourceComponent: RectangularGlow {
                    glowRadius: 8
                    spread: 0
                    cornerRadius: 10 + glowRadius
                    color: TidewispTheme.opacity(SystemColors.orange, 0.3)
                }
            }
            ContinuousRectangle {
                anchors.fill: parent
                radius: 10
                gradient: ({ start: Qt.point(0, 0.5), end: Qt.point(1, 0.5),
                             stops: [ { position: 0, color: SystemColors.orange }, { position: 1, color: SystemColors.red } ] })
                opacity: root.hasSelection ? (deleteMouse.pressed ? 0.8 : 1) : 0
                Behavior on opacity { EaseInOut { curve: TidewispTheme.animationFast } }
            }
            ContinuousRectangle {
                anchors.fill: parent
                radius: 10
                gradient: ({ start: Qt.point(0, 0.5), end: Qt.point(1, 0.5),
                             stops: [ { position: 0, color: TidewispTheme.opacity(SystemColors.gray, 0.3) },
                                      { position: 1, color: TidewispTheme.opacity(SystemColors.gray, 0.2) } ] })
                opacity: root.hasSelection ? 0 : 1
                Behavior on opacity { EaseInOut { curve: TidewispTheme.animationFast } }
            }
            Row {
                id: deleteLabel
                anchors.centerIn: parent
                spacing: 8
                opacity: root.hasSelection ? 1 : 0.3
                Behavior on opacity { EaseInOut { curve: TidewispTheme.animationFast } }
                SymbolImage {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "trash.fill"
                    size: 12
                    weight: Font.Bold
                    color: "white"
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.texts ? root.texts.deleteButton : ""
                    font: Fonts.ui(14, Font.DemiBold)
                    color: "white"
                    textFormat: Text.PlainText
                }
            }
            MouseArea {
                id: deleteMouse
                anchors.fill: parent
                onClicked: root.deleteRequested()
            }
        }
    }
}
