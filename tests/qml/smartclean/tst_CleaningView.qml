import QtQuick
import QtTest
import Tidewisp.Kit
import Tidewisp.SmartClean
import Tidewisp.Engine

// The cleaning view's figures for the progress values the design pins:
// percentage, trailing dots, bar fill and its highlight.
Item {
    id: root
    width: 600
    height: 600

    SmartCleanCleaningView {
        id: view
        anchors.fill: parent
        viewModel: SmartCleanViewModel {}
    }

    TestCase {
        name: "CleaningView"
        when: windowShown

        function test_progressFigures_data() {
            return [
                { tag: "0", progress: 0, percent: "0%", dots: 0, highlight: false, fill: 0 },
                { tag: "0.05", progress: 0.05, percent: "5%", dots: 0, highlight: true, fill: 13 },
                { tag: "0.051", progress: 0.051, percent: "5%", dots: 1, highlight: true, fill: 13.26 },
                { tag: "0.5", progress: 0.5, percent: "50%", dots: 1, highlight: true, fill: 130, center: 165 },
                { tag: "0.125", progress: 0.125, percent: "12%", dots: 1, highlight: true, fill: 32.5 },
                { tag: "0.996", progress: 0.996, percent: "100%", dots: 1, highlight: true, fill: 258.96 },
                { tag: "1", progress: 1, percent: "100%", dots: 1, highlight: false, fill: 260 },
            ]
        }

        function test_progressFigures(data) {
            view.progress = data.progress
            view.bytes = 1500000 * data.progress
            tryCompare(findChild(view, "cleaningPercent"), "text", data.percent)
            for (let i = 0; i < 3; ++i)
                compare(findChild(view, "trailingDot" + i).opacity, data.dots)
            const highlight = findChild(view, "cleaningBarHighlight")
            compare(highlight.visible, data.highlight)
            fuzzyCompare(findChild(view, "cleaningBarFill").width, data.fill, 0.001)
            if (data.center !== undefined)
                fuzzyCompare(highlight.x + highlight.width / 2, data.center, 0.001)
        }

        function test_lastDotStaysAtTheTopUntilTheArcPassesSixPercent() {
            const dial = findChild(view, "cleaningDial")
            const third = findChild(view, "trailingDot2")
            const first = findChild(view, "trailingDot0")
            view.progress = 0.055
            // The third dot lags 6 % of a turn: still at 12 o'clock.
            fuzzyCompare(third.x + third.width / 2, dial.width / 2, 0.001)
            fuzzyCompare(third.y + third.height / 2, dial.height / 2 - 85, 0.001)
            verify(first.x + first.width / 2 > dial.width / 2 + 1)
            // Sizes 4, 3, 2 at white 0.5, 0.35, 0.2.
            compare(first.width, 4)
            compare(third.width, 2)
            fuzzyCompare(third.color.a, 0.2, 0.01)
            view.progress = 0.07
            verify(third.x + third.width / 2 > dial.width / 2 + 1)
        }

        function test_byteCountIsTheFormattersText() {
            view.bytes = 0
            tryCompare(findChild(view, "cleaningBytes"), "text", "Zero KB")
            view.bytes = 2450000000
            tryCompare(findChild(view, "cleaningBytes"), "text", "2.45 GB")
        }
    }
}
