import QtQuick
import QtTest
import Tidewisp.Kit
import Tidewisp.Test

Item {
    id: root
    width: 400
    height: 400

    property bool listShown: false

    Component {
        id: rowComponent
        StaggeredAnimation {
            width: 200
            Rectangle { implicitHeight: 20; color: "white" }
        }
    }

    TestCase {
        name: "StaggeredAnimation"
        when: windowShown

        function make(index, visible) {
            const row = createTemporaryObject(rowComponent, root, { index: index, isVisible: visible })
            verify(row)
            return row
        }

        // Animation time is stepped by hand: the delays are read at the
        // frame they end on, never waited out.
        function init() { KitTestBench.takeAnimationClock() }
        function cleanup() { KitTestBench.releaseAnimationClock() }

        function test_delayIsIndexTimesSixHundredths_data() {
            return [
                { tag: "0", index: 0, delay: 0 },
                { tag: "5", index: 5, delay: 0.3 },
                { tag: "10", index: 10, delay: 0.6 },
                { tag: "49", index: 49, delay: 2.94 },
            ]
        }
        function test_delayIsIndexTimesSixHundredths(data) {
            compare(make(data.index, true).delay, data.delay)
        }

        function test_builtVisibleShowsAtOnce() {
            const row = make(7, true)
            compare(row.shown, 1)
            compare(row.opacity, 1)
        }

        // At once: it is on its way before the next row (0.06 s) moves.
        function test_indexZeroStartsAtOnce() {
            const row = make(0, false)
            const next = make(1, false)
            compare(row.opacity, 0)
            let whenNextMoved = -1
            const seeNext = () => { if (whenNextMoved < 0) whenNextMoved = row.shown }
            next.shownChanged.connect(seeNext)
            row.isVisible = true
            next.isVisible = true
            verify(KitTestBench.advanceAnimationsUntil(() => whenNextMoved >= 0, 1000) >= 0)
            next.shownChanged.disconnect(seeNext)
            verify(whenNextMoved > 0, "the first row had not moved")
            verify(KitTestBench.advanceAnimationsUntil(() => row.shown === 1, 10000) >= 0)
        }

        // Animation ms until `row.shown` first leaves its value (-1: never
        // within 10 s).
        function firstMove(row) {
            const from = row.shown
            return KitTestBench.advanceAnimationsUntil(() => row.shown !== from, 10000)
        }

        function settle(row, shown) {
            verify(KitTestBench.advanceAnimationsUntil(() => row.shown === shown, 10000) >= 0,
                   "settles at " + shown + ", stands at " + row.shown)
        }

        // Index 10 waits 0.6 s in both directions, then springs.
        function test_indexTenWaitsInAndOut() {
            const row = make(10, false)
            row.isVisible = true
            const movedIn = firstMove(row)
            verify(movedIn >= 600 && movedIn <= 600 + 4 * 16, "in after " + movedIn)
            verify(row.shown > 0)
            settle(row, 1)
            compare(row.transform[0].y, 0)

            row.isVisible = false
            const movedOut = firstMove(row)
            verify(movedOut >= 600 && movedOut <= 600 + 4 * 16, "out after " + movedOut)
            verify(row.shown < 1)
            settle(row, 0)
            compare(row.opacity, 0)
            compare(row.transform[0].y, 15)
        }

        // No upper bound: the 50th row of a list starts 2.94 s after the first.
        function test_indexFortyNineWaitsNearlyThreeSeconds() {
            const row = make(49, false)
            row.isVisible = true
            const moved = firstMove(row)
            verify(moved >= 2940 && moved <= 2940 + 4 * 16, "after " + moved)
            verify(row.shown > 0)
        }
    }
}
