import QtQuick
import Qt5Compat.GraphicalEffects
import Tidewisp.Engine
import Tidewisp.Kit
import Tidewisp.LargeFiles

// The Large Files page: a fixed header (title, subtitle, the size picker and
// the scan button) over one of four views (idle, scanning, results, empty),
// which the view model's pageState picks; the delete confirmation and the
// alert for files that could not be moved lie over the page.
//
// The page is built anew, with a new view model, every time it is selected.
// A scan still running when the page goes is cancelled with its view model.
Item {
    id: root
    objectName: "LargeFilesView"

    // The page's own view model; tests give one with a search of their own.
    property LargeFilesViewModel viewModel: LargeFilesViewModel {}
    readonly property LargeFilesTexts texts: LargeFilesTexts {
        arabic: AppState.isArabic
    }

    readonly property int pageState: viewModel ? viewModel.pageState : LargeFilesViewModel.Idle
    property bool appearAnimation: false
    property bool showDeleteConfirm: false
    readonly property bool showFailure: viewModel !== null && viewModel.lastDeleteFailures > 0

    // The view on screen for the current state (the entering one while
    // states change).
    readonly property StateSlot currentSlot: [idleSlot, scanningSlot, resultsSlot, emptySlot][pageState]
    readonly property Item currentView: currentSlot.view

    function requestDelete() {
        if (root.viewModel && root.viewModel.hasSelection)
            root.showDeleteConfirm = true
    }

    Timer {
        interval: 100
        running: true
        onTriggered: root.appearAnimation = true
    }

    // --- Header --------------------------------------------------------------

    Item {
        id: header
        objectName: "largeFilesHeader"
        anchors { top: parent.top; left: parent.left; right: parent.right }
        height: Math.max(titleBlock.implicitHeight, actions.implicitHeight) + 48

        Column {
            id: titleBlock
            anchors { left: parent.left; leftMargin: 24; right: actions.left; rightMargin: 16; verticalCenter: parent.verticalCenter }
            spacing: 4
            Text {
                objectName: "largeFilesTitle"
                anchors.left: parent.left
                text: root.texts.title
                font: Fonts.rounded(22, Font.Bold)
                color: TidewispTheme.textPrimary
                textFormat: Text.PlainText
            }
            Text {
                objectName: "largeFilesSubtitle"
                anchors.left: parent.left
                text: root.viewModel ? root.viewModel.subtitle : ""
                font: Fonts.ui(13)
                color: TidewispTheme.textSecondary
                textFormat: Text.PlainText
            }
        }

        Row {
            id: actions
            objectName: "largeFilesActions"
            anchors { right: parent.right; rightMargin: 24; verticalCenter: parent.verticalCenter }
            spacing: 8
            // Gone while a scan runs: it fades out and back in on the state
            // change's spring, taking no clicks once the scan has started.
            readonly property bool shown: root.viewModel !== null && !root.viewModel.isScanning
            enabled: shown
            opacity: shown ? 1 : 0
            visible: shown || opacity > 0.01
            Behavior on opacity { Spring { curve: root.viewModel ? root.viewModel.stateCurve : null } }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.texts.minimumLabel
                font: Fonts.ui(12)
                color: TidewispTheme.textMuted
                textFormat: Text.PlainText
            }
            PopUpPicker {
                id: picker
                objectName: "sizePicker"
                width: 85
                anchors.verticalCenter: parent.verticalCenter
                options: root.texts.sizeOptions
                value: root.viewModel ? root.viewModel.minimumSizeMB : 100
                onActivated: value => root.viewModel.chooseMinimumSize(value)
            }
            Item {
                id: scanButton
                objectName: "scanButton"
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: scanLabel.implicitWidth + 40
                implicitHeight: scanLabel.implicitHeight + 20
                width: implicitWidth
                height: implicitHeight
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                Accessible.name: scanText.text
                Accessible.onPressAction: root.viewModel.startScan()
                Keys.onSpacePressed: root.viewModel.startScan()

                Loader {
                    anchors.fill: parent
                    anchors.topMargin: 4
                    anchors.bottomMargin: -4
                    active: GlassTheme.effectsSupported(GraphicsInfo.api)
                    sourceComponent: RectangularGlow {
                        glowRadius: 8
                        spread: 0
                        cornerRadius: 10 + glowRadius
                        color: TidewispTheme.opacity(TidewispTheme.accent, 0.3)
                    }
                }
                ContinuousRectangle {
                    anchors.fill: parent
                    radius: 10
                    mirrored: LayoutMirroring.enabled
                    gradient: TidewispTheme.accentGradient
                    opacity: scanMouse.pressed ? 0.8 : 1
                }
                Row {
                    id: scanLabel
                    anchors.centerIn: parent
                    spacing: 8
                    SymbolImage {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "magnifyingglass"
                        size: 12
                        weight: Font.Bold
                        color: "white"
                    }
                    Text {
                        id: scanText
                        objectName: "scanButtonText"
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.viewModel && root.viewModel.hasScanned ? root.texts.rescan : root.texts.scanNow
                        font: Fonts.ui(14, Font.DemiBold)
                        color: "white"
                        textFormat: Text.PlainText
                    }
                }
                MouseArea {
                    id: scanMouse
                    anchors.fill: parent
                    onClicked: root.viewModel.startScan()
                }
            }
        }
    }

    Rectangle {
        id: divider
        anchors { top: header.bottom; left: parent.left; right: parent.right }
        height: 1
        color: TidewispTheme.separator
        opacity: 0.3
    }

    // --- The state's view ----------------------------------------------------

    // The screens are components the kit's StateSlot makes in its own
    // context, so they cannot be bound to this file's; the 6.4 tool reads
    // their use of `root` as unqualified.
    // qmllint disable unqualified
    Item {
        id: stateArea
        objectName: "largeFilesStateArea"
        anchors { top: divider.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }

        StateSlot {
            id: idleSlot
            current: root.pageState === LargeFilesViewModel.Idle
            curve: root.viewModel ? root.viewModel.stateCurve : null
            content: LargeFilesIdleView {
                texts: root.texts
                appearAnimation: root.appearAnimation
            }
        }
        StateSlot {
            id: scanningSlot
            current: root.pageState === LargeFilesViewModel.Scanning
            curve: root.viewModel ? root.viewModel.stateCurve : null
            content: LargeFilesScanningView {
                texts: root.texts
                progress: root.viewModel ? root.viewModel.scanProgress : 0
                scanPath: root.viewModel ? root.viewModel.currentScanPath : ""
            }
        }
        StateSlot {
            id: resultsSlot
            current: root.pageState === LargeFilesViewModel.Results
            curve: root.viewModel ? root.viewModel.stateCurve : null
            enterFromBottom: true
            leaveToBottom: true
            content: LargeFilesResultsView {
                viewModel: root.viewModel
                texts: root.texts
                onDeleteRequested: root.requestDelete()
            }
        }
        StateSlot {
            id: emptySlot
            current: root.pageState === LargeFilesViewModel.Empty
            curve: root.viewModel ? root.viewModel.stateCurve : null
            content: LargeFilesEmptyView {
                texts: root.texts
                message: root.viewModel ? root.viewModel.emptyText : ""
            }
        }
    }
    // qmllint enable unqualified

    // --- Alerts --------------------------------------------------------------

    LargeFilesAlert {
        id: deleteConfirm
        objectName: "deleteConfirm"
        open: root.showDeleteConfirm
        title: root.texts.deleteTitle
        message: root.viewModel ? root.viewModel.deleteConfirmMessage : ""
        buttons: [{ title: root.texts.cancel, role: "cancel" }, { title: root.texts.deleteButton, role: "destructive" }]
        onChosen: index => {
            root.showDeleteConfirm = false
            if (index === 1)
                root.viewModel.deleteSelectedFiles()
        }
    }

    LargeFilesAlert {
        id: failureAlert
        objectName: "failureAlert"
        open: root.showFailure && !root.showDeleteConfirm
        title: root.texts.deleteResultTitle
        message: root.viewModel ? root.viewModel.failureMessage : ""
        buttons: [{ title: root.texts.ok, role: "cancel" }]
        onChosen: root.viewModel.lastDeleteFailures = 0
    }
}
