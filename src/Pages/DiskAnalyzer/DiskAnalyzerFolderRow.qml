import QtQuick
import QtQuick.Layouts
import Tidewisp.Kit
import Tidewisp.DiskAnalyzer

// One item of the results list (a row of DiskAnalyzerListModel): check box,
// kind tile, name with its item count over the size bar, size, share of the
// whole scan and, for a folder, the chevron that opens it. A click on the row
// body opens a folder as the chevron does; the check box only selects.
Item {
    id: root

    required property int index
    required property string name
    required property bool isDirectory
    required property string icon
    required property string countText
    required property string sizeText
    required property string percentText
    required property real barFraction
    required property string barColorKey
    required property bool isSelected

    property DiskAnalyzerListModel listModel
    // Set while the list keeps the row aside for reuse: it then answers to
    // no row's name.
    property bool pooled: false
    ListView.onPooled: pooled = true
    ListView.onReused: pooled = false

    readonly property bool mirrored: LayoutMirroring.enabled
    readonly property color barColor: TidewispPalette.named(barColorKey)

    implicitWidth: 600
    implicitHeight: 54

    GlassBackground {
        surface: GlassSurface.card
        isActive: root.isSelected
    }

    // The row body: opens a folder, does nothing for a file.
    MouseArea {
        objectName: "rowBody"
        anchors.fill: parent
        onClicked: if (root.listModel) root.listModel.openAt(root.index)
    }

    RowLayout {
        anchors { fill: parent; leftMargin: 14; rightMargin: 14; topMargin: 10; bottomMargin: 10 }
        spacing: 12

        Item {
            objectName: "rowCheckBox"
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: 18
            implicitHeight: 18
            Accessible.role: Accessible.CheckBox
            Accessible.checked: root.isSelected
            Accessible.name: root.name
            Accessible.onPressAction: checkArea.clicked(null)

            ContinuousRectangle {
                anchors.fill: parent
                radius: 4
                color: TidewispTheme.fillSubtle
            }
            // The selected look fades in and out over 0.15 s.
            ContinuousRectangle {
                anchors.fill: parent
                radius: 4
                color: TidewispTheme.accent
                opacity: root.isSelected ? 1 : 0
                Behavior on opacity { EaseInOut { seconds: 0.15 } }
                SymbolImage {
                    anchors.centerIn: parent
                    name: "checkmark"
                    size: 9
                    weight: Font.Bold
                    color: "white"
                }
            }
            MouseArea {
                id: checkArea
                anchors.fill: parent
                onClicked: if (root.listModel) root.listModel.toggleAt(root.index)
            }
        }

        ContinuousRectangle {
            objectName: "rowTile"
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: 34
            implicitHeight: 34
            radius: 8
            color: root.isDirectory ? TidewispTheme.opacity(TidewispTheme.accent, 0.1)
                                    : TidewispTheme.opacity(SystemColors.gray, 0.06)
            SymbolImage {
                objectName: "rowIcon"
                anchors.centerIn: parent
                name: root.icon
                size: 14
                weight: Font.Medium
                color: root.isDirectory ? TidewispTheme.accent : SystemColors.gray
            }
        }

        ColumnLayout {
            Layout.alignment: Qt.AlignVCenter
            Layout.fillWidth: true
            spacing: 4

            RowLayout {
                Layout.fillWidth: true
                spacing: 6
                Text {
                    objectName: root.pooled ? "" : "resultName" + root.index
                    Layout.fillWidth: implicitWidth > width
                    Layout.maximumWidth: implicitWidth
                    text: root.name
                    font: Fonts.ui(13, Font.Medium)
                    color: TidewispTheme.textPrimary
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                    textFormat: Text.PlainText
                }
                Text {
                    objectName: "rowCount"
                    visible: root.isDirectory
                    text: root.countText
                    font: Fonts.ui(10)
                    color: TidewispTheme.textMuted
                    textFormat: Text.PlainText
                }
                Item { Layout.fillWidth: true }
            }

            // The share of the whole scan: a tenth or more fills the track.
            Item {
                objectName: "rowSizeBar"
                Layout.fillWidth: true
                implicitHeight: 3
                ContinuousRectangle {
                    anchors.fill: parent
                    radius: 2
                    color: TidewispTheme.fillFaint
                }
                ContinuousRectangle {
                    objectName: "rowSizeBarFill"
                    anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
                    width: parent.width * root.barFraction
                    visible: width > 0
                    radius: 2
                    color: TidewispTheme.opacity(root.barColor, 0.6)
                }
            }
        }

        Text {
            objectName: "rowSize"
            Layout.alignment: Qt.AlignVCenter
            Layout.preferredWidth: 80
            text: root.sizeText
            font: Fonts.rounded(13, Font.DemiBold)
            color: TidewispTheme.textSecondary
            horizontalAlignment: Text.AlignRight
            textFormat: Text.PlainText
        }
        Text {
            objectName: "rowPercent"
            Layout.alignment: Qt.AlignVCenter
            Layout.preferredWidth: 45
            text: root.percentText
            font: Fonts.rounded(11, Font.Medium)
            color: TidewispTheme.textMuted
            horizontalAlignment: Text.AlignRight
            textFormat: Text.PlainText
        }

        Item {
            objectName: "rowChevron"
            visible: root.isDirectory
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: 24
            implicitHeight: 24
            Accessible.role: Accessible.Button
            Accessible.name: root.name
            Accessible.onPressAction: if (root.listModel) root.listModel.openAt(root.index)

            CardSurface {}
            SymbolImage {
                objectName: "rowChevronSymbol"
                anchors.centerIn: parent
                name: "chevron.right"
                size: 10
                weight: Font.Bold
                color: TidewispTheme.textMuted
                // Points the way the row reads.
                transform: Scale { origin.x: 5; xScale: root.mirrored ? -1 : 1 }
            }
            MouseArea {
                anchors.fill: parent
                onClicked: if (root.listModel) root.listModel.openAt(root.index)
            }
        }
    }
}
