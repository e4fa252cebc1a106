import QtQuick
import Tidewisp.Kit
import Tidewisp.MenuBar

// The network card: upload and download rates, split by a hairline.
MenuBarCard {
    id: root

    required property MenuBarViewModel viewModel
    required property MenuBarTexts texts

    Row {
        width: parent.width
        height: Math.max(upload.implicitHeight, 28)

        MenuBarNetworkItem {
            id: upload
            objectName: "uploadItem"
            width: (parent.width - 1) / 2
            height: parent.height
            icon: "arrow.up"
            label: root.texts.upload
            value: root.viewModel.uploadText
            color: MenuBarDisplay.blue
        }
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 1
            height: 28
            color: TidewispTheme.fillSubtle
        }
        MenuBarNetworkItem {
            objectName: "downloadItem"
            width: (parent.width - 1) / 2
            height: parent.height
            icon: "arrow.down"
            label: root.texts.download
            value: root.viewModel.downloadText
            color: MenuBarDisplay.green
        }
    }
}
