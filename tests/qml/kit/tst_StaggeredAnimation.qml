import QtQuick
import QtTest
import Tidewisp.Kit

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
            tryVerify(() => whenNextMoved >= 0, 30000)
            next.shownChanged.disconnect(seeNext)
            verify(whenNextMoved > 0, "the first row had not moved")
            tryCompare(row, "shown", 1, 30000)
        }

        // When `row.shown` first leaves its value, in ms since `start`.
        function firstMove(row, start) {
            const seen = { at: -1 }
            const see = () => { if (seen.at < 0) seen.at = Date.now() - start }
            row.shownChanged.connect(see)
            tryVerify(() => seen.at >= 0, 30000)
            row.shownChanged.disconnect(see)
            return seen.at
        }

        // Index 10 waits 0.6 s in both directions, then springs.
        function test_indexTenWaitsInAndOut() {
            const row = make(10, false)
            const t0 = Date.now()
            row.isVisible = true
            const movedIn = firstMove(row, t0)
            verify(movedIn >= 600, "in after " + movedIn)
            verify(row.shown > 0)
            tryCompare(row, "shown", 1, 30000)
            compare(row.transform[0].y, 0)

            const t1 = Date.now()
            row.isVisible = false
            const movedOut = firstMove(row, t1)
            verify(movedOut >= 600, "out after " + movedOut)
            verify(row.shown < 1)
            tryCompare(row, "shown", 0, 30000)
            compare(row.opacity, 0)
            compare(row.transform[0].y, 15)
        }

        // No upper bound: the 50th row of a list starts 2.94 s after the first.
        function test_indexFortyNineWaitsNearlyThreeSeconds() {
            const row = make(49, false)
            const t0 = Date.now()
            row.isVisible = true
            const moved = firstMove(row, t0)
            verify(moved >= 2940, "after " + moved)
            verify(row.shown > 0)
        }
    }
}
