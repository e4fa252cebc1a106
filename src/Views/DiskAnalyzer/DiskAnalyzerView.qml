import QtQuick
import Tidewisp.Kit

PagePlaceholder {
    objectName: "DiskAnalyzerView"
    title: "Disk Analyzer"
}
