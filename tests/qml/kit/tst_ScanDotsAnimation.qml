import QtQuick
import QtTest
import Tidewisp.Kit
import Tidewisp.Test

Item {
    id: root
    width: 200
    height: 100

    property int ticks: 0
    property var seen: []

    Component {
        id: dotsComponent
        ScanDotsAnimation {
            onActiveDotChanged: {
                root.ticks++
                root.seen.push(activeDot)
            }
        }
    }

    Component {
        id: witnessComponent
        ScanDotsAnimation {}
    }

    TestCase {
        name: "ScanDotsAnimation"
        when: windowShown

        // Animation time is stepped by hand: the 0.3 s steps are counted,
        // never waited out.
        function init() {
            root.ticks = 0
            root.seen = []
            KitTestBench.takeAnimationClock()
        }
        function cleanup() { KitTestBench.releaseAnimationClock() }

        function test_walksBackToTheFirstDotAfterThreeTicks() {
            const dots = createTemporaryObject(dotsComponent, root)
            compare(dots.activeDot, 0)
            const third = KitTestBench.advanceAnimationsUntil(() => root.ticks === 3, 5000)
            verify(third >= 900 && third <= 900 + 3 * 16, "third step after " + third)
            compare(dots.activeDot, 0)
            compare(root.seen, [1, 2, 0])
            // The highlighted dot is the big, opaque one once the spring settles.
            verify(KitTestBench.advanceAnimationsUntil(() => Math.abs(dots.children[0].scale - 1.4) < 0.01
                                                       && Math.abs(dots.children[1].scale - 0.7) < 0.01, 5000) >= 0)
        }

        function test_stopsTickingWhenDestroyed() {
            const dots = dotsComponent.createObject(root)
            verify(KitTestBench.advanceAnimationsUntil(() => root.ticks >= 1, 5000) >= 0)
            dots.destroy()
            // Another one's ticks tell the time the destroyed one would tick in.
            const witness = createTemporaryObject(witnessComponent, root)
            let witnessTicks = 0
            witness.activeDotChanged.connect(() => ++witnessTicks)
            verify(KitTestBench.advanceAnimationsUntil(() => witnessTicks >= 1, 5000) >= 0)
            const before = root.ticks
            verify(KitTestBench.advanceAnimationsUntil(() => witnessTicks >= 4, 5000) >= 0)
            compare(root.ticks, before)
        }
    }
}
