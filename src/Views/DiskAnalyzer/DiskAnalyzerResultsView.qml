import QtQuick
import Tidewisp.Engine

// The results screen: the folders of the shown level, largest first, each
// with its size.
ListView {
    id: root
    objectName: "diskAnalyzerResultsView"

    required property DiskAnalyzerViewModel viewModel

    model: viewModel.shownItems
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    topMargin: 12
    bottomMargin: 24
    spacing: 6

    delegate: Item {
        id: row
        required property var modelData
        required property int index
        x: 24
        width: root.width - 48
        height: 44

        CardSurface {}

        SymbolImage {
            id: folderIcon
            anchors { left: parent.left; leftMargin: 14; verticalCenter: parent.verticalCenter }
            name: row.modelData.isDirectory ? "folder.fill" : "doc.fill"
            size: 16
            color: TidewispTheme.accent
        }
        Text {
            objectName: "resultName" + row.index
            anchors { left: folderIcon.right; leftMargin: 10; right: sizeText.left; rightMargin: 10
                      verticalCenter: parent.verticalCenter }
            text: row.modelData.name
            elide: Text.ElideRight
            font: Fonts.ui(13, Font.Medium)
            color: TidewispTheme.textPrimary
            horizontalAlignment: Text.AlignLeft
            textFormat: Text.PlainText
        }
        Text {
            id: sizeText
            anchors { right: parent.right; rightMargin: 14; verticalCenter: parent.verticalCenter }
            text: root.viewModel.byteCountText(row.modelData.size)
            font: Fonts.rounded(13, Font.DemiBold)
            color: TidewispTheme.textSecondary
            textFormat: Text.PlainText
        }
    }
}
