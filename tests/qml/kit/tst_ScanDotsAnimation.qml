import QtQuick
import QtTest
import Tidewisp.Kit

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

        function init() {
            root.ticks = 0
            root.seen = []
        }

        function test_walksBackToTheFirstDotAfterThreeTicks() {
            const dots = createTemporaryObject(dotsComponent, root)
            compare(dots.activeDot, 0)
            const t0 = Date.now()
            tryCompare(root, "ticks", 3, 30000)
            compare(dots.activeDot, 0)
            compare(root.seen, [1, 2, 0])
            verify(Date.now() - t0 >= 800)
            // The highlighted dot is the big, opaque one once the spring settles.
            tryVerify(() => Math.abs(dots.children[0].scale - 1.4) < 0.01 && Math.abs(dots.children[1].scale - 0.7) < 0.01, 30000)
        }

        function test_stopsTickingWhenDestroyed() {
            const dots = dotsComponent.createObject(root)
            tryVerify(() => root.ticks >= 1, 30000)
            dots.destroy()
            // Another one's ticks tell the time the destroyed one would tick in.
            const witness = createTemporaryObject(witnessComponent, root)
            let witnessTicks = 0
            witness.activeDotChanged.connect(() => ++witnessTicks)
            tryVerify(() => witnessTicks >= 1, 30000)
            const before = root.ticks
            tryVerify(() => witnessTicks >= 4, 30000)
            compare(root.ticks, before)
        }
    }
}
