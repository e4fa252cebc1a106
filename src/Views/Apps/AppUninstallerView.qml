import QtQuick
import Tidewisp.Kit

PagePlaceholder {
    objectName: "AppUninstallerView"
    title: "Apps"
}
