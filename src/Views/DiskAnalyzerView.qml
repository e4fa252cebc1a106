import QtQuick

PagePlaceholder {
    objectName: "DiskAnalyzerView"
    title: "Disk Analyzer"
}
