import QtQuick
import Tidewisp.Kit

PagePlaceholder {
    objectName: "RamBoosterView"
    title: "Free Up RAM"
}
