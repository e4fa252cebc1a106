import QtQuick
import Tidewisp.Kit

// The application's own icon at `size` points square, looked up among the
// bundle resources when the view is made; the "sparkle" symbol in the accent
// colour when no image loads.
Item {
    id: root

    property real size: 80
    // The icon's file, or empty when none loads (nothing is cached).
    readonly property url iconUrl: AppIconLookup.appIconUrl()
    readonly property bool showsImage: String(iconUrl) !== "" && image.status !== Image.Error

    implicitWidth: size
    implicitHeight: size

    Image {
        id: image
        anchors.fill: parent
        visible: root.showsImage
        // The file decoded once for every icon view, served at the size shown.
        source: AppIconLookup.imageSource(root.iconUrl)
        sourceSize.width: Math.ceil(root.size)
        sourceSize.height: Math.ceil(root.size)
        fillMode: Image.PreserveAspectFit
        cache: false
        smooth: true
        mipmap: true
    }

    SymbolImage {
        objectName: "fallbackSymbol"
        anchors.centerIn: parent
        visible: !root.showsImage
        name: "sparkle"
        size: root.size * 0.7
        color: TidewispTheme.accent
    }
}
