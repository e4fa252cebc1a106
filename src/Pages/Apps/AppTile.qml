pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Tidewisp.Kit
import Tidewisp.Apps

// One application of the list: the header (selection mark, icon, name and
// size, the size bar against the list's largest, the chevron) and, while
// open, its leftovers: the searching line, "No related files found", or the
// bundle / leftovers breakdown, the bulk controls and one AppFileRow per
// item. Its state (open, searching, the loaded leftovers) lives in the page
// model under the application's id; the tile only draws the row it is given.
// While it is a removal target it fades out and rises by 20 points, and
// takes no input.
Item {
    id: root

    required property string appId
    required property string name
    required property string sizeText
    required property real sizeFraction
    required property bool isSelected
    required property bool isTargeted
    required property bool isExpanded
    required property bool isLoadingFiles
    required property bool hasFiles
    required property list<appsLeftoverRow> files
    // What a leftover row reads while the list shrinks under it.
    property appsLeftoverRow noFile
    required property string bundleSizeText
    required property string relatedSizeText
    required property real bundleShare
    required property real relatedShare
    required property string selectedFilesText
    // The bundle's own icon ("image://bundleicon/..."); empty without one.
    required property url iconSource
    property bool isRemoving: false
    property AppsTexts texts: null

    signal toggleApp(string appId)
    signal toggleExpanded(string appId)
    signal toggleFile(string fileId)
    signal selectAllSafe(string appId)
    signal deselectAll(string appId)
    signal revealFile(string path)

    readonly property color secondary: Qt.rgba(1, 1, 1, 0.55)

    implicitHeight: column.height
    // A removal target is on its way out from the first frame of its fade:
    // it takes no click, hover or focus, while it fades and once faded.
    enabled: !isTargeted
    opacity: isTargeted ? 0 : 1
    transform: Translate {
        y: root.isTargeted ? -20 : 0
        Behavior on y { EaseInOut { seconds: 0.4 } }
    }
    Behavior on opacity { EaseInOut { seconds: 0.4 } }

    // The list's own fade as rows come and go; apart from the removal fade
    // above, so neither cuts the other short.
    property real listFade: 1

    // Open: 0 closed, 1 open. Only a toggle animates it; a tile made again
    // for an open application starts open, and leftovers that arrive while
    // it is open change its height at once.
    property real openAmount: isExpanded ? 1 : 0
    Behavior on openAmount { EaseInOut { seconds: 0.25 } }

    // The card glass; a selected tile is marked by its check and bar, never
    // tinted.
    GlassBackground {
        id: surface
        objectName: "tileSurface"
        surface: GlassSurface.card
        isActive: root.isSelected
        cornerRadius: 12
        opacity: root.listFade
    }

    Column {
        id: column
        width: parent.width
        opacity: root.listFade

        // --- Header ------------------------------------------------------
        Item {
            id: header
            objectName: "tileHeader"
            width: parent.width
            height: Math.max(nameBlock.implicitHeight, 36) + 24

            MouseArea {
                anchors.fill: parent
                onClicked: root.toggleExpanded(root.appId)
            }

            SymbolImage {
                id: mark
                objectName: "appSelectionMark"
                anchors { left: parent.left; leftMargin: 14 + 3; verticalCenter: parent.verticalCenter }
                name: root.isSelected ? "checkmark.circle.fill" : "circle"
                size: 18
                weight: Font.Medium
                color: root.isSelected ? TidewispTheme.accent : root.secondary
                opacity: root.isRemoving ? 0.5 : 1
                Accessible.role: Accessible.CheckBox
                Accessible.name: root.name
                Accessible.checked: root.isSelected
                Accessible.onPressAction: if (!root.isRemoving) root.toggleApp(root.appId)
                // Dimmed while a removal runs, the mark still takes its
                // click, so that it never falls through to the header and
                // opens the tile.
                MouseArea {
                    anchors.fill: parent
                    anchors.margins: -3
                    cursorShape: root.isRemoving ? Qt.ArrowCursor : Qt.PointingHandCursor
                    onClicked: if (!root.isRemoving) root.toggleApp(root.appId)
                }
            }

            Item {
                id: icon
                anchors { left: mark.right; leftMargin: 3 + 12; verticalCenter: parent.verticalCenter }
                width: 36
                height: 36

                Image {
                    id: iconImage
                    objectName: "appIconImage"
                    anchors.fill: parent
                    visible: status === Image.Ready
                    source: root.iconSource
                    // Twice the frame, for double-density screens.
                    sourceSize.width: 72
                    sourceSize.height: 72
                    fillMode: Image.PreserveAspectFit
                    asynchronous: true
                    smooth: true
                    mipmap: true
                }

                // No icon, or one that does not decode: the accent tile.
                Rectangle {
                    objectName: "appIconFallback"
                    anchors.fill: parent
                    visible: iconImage.status === Image.Null || iconImage.status === Image.Error
                    radius: 8
                    color: Qt.rgba(TidewispTheme.accent.r, TidewispTheme.accent.g, TidewispTheme.accent.b, 0.2)
                    SymbolImage {
                        anchors.centerIn: parent
                        name: "app.fill"
                        size: 16
                        color: TidewispTheme.accent
                    }
                }
            }

            Column {
                id: nameBlock
                anchors {
                    left: icon.right; leftMargin: 12
                    right: bar.left; rightMargin: 12
                    verticalCenter: parent.verticalCenter
                }
                spacing: 2
                Text {
                    objectName: "appName"
                    width: parent.width
                    text: root.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    horizontalAlignment: Text.AlignLeft
                    font: Fonts.ui(13, Font.Medium)
                    color: TidewispTheme.textPrimary
                }
                Text {
                    objectName: "appSize"
                    anchors.left: parent.left
                    text: root.sizeText
                    textFormat: Text.PlainText
                    font: Fonts.ui(11)
                    color: root.secondary
                }
            }

            Rectangle {
                id: bar
                anchors { right: chevron.left; rightMargin: 12; verticalCenter: parent.verticalCenter }
                width: 80
                height: 4
                radius: 2
                color: Qt.rgba(1, 1, 1, 0.08)
                Rectangle {
                    anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
                    width: parent.width * root.sizeFraction
                    radius: 2
                    color: TidewispTheme.accent
                    opacity: root.isSelected ? 1 : 0.45
                }
            }

            Item {
                id: chevron
                objectName: "tileChevron"
                anchors { right: parent.right; rightMargin: 14; verticalCenter: parent.verticalCenter }
                width: 20
                height: 20
                Accessible.role: Accessible.Button
                Accessible.name: root.name
                Accessible.onPressAction: if (root.enabled) root.toggleExpanded(root.appId)
                SymbolImage {
                    anchors.centerIn: parent
                    name: "chevron.right"
                    size: 10
                    weight: Font.DemiBold
                    color: root.secondary
                    // Points along the reading direction while closed, down while open.
                    rotation: root.isExpanded ? 90 : (root.LayoutMirroring.enabled ? 180 : 0)
                    Behavior on rotation { EaseInOut { seconds: 0.25 } }
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.toggleExpanded(root.appId)
                }
            }
        }

        // --- Open part ---------------------------------------------------
        Item {
            id: openPart
            objectName: "tileOpenPart"
            width: parent.width
            // Grows and shrinks with the toggle, its content fading in and
            // out on the same curve.
            height: Math.round(openColumn.height * root.openAmount)
            opacity: root.openAmount
            visible: root.openAmount > 0
            clip: true

            Column {
                id: openColumn
                width: parent.width

                Rectangle {
                    x: 14
                    width: parent.width - 28
                    height: 1
                    color: Qt.rgba(1, 1, 1, 0.1)
                }

                Item {
                    objectName: "tileScanning"
                    width: parent.width
                    visible: root.isLoadingFiles
                    height: visible ? scanningRow.implicitHeight + 28 : 0
                    Row {
                        id: scanningRow
                        anchors.centerIn: parent
                        spacing: 8
                        BusyIndicator {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 20
                            height: 20
                            scale: 0.7
                            running: parent.visible
                            palette.dark: Qt.rgba(1, 1, 1, 0.8)
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.texts ? root.texts.scanningFiles : ""
                            textFormat: Text.PlainText
                            font: Fonts.ui(10)
                            color: root.secondary
                        }
                    }
                }

                Item {
                    objectName: "tileNoFiles"
                    width: parent.width
                    visible: !root.isLoadingFiles && !root.hasFiles
                    height: visible ? noFiles.implicitHeight + 28 : 0
                    Text {
                        id: noFiles
                        anchors.centerIn: parent
                        text: root.texts ? root.texts.noRelatedFiles : ""
                        textFormat: Text.PlainText
                        font: Fonts.ui(10)
                        color: root.secondary
                    }
                }

                Column {
                    id: fileList
                    objectName: "tileFiles"
                    width: parent.width
                    visible: !root.isLoadingFiles && root.hasFiles

                    // Breakdown: the bundle and the leftovers against the app's size.
                    Item {
                        width: parent.width
                        height: breakdown.implicitHeight + 18
                        Column {
                            id: breakdown
                            x: 14
                            y: 10
                            width: parent.width - 28
                            spacing: 6
                            Item {
                                width: parent.width
                                height: 6
                                clip: true
                                Rectangle {
                                    anchors.fill: parent
                                    radius: 3
                                    color: Qt.rgba(1, 1, 1, 0.08)
                                }
                                Row {
                                    anchors.left: parent.left
                                    height: parent.height
                                    Rectangle {
                                        objectName: "bundleSegment"
                                        width: breakdown.width * root.bundleShare
                                        height: parent.height
                                        radius: 3
                                        color: Qt.rgba(TidewispTheme.accent.r, TidewispTheme.accent.g, TidewispTheme.accent.b, 0.6)
                                    }
                                    Rectangle {
                                        objectName: "relatedSegment"
                                        width: breakdown.width * root.relatedShare
                                        height: parent.height
                                        radius: 3
                                        color: Qt.rgba(TidewispTheme.warning.r, TidewispTheme.warning.g, TidewispTheme.warning.b, 0.6)
                                    }
                                }
                            }
                            Item {
                                width: parent.width
                                height: Math.max(legend.implicitHeight, totalBlock.implicitHeight)
                                Row {
                                    id: legend
                                    anchors.left: parent.left
                                    spacing: 14
                                    Repeater {
                                        model: [
                                            { dot: TidewispTheme.accent, title: root.texts ? root.texts.appBundle : "", value: root.bundleSizeText },
                                            { dot: TidewispTheme.warning, title: root.texts ? root.texts.relatedFiles : "", value: root.relatedSizeText }
                                        ]
                                        delegate: Row {
                                            id: legendItem
                                            required property var modelData
                                            spacing: 6
                                            Rectangle {
                                                anchors.verticalCenter: parent.verticalCenter
                                                width: 7
                                                height: 7
                                                radius: 3.5
                                                color: legendItem.modelData.dot
                                                opacity: 0.6
                                            }
                                            Column {
                                                spacing: 1
                                                Text {
                                                    text: legendItem.modelData.title
                                                    textFormat: Text.PlainText
                                                    font: Fonts.ui(9)
                                                    color: Qt.rgba(1, 1, 1, 0.55)
                                                }
                                                Text {
                                                    text: legendItem.modelData.value
                                                    textFormat: Text.PlainText
                                                    font: Fonts.rounded(11, Font.Medium)
                                                    color: TidewispTheme.textPrimary
                                                }
                                            }
                                        }
                                    }
                                }
                                Column {
                                    id: totalBlock
                                    anchors.right: parent.right
                                    spacing: 1
                                    Text {
                                        anchors.right: parent.right
                                        text: root.texts ? root.texts.total : ""
                                        textFormat: Text.PlainText
                                        font: Fonts.ui(9)
                                        color: root.secondary
                                    }
                                    Text {
                                        anchors.right: parent.right
                                        text: root.sizeText
                                        textFormat: Text.PlainText
                                        font: Fonts.rounded(12, Font.Bold)
                                        color: TidewispTheme.textPrimary
                                    }
                                }
                            }
                        }
                    }

                    // Controls: Select All Safe, Deselect All, "3 selected".
                    Item {
                        width: parent.width
                        height: controls.implicitHeight + 14
                        Row {
                            id: controls
                            anchors { left: parent.left; leftMargin: 14; top: parent.top; topMargin: 8 }
                            spacing: 8
                            Repeater {
                                model: [
                                    { name: "selectAllSafeButton", title: root.texts ? root.texts.selectAllSafe : "", tint: TidewispTheme.success, safe: true },
                                    { name: "deselectAllButton", title: root.texts ? root.texts.deselectAll : "", tint: Qt.rgba(1, 1, 1, 0.55), safe: false }
                                ]
                                delegate: Item {
                                    id: control
                                    required property var modelData
                                    objectName: modelData.name
                                    width: controlText.implicitWidth + 18
                                    height: controlText.implicitHeight + 8
                                    Accessible.role: Accessible.Button
                                    Accessible.name: modelData.title
                                    Text {
                                        id: controlText
                                        anchors.centerIn: parent
                                        text: control.modelData.title
                                        textFormat: Text.PlainText
                                        font: Fonts.ui(10, Font.Medium)
                                        color: control.modelData.tint
                                    }
                                    MouseArea {
                                        anchors.fill: parent
                                        cursorShape: Qt.PointingHandCursor
                                        onClicked: control.modelData.safe ? root.selectAllSafe(root.appId) : root.deselectAll(root.appId)
                                    }
                                }
                            }
                        }
                        Text {
                            objectName: "tileSelectedCount"
                            anchors { right: parent.right; rightMargin: 14; verticalCenter: controls.verticalCenter }
                            visible: root.selectedFilesText.length > 0
                            text: root.selectedFilesText
                            textFormat: Text.PlainText
                            font: Fonts.ui(10)
                            color: root.secondary
                        }
                    }

                    Repeater {
                        model: root.files.length
                        delegate: Column {
                            id: fileEntry
                            required property int index
                            readonly property appsLeftoverRow modelData: root.files[index] ?? root.noFile
                            width: fileList.width
                            AppFileRow {
                                objectName: "appFileRow"
                                width: parent.width
                                file: fileEntry.modelData
                                revealTip: root.texts ? root.texts.showInFileManager : ""
                                onToggle: fileId => root.toggleFile(fileId)
                                onReveal: path => root.revealFile(path)
                            }
                            // Inset on the leading side, the right one in Arabic.
                            Rectangle {
                                objectName: "fileDivider"
                                visible: fileEntry.index < root.files.length - 1
                                anchors { left: parent.left; leftMargin: 44; right: parent.right }
                                height: 1
                                color: Qt.rgba(1, 1, 1, 0.06)
                            }
                        }
                    }
                    Item { width: 1; height: 6 }
                }
            }
        }
    }
}
