import QtQuick
import Tidewisp.Kit

PagePlaceholder {
    objectName: "LargeFilesView"
    title: "Large Files"
}
