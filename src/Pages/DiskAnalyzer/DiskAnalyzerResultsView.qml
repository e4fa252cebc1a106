import QtQuick
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Tidewisp.Kit
import Tidewisp.DiskAnalyzer

// The results screen: the summary card of the top level (total size, items,
// files and the distribution bar), the folders of the shown level, largest
// first, and while anything is selected the selection bar at the bottom.
Item {
    id: root
    objectName: "diskAnalyzerResultsView"

    required property DiskAnalyzerViewModel viewModel
    required property DiskAnalyzerTexts texts
    // Openings and crumb jumps.
    readonly property var navigationSpring: ({ response: 0.35, dampingFraction: 0.8 })

    // The summary card.
    Item {
        id: summary
        objectName: "resultSummaryBar"
        anchors { top: parent.top; left: parent.left; right: parent.right
                  topMargin: 16; leftMargin: 24; rightMargin: 24 }
        height: summaryRow.implicitHeight + 28

        GlassBackground {
            surface: GlassSurface.card
        }
        RowLayout {
            id: summaryRow
            anchors { fill: parent; margins: 14 }
            spacing: 20

            SummaryStat {
                objectName: "statTotal"
                icon: "externaldrive.fill"
                label: root.texts.totalSize
                value: root.viewModel.summaryTotalText
                tint: TidewispTheme.accent
            }
            SummaryStat {
                objectName: "statItems"
                icon: "number"
                label: root.texts.items
                value: root.viewModel.summaryItemsText
                tint: SystemColors.teal
            }
            SummaryStat {
                objectName: "statFiles"
                icon: "doc.fill"
                label: root.texts.files
                value: root.viewModel.summaryFilesText
                tint: SystemColors.purple
            }
            Item { Layout.fillWidth: true }

            // The distribution bar: the nine largest folders' shares.
            Column {
                objectName: "distributionBar"
                visible: root.viewModel.rootItemCount > 0
                Layout.alignment: Qt.AlignVCenter
                spacing: 4
                Text {
                    anchors.right: parent.right
                    text: root.texts.distribution
                    font: Fonts.ui(9)
                    color: TidewispTheme.textMuted
                    textFormat: Text.PlainText
                }
                Item {
                    id: distributionTrack
                    width: 140
                    height: 6
                    clip: true
                    // Cut to a rounded outline where effects draw masks, so the
                    // ends stay round; the software renderer cuts it square.
                    layer.enabled: GlassTheme.effectsSupported(GraphicsInfo.api)
                    layer.effect: OpacityMask {
                        maskSource: ContinuousRectangle {
                            width: distributionTrack.width
                            height: distributionTrack.height
                            radius: 3
                            color: "white"
                        }
                    }
                    Repeater {
                        model: root.viewModel.distributionSegments
                        ContinuousRectangle {
                            required property diskAnalyzerSegment modelData
                            objectName: "segment" + modelData.index
                            x: LayoutMirroring.enabled ? 140 - modelData.x - modelData.width : modelData.x
                            width: modelData.width
                            height: 6
                            radius: 1
                            color: TidewispTheme.opacity(TidewispPalette.named(modelData.colorKey), modelData.opacity)
                        }
                    }
                }
            }
        }
    }

    Rectangle {
        id: summaryDivider
        anchors { top: summary.bottom; topMargin: 8; left: parent.left; right: parent.right }
        height: 1
        color: TidewispTheme.separator
        opacity: 0.2
    }

    // The opened folders, while there are any: comes and goes on the
    // navigation's spring.
    Item {
        id: breadcrumbs
        objectName: "breadcrumbBar"
        readonly property bool shown: root.viewModel.navigationNames.length > 0
        property real revealed: shown ? 1 : 0
        Behavior on revealed { Spring { curve: root.navigationSpring } }
        anchors { top: summaryDivider.bottom; topMargin: 8; left: parent.left; right: parent.right
                  leftMargin: 24; rightMargin: 24 }
        height: (crumbRow.implicitHeight + 8) * revealed
        opacity: revealed
        visible: revealed > 0
        clip: true

        DiskAnalyzerBreadcrumbBar {
            id: crumbRow
            anchors { left: parent.left; right: parent.right; top: parent.top }
            viewModel: root.viewModel
            texts: root.texts
            curve: root.navigationSpring
        }
    }

    DiskAnalyzerListModel {
        id: folderModel
        viewModel: root.viewModel
    }

    ListView {
        id: list
        objectName: "diskAnalyzerResultsList"
        anchors { top: breadcrumbs.bottom; left: parent.left; right: parent.right
                  bottom: selectionBar.top }
        model: folderModel
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        bottomMargin: 24
        spacing: 2
        reuseItems: true

        // A level opened or gone back to shows from its top, its rows
        // coming in on the navigation's spring; a deletion, which lists the
        // same level again, leaves the list where the user has it.
        // The 6.4 lint sees a QStringList without its JavaScript methods.
        // qmllint disable type
        readonly property string shownLevel: root.viewModel.navigationNames.join("/")
        // qmllint enable type
        onShownLevelChanged: positionViewAtBeginning()
        add: Transition {
            Spring { property: "opacity"; from: 0; to: 1; curve: root.navigationSpring }
        }

        delegate: DiskAnalyzerFolderRow {
            id: folderRow
            x: 24
            width: list.width - 48
            objectName: folderRow.pooled ? "" : "folderRow" + folderRow.index
            listModel: folderModel
        }
    }

    // The selection bar with its divider: slides up from the bottom edge
    // while anything is selected.
    Item {
        id: selectionBar
        objectName: "selectionBar"
        readonly property bool shown: root.viewModel.hasSelection
        property real revealed: shown ? 1 : 0
        Behavior on revealed { Spring { response: 0.4; dampingFraction: 0.8 } }
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: (barRow.implicitHeight + 28 + 1) * revealed
        clip: true
        opacity: revealed
        visible: revealed > 0

        Rectangle {
            anchors { top: parent.top; left: parent.left; right: parent.right }
            height: 1
            color: TidewispTheme.separator
            opacity: 0.3
        }
        RowLayout {
            id: barRow
            anchors { left: parent.left; right: parent.right; top: parent.top
                      leftMargin: 24; rightMargin: 24; topMargin: 15 }
            spacing: 8
            PlainButton {
                objectName: "selectAllButton"
                text: root.texts.selectAll
                color: TidewispTheme.accent
                onClicked: root.viewModel.selectAll()
            }
            PlainButton {
                objectName: "deselectAllButton"
                text: root.texts.deselectAll
                color: TidewispTheme.textSecondary
                onClicked: root.viewModel.deselectAll()
            }
            Item { Layout.fillWidth: true }
            Text {
                objectName: "selectionSummary"
                text: root.viewModel.selectionSummaryText
                font: Fonts.ui(13, Font.Medium)
                color: TidewispTheme.textSecondary
                textFormat: Text.PlainText
            }
        }
    }

    // One figure of the summary: its symbol beside the label over the value.
    component SummaryStat: RowLayout {
        id: stat
        property string icon
        property string label
        property string value
        property color tint
        spacing: 8
        Layout.alignment: Qt.AlignVCenter
        SymbolImage {
            Layout.alignment: Qt.AlignVCenter
            name: stat.icon
            size: 14
            color: stat.tint
        }
        ColumnLayout {
            spacing: 1
            Text {
                text: stat.label
                font: Fonts.ui(10)
                color: TidewispTheme.textMuted
                textFormat: Text.PlainText
            }
            Text {
                objectName: "statValue"
                text: stat.value
                font: Fonts.rounded(14, Font.Bold)
                color: TidewispTheme.textPrimary
                textFormat: Text.PlainText
            }
        }
    }

    // A text button without a frame.
    component PlainButton: Text {
        id: button
        signal clicked()
        font: Fonts.ui(13)
        textFormat: Text.PlainText
        Accessible.role: Accessible.Button
        Accessible.name: text
        Accessible.onPressAction: button.clicked()
        TapHandler { onTapped: button.clicked() }
    }
}
