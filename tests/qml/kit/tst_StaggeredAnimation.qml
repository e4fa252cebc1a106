import QtQuick
import QtTest
import Tidewisp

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

        function test_indexZeroStartsAtOnce() {
            const row = make(0, false)
            compare(row.opacity, 0)
            row.isVisible = true
            tryVerify(() => row.shown > 0, 200)
            tryCompare(row, "shown", 1, 3000)
        }

        // Index 10 waits 0.6 s in both directions, then springs.
        function test_indexTenWaitsInAndOut() {
            const row = make(10, false)
            const t0 = Date.now()
            row.isVisible = true
            wait(450)
            compare(row.shown, 0)
            tryVerify(() => row.shown > 0, 2000)
            verify(Date.now() - t0 >= 600)
            tryCompare(row, "shown", 1, 3000)
            compare(row.transform[0].y, 0)

            const t1 = Date.now()
            row.isVisible = false
            wait(450)
            compare(row.shown, 1)
            tryVerify(() => row.shown < 1, 2000)
            verify(Date.now() - t1 >= 600)
            tryCompare(row, "shown", 0, 3000)
            compare(row.opacity, 0)
            compare(row.transform[0].y, 15)
        }

        // No upper bound: the 50th row of a list starts 2.94 s after the first.
        function test_indexFortyNineWaitsNearlyThreeSeconds() {
            const row = make(49, false)
            const t0 = Date.now()
            row.isVisible = true
            wait(2700)
            compare(row.shown, 0)
            tryVerify(() => row.shown > 0, 2000)
            verify(Date.now() - t0 >= 2940)
        }
    }
}
