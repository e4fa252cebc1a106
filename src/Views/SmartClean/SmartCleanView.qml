import QtQuick
import Tidewisp.Engine
import Tidewisp.Kit

// The Smart Clean page: leads the user from idle through scanning, results
// and cleaning to done. Its header carries the title, the state's subtitle and
// the state's buttons; below it the state's view fills the page.
//
// The page is built anew (with a new view model) every time the user selects
// it. Leaving it does not stop a running scan or clean; the engine finishes
// and the discarded view model ignores the outcome. Every delayed step and
// loop here runs on a timer owned by the page, so none outlives it, and each
// loop ends by itself once the page has left the state it belongs to.
Item {
    id: root
    objectName: "SmartCleanView"

    enum SmartCleanState { Idle, Scanning, Results, Cleaning, Done }

    readonly property SmartCleanViewModel viewModel: SmartCleanViewModel {}

    property bool includeBrowserData: false
    property int pageState: SmartCleanView.Idle
    // Simulated scan progress, 0 to 1 (the engine reports no fraction).
    property real scanProgress: 0
    // scanProgress as drawn: it follows with the curve of the step that
    // changed it (0.15 s ease-out per tick, a spring to 1 at the end).
    property real scanProgressShown: 0
    property real cleanProgress: 0
    // cleanProgress as drawn: it follows each step with a spring of 0.3 s.
    property real cleanProgressShown: 0
    property real cleaningBytes: 0
    property bool appearAnimation: false
    property real idleIconScale: 0.01
    property real idleRingRotation: 0
    property real idleRing2Rotation: 0
    // Written by the done view, kept for the page's life.
    property real doneCheckScale: 0
    readonly property CleanParticleList particles: CleanParticleList {}

    // The spring of the state change under way.
    property var stateSpring: springStandard
    readonly property var springStandard: ({ response: 0.6, dampingFraction: 0.8 })
    readonly property var springCleanEnd: ({ response: 0.6, dampingFraction: 0.7 })

    readonly property string titleText: AppState.isArabic ? "تنظيف ذكي" : "Smart Clean"
    readonly property string subtitleText: ["Scan your Mac for junk files", "Looking for files to clean...",
                                            "Review and select files to clean", "Cleaning in progress...",
                                            "Cleaning complete!"][pageState]
    // The state view on screen (the entering one while states change).
    readonly property Item currentView: [idleSlot, scanningSlot, resultsSlot, cleaningSlot, doneSlot][pageState].view

    // Which scan the simulated progress and the hand-off belong to: a scan
    // started later makes the steps of an earlier one stop.
    property int _scanChain: 0

    function changeState(newState, spring) {
        stateSpring = spring
        pageState = newState
    }

    // --- Scanning ------------------------------------------------------------

    function startScan() {
        const chain = ++_scanChain
        setScanProgress(0, "none")
        changeState(SmartCleanView.Scanning, springStandard)
        tickScanProgress(chain)
        viewModel.startScan(includeBrowserData)
    }

    // Every 0.15 s the bar creeps up by 0.01 to 0.04 and halts at 0.95.
    function tickScanProgress(chain) {
        steps.after(0.15, () => {
            if (chain !== _scanChain || pageState !== SmartCleanView.Scanning || scanProgress >= 0.95)
                return
            const increment = 0.01 + Math.random() * 0.03
            setScanProgress(Math.min(scanProgress + increment, 0.95), "easeOut")
            tickScanProgress(chain)
        })
    }

    function setScanProgress(value, curve) {
        scanProgress = value
        progressEase.stop()
        progressSpring.stop()
        if (curve === "easeOut") {
            progressEase.to = value
            progressEase.start()
        } else if (curve === "spring") {
            progressSpring.to = value
            progressSpring.start()
        } else {
            scanProgressShown = value
        }
    }

    // --- Cleaning ------------------------------------------------------------

    function startCleaning() {
        if (!viewModel.hasSelection)
            return
        particles.removeAll()
        changeState(SmartCleanView.Cleaning, springStandard)
        cleanProgress = 0
        cleanProgressSpring.stop()
        cleanProgressShown = 0
        cleaningBytes = 0
        spawnParticleLoop()
        viewModel.cleanSelected()
    }

    // A spark at once, then one every 0.2 s while cleaning.
    function spawnParticleLoop() {
        if (pageState !== SmartCleanView.Cleaning)
            return
        particles.spawnCleaningParticle()
        steps.after(0.2, spawnParticleLoop)
    }

    Connections {
        target: root.viewModel

        function onScanCompleted(found) {
            const chain = root._scanChain
            root.setScanProgress(1, "spring")
            steps.after(0.3, () => {
                if (chain === root._scanChain)
                    root.changeState(found ? SmartCleanView.Results : SmartCleanView.Idle, root.springStandard)
            })
        }

        function onCleanProgressed(fraction, bytes) {
            root.cleanProgress = fraction
            root.cleaningBytes = bytes
            cleanProgressSpring.to = fraction
            cleanProgressSpring.start()
        }

        function onCleanCompleted(bytes) {
            steps.after(0.5, () => {
                root.particles.removeAll()
                if (root.viewModel.hasError) {
                    root.changeState(SmartCleanView.Results, root.springCleanEnd)
                } else {
                    root.viewModel.cleanedBytes = bytes
                    root.changeState(SmartCleanView.Done, root.springCleanEnd)
                }
            })
        }
    }

    // --- Appearance ----------------------------------------------------------

    Component.onCompleted: {
        steps.after(0.1, () => {
            iconSpring.start()
            root.appearAnimation = true
        })
    }

    DelayedSteps {
        id: steps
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
        curve: root.springStandard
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

    // The rings turn for the page's life; they are only drawn by the idle and
    // scanning views, and rest (keeping their angle) while neither is up, so
    // that a page showing results does not redraw for nothing.
    readonly property bool ringsShown: idleSlot.present || scanningSlot.present
    NumberAnimation {
        target: root
        property: "idleRingRotation"
        from: 0
        to: 360
        duration: 20000
        loops: Animation.Infinite
        running: true
        paused: !root.ringsShown
    }
    NumberAnimation {
        target: root
        property: "idleRing2Rotation"
        from: 0
        to: -360
        duration: 15000
        loops: Animation.Infinite
        running: true
        paused: !root.ringsShown
    }

    // --- Layout --------------------------------------------------------------

    Item {
        id: header
        objectName: "smartCleanHeader"
        anchors { top: parent.top; left: parent.left; right: parent.right }
        height: Math.max(titleBlock.height, actions.height) + 48
        Behavior on height { Spring { curve: root.stateSpring } }

        Column {
            id: titleBlock
            anchors { left: parent.left; leftMargin: 24; verticalCenter: parent.verticalCenter }
            spacing: 4

            // Leading-aligned lines (anchors follow the right-to-left layout).
            Text {
                objectName: "smartCleanTitle"
                anchors.left: parent.left
                text: root.titleText
                font: Fonts.rounded(22, Font.Bold)
                color: TidewispTheme.textPrimary
                textFormat: Text.PlainText
            }
            NumericText {
                objectName: "smartCleanSubtitle"
                anchors.left: parent.left
                text: root.subtitleText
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
                                                    cleaningActions, doneActions][root.pageState]

            ActionGroup {
                id: idleActions
                forState: SmartCleanView.Idle
                Column {
                    spacing: 8
                    BrowserDataCheckbox {
                        objectName: "includeBrowserDataCheckbox"
                        anchors.horizontalCenter: parent.horizontalCenter
                        checked: root.includeBrowserData
                        onToggled: root.includeBrowserData = !root.includeBrowserData
                    }
                    ActionButton {
                        objectName: "scanNowButton"
                        anchors.horizontalCenter: parent.horizontalCenter
                        title: "Scan Now"
                        icon: "magnifyingglass"
                        color: TidewispTheme.accent
                        action: () => root.startScan()
                    }
                }
            }

            ActionGroup {
                id: scanningActions
                forState: SmartCleanView.Scanning
                ActionButton {
                    objectName: "cancelScanButton"
                    title: "Cancel"
                    icon: "xmark"
                    color: SystemColors.gray
                    isOutlined: true
                    action: () => {
                        root.viewModel.cancel()
                        root.changeState(SmartCleanView.Idle, root.springStandard)
                    }
                }
            }

            ActionGroup {
                id: resultsActions
                forState: SmartCleanView.Results
                Row {
                    spacing: 10
                    ActionButton {
                        objectName: "cancelResultsButton"
                        anchors.verticalCenter: parent.verticalCenter
                        title: "Cancel"
                        icon: "xmark"
                        color: SystemColors.gray
                        isOutlined: true
                        action: () => root.changeState(SmartCleanView.Idle, root.springStandard)
                    }
                    ActionButton {
                        objectName: "cleanButton"
                        anchors.verticalCenter: parent.verticalCenter
                        title: "Clean (" + root.viewModel.totalCleanableBytesText + ")"
                        icon: "trash.fill"
                        color: SystemColors.orange
                        isDestructive: true
                        isDisabled: !root.viewModel.hasSelection
                        action: () => root.startCleaning()
                    }
                }
            }

            ActionGroup {
                id: cleaningActions
                forState: SmartCleanView.Cleaning
                ActionButton {
                    objectName: "cancelCleanButton"
                    title: "Cancel"
                    icon: "xmark"
                    color: SystemColors.gray
                    isOutlined: true
                    action: () => root.viewModel.cancel()
                }
            }

            ActionGroup {
                id: doneActions
                forState: SmartCleanView.Done
                ActionButton {
                    objectName: "scanAgainButton"
                    title: "Scan Again"
                    icon: "arrow.counterclockwise"
                    color: TidewispTheme.accent
                    isOutlined: true
                    action: () => root.changeState(SmartCleanView.Idle, root.springStandard)
                }
            }
        }
    }

    Rectangle {
        id: divider
        anchors { top: header.bottom; left: parent.left; right: parent.right }
        height: 1
        color: Qt.rgba(1, 1, 1, 0.1)
        opacity: 0.3
    }

    Item {
        id: stateArea
        objectName: "smartCleanStateArea"
        anchors { top: divider.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }

        StateSlot {
            id: idleSlot
            forState: SmartCleanView.Idle
            enterScale: 0.92
            leaveScale: 1.05
            content: SmartCleanIdleView {
                appearAnimation: root.appearAnimation
                iconScale: root.idleIconScale
                ringRotation: root.idleRingRotation
                ring2Rotation: root.idleRing2Rotation
            }
        }
        StateSlot {
            id: scanningSlot
            forState: SmartCleanView.Scanning
            enterScale: 0.95
            content: SmartCleanScanningView {
                viewModel: root.viewModel
                progress: root.scanProgress
                drawnProgress: root.scanProgressShown
                scanPath: root.viewModel.currentScanPath
                spinnerRotation: root.idleRingRotation
            }
        }
        StateSlot {
            id: resultsSlot
            forState: SmartCleanView.Results
            enterFromBottom: true
            content: SmartCleanResultsView {
                page: root
                viewModel: root.viewModel
            }
        }
        StateSlot {
            id: cleaningSlot
            forState: SmartCleanView.Cleaning
            enterScale: 0.9
            leaveScale: 1.1
            content: SmartCleanCleaningView {
                page: root
                viewModel: root.viewModel
                drawnProgress: root.cleanProgressShown
            }
        }
        StateSlot {
            id: doneSlot
            forState: SmartCleanView.Done
            enterScale: 0.5
            content: SmartCleanDoneView {
                page: root
                viewModel: root.viewModel
            }
        }
    }

    // One state's view in the state area: made when the state begins, it
    // enters with a fade and its scale (or a rise from the bottom edge) and
    // leaves with a fade and its scale, both on the state change's spring,
    // and is destroyed once it has left.
    component StateSlot: Item {
        id: slot

        property int forState
        property real enterScale: 1
        property real leaveScale: 1
        property bool enterFromBottom: false
        property Component content

        readonly property bool current: root.pageState === forState
        property bool present: current
        readonly property Item view: loader.item
        property real rise: 0

        anchors.fill: parent
        visible: present
        transform: Translate { y: slot.rise }

        Loader {
            id: loader
            anchors.fill: parent
            active: slot.present
            sourceComponent: slot.content
        }

        onCurrentChanged: {
            if (current) {
                leave.stop()
                if (!present) {
                    opacity = 0
                    scale = enterScale
                    rise = enterFromBottom ? height : 0
                    present = true
                }
                enter.start()
            } else {
                enter.stop()
                leave.start()
            }
        }

        ParallelAnimation {
            id: enter
            Spring { target: slot; property: "opacity"; to: 1; curve: root.stateSpring }
            Spring { target: slot; property: "scale"; to: 1; curve: root.stateSpring }
            Spring { target: slot; property: "rise"; to: 0; curve: root.stateSpring }
            onRunningChanged: if (!running && slot.current) {
                slot.opacity = 1
                slot.scale = 1
                slot.rise = 0
            }
        }
        ParallelAnimation {
            id: leave
            Spring { target: slot; property: "opacity"; to: 0; curve: root.stateSpring }
            Spring { target: slot; property: "scale"; to: slot.leaveScale; curve: root.stateSpring }
            onRunningChanged: if (!running && !slot.current) slot.present = false
        }
    }

    // The buttons of one state; they fade in and out with the state. The
    // current state's buttons take clicks from the moment the state begins
    // (while their fade-in has not drawn a frame yet) and lie above the
    // buttons of the state left behind, which take none while they fade out.
    component ActionGroup: Item {
        id: group

        property int forState
        default property alias content: holder.data
        readonly property bool current: root.pageState === forState

        anchors { right: parent.right; verticalCenter: parent.verticalCenter }
        width: holder.childrenRect.width
        height: holder.childrenRect.height
        z: current ? 1 : 0
        opacity: current ? 1 : 0
        visible: current || opacity > 0
        enabled: current
        Behavior on opacity { Spring { curve: root.stateSpring } }

        Item {
            id: holder
            anchors.fill: parent
        }
    }

    // "Include Browser Data": a checkbox with a globe.
    component BrowserDataCheckbox: Item {
        id: box

        property bool checked: false
        signal toggled()

        implicitWidth: boxRow.implicitWidth
        implicitHeight: boxRow.implicitHeight
        activeFocusOnTab: true
        Accessible.role: Accessible.CheckBox
        Accessible.name: "Include Browser Data"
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
                color: box.checked ? TidewispTheme.accent : Qt.rgba(1, 1, 1, 0.08)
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
                    text: "Include Browser Data"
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
