import QtQuick
import Tidewisp.Engine
import Tidewisp.Kit
import Tidewisp.SmartClean

// The Smart Clean page: leads the user from idle through scanning, results
// and cleaning to done. Its header carries the title, the state's subtitle and
// the state's buttons; below it the state's view fills the page.
//
// The flow (state, progress figures, particles and every delay) lives in the
// page's SmartCleanViewModel; this file maps its state to a view and animates
// the values with the curves the view model names. The page is built anew
// (with a new view model) every time the user selects it. Leaving it does not
// stop a running scan or clean; the engine finishes and the discarded view
// model ignores the outcome.
Item {
    id: root
    objectName: "SmartCleanView"

    // The page's own; a test may hand in one whose delays it steps.
    property SmartCleanViewModel viewModel: ownViewModel
    SmartCleanViewModel {
        id: ownViewModel
        state: AppState
    }
    readonly property SmartCleanTexts texts: SmartCleanTexts { arabic: AppState.isArabic }

    // The view model's values as drawn: scanProgress follows with the curve
    // of the step that changed it (0.15 s ease-out per tick, the state spring
    // to 1 at the end); cleanProgress follows each step with a spring of 0.3 s.
    property real scanProgressShown: 0
    property real cleanProgressShown: 0
    property real idleIconScale: 0.01
    // The done check's scale: pops past full size, then settles.
    property real doneCheckScale: 0

    // The state view on screen (the entering one while states change).
    readonly property Item currentView: [idleSlot, scanningSlot, resultsSlot, cleaningSlot,
                                         doneSlot][root.viewModel.pageState].view

    Component.onCompleted: viewModel.appear()

    Connections {
        target: root.viewModel

        function onScanProgressChanged() {
            const vm = root.viewModel
            progressEase.stop()
            progressSpring.stop()
            if (vm.scanProgressCurve === SmartCleanViewModel.EaseOut) {
                progressEase.to = vm.scanProgress
                progressEase.start()
            } else if (vm.scanProgressCurve === SmartCleanViewModel.Spring) {
                progressSpring.to = vm.scanProgress
                progressSpring.start()
            } else {
                root.scanProgressShown = vm.scanProgress
            }
        }

        function onCleanProgressChanged() {
            const vm = root.viewModel
            cleanProgressSpring.stop()
            if (vm.cleanProgress === 0) {
                root.cleanProgressShown = 0
            } else {
                cleanProgressSpring.to = vm.cleanProgress
                cleanProgressSpring.start()
            }
        }

        function onAppearedChanged() {
            if (root.viewModel.appeared)
                iconSpring.start()
        }

        function onDoneCheckPhaseChanged() {
            const phase = root.viewModel.doneCheckPhase
            if (phase === SmartCleanViewModel.Pop) {
                settleSpring.stop()
                popSpring.start()
            } else if (phase === SmartCleanViewModel.Settle) {
                popSpring.stop()
                settleSpring.start()
            }
        }
    }

    NumberAnimation {
        id: progressEase
        target: root
        property: "scanProgressShown"
        duration: 150
        easing.type: Easing.BezierSpline
        easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
    }
    Spring {
        id: progressSpring
        target: root
        property: "scanProgressShown"
        curve: root.viewModel.stateSpring
        // A spring rests within a hair of its target; land on it.
        onRunningChanged: if (!running) root.scanProgressShown = to
    }
    Spring {
        id: cleanProgressSpring
        target: root
        property: "cleanProgressShown"
        response: 0.3
        dampingFraction: 0.7
        onRunningChanged: if (!running) root.cleanProgressShown = to
    }
    Spring {
        id: iconSpring
        target: root
        property: "idleIconScale"
        to: 1
        response: 0.8
        dampingFraction: 0.6
        onRunningChanged: if (!running) root.idleIconScale = 1
    }
    Spring {
        id: popSpring
        target: root
        property: "doneCheckScale"
        to: 1.2
        response: 0.5
        dampingFraction: 0.4
    }
    Spring {
        id: settleSpring
        target: root
        property: "doneCheckScale"
        to: 1.0
        response: 0.3
        dampingFraction: 0.6
    }

    // The rings turn for the page's life (20 s a turn clockwise, 15 s the
    // other way); they are only drawn by the idle and scanning views, and rest
    // (keeping their angle) while neither is up, so that a page showing
    // results does not redraw for nothing. The idle rings are faint glints
    // whose opacity spreads over half a turn (0.15 and 0.1 at the peak): a
    // half second's turn (9 and 12 degrees) changes a pixel of them by less
    // than 0.008 of opacity, under two colour levels, so they step twice a
    // second (each step repaints the whole emblem); the scanning view's
    // spinner is a solid arc and steps under a degree at a time.
    readonly property bool ringsShown: idleSlot.present || scanningSlot.present
    TurnClock {
        id: ringClock
        objectName: "ringClock"
        running: root.ringsShown
        stepMs: scanningSlot.present ? 50 : 500
    }
    readonly property real idleRingRotation: ringClock.angle(ringClock.elapsed, 20000, 360)
    readonly property real idleRing2Rotation: ringClock.angle(ringClock.elapsed, 15000, -360)

    // --- Layout --------------------------------------------------------------

    Item {
        id: header
        objectName: "smartCleanHeader"
        anchors { top: parent.top; left: parent.left; right: parent.right }
        height: Math.max(titleBlock.height, actions.height) + 48
        Behavior on height { Spring { curve: root.viewModel.stateSpring } }

        Column {
            id: titleBlock
            anchors { left: parent.left; leftMargin: 24; verticalCenter: parent.verticalCenter }
            spacing: 4

            // Leading-aligned lines (anchors follow the right-to-left layout).
            Text {
                objectName: "smartCleanTitle"
                anchors.left: parent.left
                text: root.texts.title
                font: Fonts.rounded(22, Font.Bold)
                color: TidewispTheme.textPrimary
                textFormat: Text.PlainText
            }
            NumericText {
                objectName: "smartCleanSubtitle"
                anchors.left: parent.left
                text: root.texts.subtitle(root.viewModel.pageState)
                rollSeconds: 0.3
                font: Fonts.ui(13)
                color: TidewispTheme.textSecondary
            }
        }

        Item {
            id: actions
            objectName: "smartCleanActions"
            anchors { right: parent.right; rightMargin: 24; verticalCenter: parent.verticalCenter }
            width: currentActions ? currentActions.width : 0
            height: currentActions ? currentActions.height : 0
            readonly property Item currentActions: [idleActions, scanningActions, resultsActions,
                                                    cleaningActions, doneActions][root.viewModel.pageState]

            ActionGroup {
                id: idleActions
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                current: root.viewModel.pageState === SmartCleanViewModel.Idle
                curve: root.viewModel.stateSpring
                Column {
                    spacing: 8
                    BrowserDataCheckbox {
                        objectName: "includeBrowserDataCheckbox"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: root.texts.includeBrowserData
                        checked: root.viewModel.includeBrowserData
                        onToggled: root.viewModel.includeBrowserData = !root.viewModel.includeBrowserData
                    }
                    ActionButton {
                        objectName: "scanNowButton"
                        anchors.horizontalCenter: parent.horizontalCenter
                        title: root.texts.scanNow
                        icon: "magnifyingglass"
                        color: TidewispTheme.accent
                        action: () => root.viewModel.scanNow()
                    }
                }
            }

            ActionGroup {
                id: scanningActions
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                current: root.viewModel.pageState === SmartCleanViewModel.Scanning
                curve: root.viewModel.stateSpring
                ActionButton {
                    objectName: "cancelScanButton"
                    title: root.texts.cancel
                    icon: "xmark"
                    color: SystemColors.gray
                    isOutlined: true
                    action: () => root.viewModel.cancelScan()
                }
            }

            ActionGroup {
                id: resultsActions
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                current: root.viewModel.pageState === SmartCleanViewModel.Results
                curve: root.viewModel.stateSpring
                Row {
                    spacing: 10
                    ActionButton {
                        objectName: "cancelResultsButton"
                        anchors.verticalCenter: parent.verticalCenter
                        title: root.texts.cancel
                        icon: "xmark"
                        color: SystemColors.gray
                        isOutlined: true
                        action: () => root.viewModel.returnToIdle()
                    }
                    ActionButton {
                        objectName: "cleanButton"
                        anchors.verticalCenter: parent.verticalCenter
                        title: root.viewModel.cleanButtonTitle
                        icon: "trash.fill"
                        color: SystemColors.orange
                        isDestructive: true
                        isDisabled: !root.viewModel.hasSelection
                        action: () => root.viewModel.startCleaning()
                    }
                }
            }

            ActionGroup {
                id: cleaningActions
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                current: root.viewModel.pageState === SmartCleanViewModel.Cleaning
                curve: root.viewModel.stateSpring
                ActionButton {
                    objectName: "cancelCleanButton"
                    title: root.texts.cancel
                    icon: "xmark"
                    color: SystemColors.gray
                    isOutlined: true
                    action: () => root.viewModel.cancelCleaning()
                }
            }

            ActionGroup {
                id: doneActions
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                current: root.viewModel.pageState === SmartCleanViewModel.Done
                curve: root.viewModel.stateSpring
                ActionButton {
                    objectName: "scanAgainButton"
                    title: root.texts.scanAgain
                    icon: "arrow.counterclockwise"
                    color: TidewispTheme.accent
                    isOutlined: true
                    action: () => root.viewModel.returnToIdle()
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

    Item {
        id: stateArea
        objectName: "smartCleanStateArea"
        anchors { top: divider.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }

        StateSlot {
            id: idleSlot
            current: root.viewModel.pageState === SmartCleanViewModel.Idle
            curve: root.viewModel.stateSpring
            enterScale: 0.92
            leaveScale: 1.05
            content: SmartCleanIdleView {
                texts: root.texts
                appearAnimation: root.viewModel.appeared
                iconScale: root.idleIconScale
                ringRotation: root.idleRingRotation
                ring2Rotation: root.idleRing2Rotation
            }
        }
        StateSlot {
            id: scanningSlot
            current: root.viewModel.pageState === SmartCleanViewModel.Scanning
            curve: root.viewModel.stateSpring
            enterScale: 0.95
            content: SmartCleanScanningView {
                viewModel: root.viewModel
                drawnProgress: root.scanProgressShown
                spinnerRotation: root.idleRingRotation
            }
        }
        StateSlot {
            id: resultsSlot
            current: root.viewModel.pageState === SmartCleanViewModel.Results
            curve: root.viewModel.stateSpring
            enterFromBottom: true
            content: SmartCleanResultsView {
                viewModel: root.viewModel
            }
        }
        StateSlot {
            id: cleaningSlot
            current: root.viewModel.pageState === SmartCleanViewModel.Cleaning
            curve: root.viewModel.stateSpring
            enterScale: 0.9
            leaveScale: 1.1
            content: SmartCleanCleaningView {
                viewModel: root.viewModel
                drawnProgress: root.cleanProgressShown
            }
        }
        StateSlot {
            id: doneSlot
            current: root.viewModel.pageState === SmartCleanViewModel.Done
            curve: root.viewModel.stateSpring
            enterScale: 0.5
            content: SmartCleanDoneView {
                viewModel: root.viewModel
                texts: root.texts
                checkScale: root.doneCheckScale
            }
        }
    }

    // "Include Browser Data": a checkbox with a globe.
    component BrowserDataCheckbox: Item {
        id: box

        property bool checked: false
        property string text
        signal toggled()

        implicitWidth: boxRow.implicitWidth
        implicitHeight: boxRow.implicitHeight
        activeFocusOnTab: true
        Accessible.role: Accessible.CheckBox
        Accessible.name: box.text
        Accessible.checkable: true
        Accessible.checked: checked
        Accessible.onToggleAction: box.toggled()
        Accessible.onPressAction: box.toggled()
        Keys.onSpacePressed: box.toggled()

        Row {
            id: boxRow
            spacing: 6

            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 14
                height: 14
                radius: 4
                color: box.checked ? TidewispTheme.accent : TidewispTheme.fillMedium
                border.width: box.checked ? 0 : 1
                border.color: Qt.rgba(1, 1, 1, box.activeFocus ? 0.6 : 0.28)
                SymbolImage {
                    anchors.centerIn: parent
                    visible: box.checked
                    name: "checkmark"
                    size: 10
                    color: "white"
                }
            }
            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                SymbolImage {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "globe"
                    size: 11
                    color: TidewispTheme.textPrimary
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: box.text
                    font: Fonts.ui(12)
                    color: TidewispTheme.textPrimary
                    textFormat: Text.PlainText
                }
            }
        }

        MouseArea {
            anchors.fill: parent
            onClicked: box.toggled()
        }
    }
}
