import QtQuick
import Tidewisp.Engine
import Tidewisp.Kit
import Tidewisp.DiskAnalyzer

// The Disk Analyzer page: the header with its subtitle and buttons, and below
// it one of three screens (the target selection, the scanning screen, the
// results). The flow itself (which screen, the progress samples, the hand-off
// to the results, the delete and its alert) lives in the view model; the page
// lays it out and animates its changes.
//
// The page is built anew (with a new view model) every time the user selects
// it.
Item {
    id: root
    objectName: "DiskAnalyzerView"

    // Tests hand in a view model with a machine of their own.
    property DiskAnalyzerViewModel viewModel: DiskAnalyzerViewModel {}

    readonly property int pageState: viewModel.pageState
    readonly property string subtitleText: pageState === DiskAnalyzerStates.Results ? viewModel.breadcrumb
                                         : pageState === DiskAnalyzerStates.Scanning ? pageTexts.scanningSubtitle
                                         : pageTexts.selectTargetSubtitle
    readonly property var springStandard: ({ response: 0.6, dampingFraction: 0.8 })
    // The progress as drawn: follows the view model's shownProgress with an
    // ease-out of 0.15 s per sample and a spring for the end.
    property real drawnProgress: 0
    // The scanning dial's turn, 20 s a round while the page is up.
    property real ringRotation: 0
    // The screen on show (the entering one while screens change).
    readonly property Item currentView: [selectSlot, scanningSlot, resultsSlot][pageState].view

    DiskAnalyzerTexts {
        id: pageTexts
        arabic: AppState.isArabic
    }

    Component.onCompleted: viewModel.pageShown()

    Connections {
        target: root.viewModel
        function onShownProgressChanged() {
            const vm = root.viewModel
            progressEase.stop()
            progressSpring.stop()
            if (vm.shownProgressJumps) {
                root.drawnProgress = vm.shownProgress
            } else if (vm.shownProgressSprings) {
                progressSpring.to = vm.shownProgress
                progressSpring.start()
            } else {
                progressEase.to = vm.shownProgress
                progressEase.start()
            }
        }
    }

    NumberAnimation {
        id: progressEase
        target: root
        property: "drawnProgress"
        duration: 150
        easing.type: Easing.BezierSpline
        easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
    }
    Spring {
        id: progressSpring
        target: root
        property: "drawnProgress"
        curve: root.springStandard
        // A spring rests within a hair of its target; land on it.
        onRunningChanged: if (!running) root.drawnProgress = to
    }
    NumberAnimation {
        target: root
        property: "ringRotation"
        from: 0
        to: 360
        duration: 20000
        loops: Animation.Infinite
        running: true
        paused: !scanningSlot.present
    }

    // --- Header ------------------------------------------------------------

    Item {
        id: header
        objectName: "diskAnalyzerHeader"
        anchors { top: parent.top; left: parent.left; right: parent.right }
        height: Math.max(titleBlock.height, actions.height) + 48

        Column {
            id: titleBlock
            anchors { left: parent.left; leftMargin: 24; verticalCenter: parent.verticalCenter }
            spacing: 4

            Text {
                objectName: "diskAnalyzerTitle"
                anchors.left: parent.left
                text: pageTexts.title
                font: Fonts.rounded(22, Font.Bold)
                color: TidewispTheme.textPrimary
                textFormat: Text.PlainText
            }
            NumericText {
                objectName: "diskAnalyzerSubtitle"
                anchors.left: parent.left
                text: root.subtitleText
                rollSeconds: 0.3
                font: Fonts.ui(13)
                color: TidewispTheme.textSecondary
            }
        }

        // Buttons only on the results; nothing while choosing or scanning.
        Row {
            id: actions
            objectName: "diskAnalyzerActions"
            anchors { right: parent.right; rightMargin: 24; verticalCenter: parent.verticalCenter }
            spacing: 10
            readonly property bool current: root.pageState === DiskAnalyzerStates.Results
            opacity: current ? 1 : 0
            visible: current || opacity > 0
            enabled: current
            Behavior on opacity { Spring { curve: root.springStandard } }

            ActionButton {
                objectName: "scanAgainButton"
                anchors.verticalCenter: parent.verticalCenter
                title: pageTexts.scanAgain
                icon: "arrow.counterclockwise"
                color: TidewispTheme.accent
                isOutlined: true
                action: () => root.viewModel.scanAgain()
            }
            ActionButton {
                objectName: "deleteButton"
                anchors.verticalCenter: parent.verticalCenter
                visible: root.viewModel.hasSelection
                title: root.viewModel.deleteButtonTitle
                icon: "trash.fill"
                color: SystemColors.orange
                isDestructive: true
                action: () => root.viewModel.performDelete()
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

    // --- Screens -------------------------------------------------------------

    Item {
        id: stateArea
        objectName: "diskAnalyzerStateArea"
        anchors { top: divider.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }

        // A screen fading out lies above the one coming in; it takes no clicks.
        StateSlot {
            id: selectSlot
            current: root.pageState === DiskAnalyzerStates.SelectTarget
            curve: root.springStandard
            enabled: current
            enterScale: 0.92
            leaveScale: 1.05
            content: DiskAnalyzerTargetSelection {
                viewModel: root.viewModel
                texts: pageTexts
            }
        }
        StateSlot {
            id: scanningSlot
            current: root.pageState === DiskAnalyzerStates.Scanning
            curve: root.springStandard
            enabled: current
            enterScale: 0.95
            content: DiskAnalyzerScanningView {
                viewModel: root.viewModel
                texts: pageTexts
                drawnProgress: root.drawnProgress
                ringRotation: root.ringRotation
            }
        }
        StateSlot {
            id: resultsSlot
            current: root.pageState === DiskAnalyzerStates.Results
            curve: root.springStandard
            enabled: current
            enterFromBottom: true
            content: DiskAnalyzerResultsView {
                viewModel: root.viewModel
                texts: pageTexts
            }
        }
    }

    DiskAnalyzerDeleteAlert {
        objectName: "deleteAlert"
        anchors.fill: parent
        shown: root.viewModel.deleteAlertShown
        title: pageTexts.deleteResultTitle
        message: root.viewModel.deleteMessage
        buttonTitle: pageTexts.ok
        onDismissed: root.viewModel.dismissDeleteAlert()
    }
}
