import QtQuick
import QtQuick.Layouts
import Tidewisp.Kit
import Tidewisp.Home

// The network card: upload and download rates, sharing the card's width
// either side of a hairline.
HomeCard {
    id: root

    required property HomeTexts texts
    property real upload: 0
    property real download: 0

    RowLayout {
        spacing: 0

        HomeNetworkItem {
            objectName: "uploadItem"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            icon: "arrow.up"
            label: root.texts.upload
            value: HomeDisplay.rateText(root.upload)
            color: TidewispTheme.accent
        }
        Rectangle {
            implicitWidth: 1
            implicitHeight: 28
            color: TidewispTheme.fillSubtle
        }
        HomeNetworkItem {
            objectName: "downloadItem"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            icon: "arrow.down"
            label: root.texts.download
            value: HomeDisplay.rateText(root.download)
            color: TidewispTheme.success
        }
    }
}
