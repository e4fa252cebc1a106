pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Tidewisp.Kit
import Tidewisp.Engine
import Tidewisp.Apps

// The Apps page: header with refresh, the search field, the filter chips, the
// list of installed applications (or the loading view), the selection bar
// while something is selected, and the failure alert.
//
// The shell builds the page anew (with a new view model) every time the user
// selects it, so search, chips and selection start afresh; it refreshes the
// list as it comes on screen. Everything the page derives or keeps per
// application lives in its page model, keyed by application id, so tiles can
// die while scrolled away; the 0.5 s clean-up after a removal request runs
// there too.
Item {
    id: root
    objectName: "AppUninstallerView"

    property AppUninstallerViewModel viewModel: AppUninstallerViewModel {}
    readonly property AppsPageModel pageModel: page
    readonly property AppsTexts pageTexts: AppsTexts {
        arabic: AppState.isArabic
    }
    readonly property alias appsList: list
    readonly property alias selectionBar: selectionBar
    readonly property alias alert: alert
    readonly property alias loadingView: loadingView
    // A chip's click animates the list it changes (rows that leave fade out,
    // rows that come fade in, rows that stay move); a search or a new list
    // of applications does not.
    property bool animateRows: false

    AppsPageModel {
        id: page
        viewModel: root.viewModel
    }

    Component.onCompleted: root.viewModel.refreshApps()

    Connections {
        target: page
        function onSearchTextChanged() { root.animateRows = false }
    }
    Connections {
        target: root.viewModel
        function onAppsChanged() { root.animateRows = false }
    }

    // --- Header ------------------------------------------------------------

    Item {
        id: header
        objectName: "appsHeader"
        anchors { top: parent.top; left: parent.left; right: parent.right }
        height: titleBlock.height + 36

        Column {
            id: titleBlock
            anchors { left: parent.left; leftMargin: 24; top: parent.top; topMargin: 24 }
            spacing: 4
            Text {
                objectName: "appsTitle"
                anchors.left: parent.left
                text: root.pageTexts.title
                textFormat: Text.PlainText
                font: Fonts.ui(17, Font.Bold)
                color: TidewispTheme.textPrimary
            }
            Text {
                objectName: "appsSubtitle"
                anchors.left: parent.left
                text: root.pageTexts.subtitle
                textFormat: Text.PlainText
                font: Fonts.ui(11)
                color: TidewispTheme.textSecondary
            }
        }

        Item {
            id: refreshButton
            objectName: "appsRefreshButton"
            anchors { right: parent.right; rightMargin: 24; verticalCenter: titleBlock.verticalCenter }
            width: 28
            height: 28
            Accessible.role: Accessible.Button
            Accessible.name: root.pageTexts.refresh
            Accessible.onPressAction: root.viewModel.refreshApps()
            GlassCapsule { radius: 7 }
            SymbolImage {
                anchors.centerIn: parent
                name: "arrow.clockwise"
                size: 13
                weight: Font.Medium
                color: TidewispTheme.secondaryForeground
                opacity: refreshMouse.pressed ? 0.6 : 1
            }
            MouseArea {
                id: refreshMouse
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: root.viewModel.refreshApps()
            }
        }
    }

    // --- Search and chips --------------------------------------------------

    AppsSearchField {
        id: search
        objectName: "appsSearchField"
        anchors { top: header.bottom; left: parent.left; right: parent.right; leftMargin: 24; rightMargin: 24 }
        placeholder: root.pageTexts.searchPlaceholder
        clearLabel: root.pageTexts.clearSearch
        onTextChanged: page.searchText = text
    }

    Row {
        id: chips
        objectName: "appsChips"
        anchors { top: search.bottom; topMargin: 10; left: parent.left; leftMargin: 24 }
        spacing: 8

        AppsFilterChip {
            objectName: "chipAll"
            title: root.pageTexts.chipAll
            active: page.allChipActive
            onClicked: {
                root.animateRows = true
                page.chooseFilter(AppsPageModel.All)
            }
        }
        AppsFilterChip {
            objectName: "chipLarge"
            title: root.pageTexts.chipLarge
            active: page.largeChipActive
            onClicked: {
                root.animateRows = true
                page.chooseFilter(AppsPageModel.Large)
            }
        }
        AppsFilterChip {
            objectName: "chipSort"
            title: root.pageTexts.chipSort
            symbol: page.sortSymbol
            active: page.sortChipActive
            onClicked: {
                root.animateRows = true
                page.toggleSortBySize()
            }
        }
    }

    // --- Content -----------------------------------------------------------

    Item {
        id: content
        anchors { top: chips.bottom; topMargin: 8; left: parent.left; right: parent.right; bottom: parent.bottom }

        AppsLoadingView {
            id: loadingView
            objectName: "appsLoadingView"
            anchors.fill: parent
            visible: root.viewModel.isLoading
            text: root.pageTexts.loading
        }

        ListView {
            id: list
            objectName: "appsList"
            anchors.fill: parent
            visible: !root.viewModel.isLoading
            clip: true
            spacing: 8
            leftMargin: 24
            rightMargin: 24
            topMargin: 0
            bottomMargin: page.hasSelection ? 80 : 24
            Behavior on bottomMargin { EaseInOut { seconds: 0.3 } }
            boundsBehavior: Flickable.StopAtBounds
            model: page.apps
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

            add: Transition {
                enabled: root.animateRows
                EaseInOut { property: "listFade"; from: 0; to: 1; seconds: 0.2 }
            }
            remove: Transition {
                enabled: root.animateRows
                EaseInOut { property: "listFade"; to: 0; seconds: 0.2 }
            }
            move: Transition {
                enabled: root.animateRows
                EaseInOut { property: "y"; seconds: 0.2 }
                // A row caught mid-fade by another click ends up fully shown.
                EaseInOut { property: "listFade"; to: 1; seconds: 0.2 }
            }
            displaced: Transition {
                enabled: root.animateRows
                EaseInOut { property: "y"; seconds: 0.2 }
                EaseInOut { property: "listFade"; to: 1; seconds: 0.2 }
            }

            delegate: AppTile {
                width: ListView.view.width - 48
                isRemoving: root.viewModel.isRemoving
                texts: root.pageTexts
                onToggleApp: appId => root.pageModel.toggleApp(appId)
                onToggleExpanded: appId => root.pageModel.toggleExpanded(appId)
                onToggleFile: fileId => root.pageModel.toggleFile(fileId)
                onSelectAllSafe: appId => root.pageModel.selectAllSafe(appId)
                onDeselectAll: appId => root.pageModel.deselectAll(appId)
                onRevealFile: path => root.pageModel.revealFile(path)
            }
        }
    }

    // --- Selection bar -----------------------------------------------------

    AppsSelectionBar {
        id: selectionBar
        objectName: "appsSelectionBar"
        anchors { left: parent.left; right: parent.right }
        // 0 hidden, 1 shown: it moves in from the bottom edge while fading in.
        property real reveal: page.hasSelection ? 1 : 0
        Behavior on reveal { EaseInOut { seconds: 0.3 } }
        y: root.height - reveal * height
        opacity: reveal
        visible: reveal > 0
        appCountText: page.appCountText
        fileCountText: page.fileCountText
        sizeText: page.selectedSizeText
        isRemoving: root.viewModel.isRemoving
        clearText: root.pageTexts.clear
        removeText: root.pageTexts.remove
        removingText: root.pageTexts.removing
        // The list scrolls on under the bar (the loading view stands in for
        // it while it is hidden).
        blurSource: content
        onClearClicked: page.clearSelection()
        onRemoveClicked: page.performRemoval()
    }

    AppsErrorAlert {
        id: alert
        objectName: "appsAlert"
        anchors.fill: parent
        shown: root.viewModel.hasErrorMessage
        title: root.pageTexts.alertTitle
        message: root.viewModel.errorMessage
        okText: root.pageTexts.ok
        onDismissed: root.viewModel.clearErrorMessage()
    }
}
