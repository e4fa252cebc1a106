import QtQuick
import Tidewisp.Kit

PagePlaceholder {
    objectName: "HomeView"
    title: "Home"
}
