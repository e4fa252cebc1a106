import QtQuick
import QtTest
import Tidewisp.Kit
import Tidewisp.Test

Rectangle {
    id: root
    width: 300
    height: 300
    color: "black"

    Component {
        id: ringComponent
        AnimatedProgressRing {
            x: 50; y: 50
            size: 100
            lineWidth: 10
            gradient: TidewispTheme.diagonal("white", "white")
        }
    }

    TestCase {
        name: "AnimatedProgressRing"
        when: windowShown

        // Brightness of the ring's stroke at `fraction` of the way round,
        // clockwise from 12 o'clock.
        function strokeAt(ring, fraction) {
            const image = grabImage(root)
            const a = fraction * 2 * Math.PI
            const cx = ring.x + ring.width / 2 + Math.sin(a) * ring.size / 2
            const cy = ring.y + ring.height / 2 - Math.cos(a) * ring.size / 2
            return image.red(Math.round(cx), Math.round(cy))
        }

        // Animation time is stepped by hand: every delay and spring below is
        // read at the moment it names, never waited out.
        function init() { KitTestBench.takeAnimationClock() }
        function cleanup() { KitTestBench.releaseAnimationClock() }

        function settle(ring, value) {
            verify(KitTestBench.advanceAnimationsUntil(() => ring.animatedProgress === value, 10000) >= 0,
                   "settles at " + value + ", stands at " + ring.animatedProgress)
        }

        function test_startsEmptyThenFillsAfterTheDelay() {
            const ring = createTemporaryObject(ringComponent, root, { progress: 0.75 })
            compare(ring.animatedProgress, 0)
            verify(!ring.hasAppeared)
            verify(strokeAt(ring, 0.25) < 100, "only the faint track is drawn at first")
            const filled = KitTestBench.advanceAnimationsUntil(() => ring.animatedProgress > 0, 1000)
            verify(filled >= 200, "filling after " + filled)
            verify(filled <= 200 + 4 * 16, "filling only after " + filled)
            verify(ring.hasAppeared)
            settle(ring, 0.75)

            // From the top, clockwise: right and bottom are covered, the
            // upper left (seven eighths round) is not.
            verify(strokeAt(ring, 0.25) > 200)
            verify(strokeAt(ring, 0.5) > 200)
            verify(strokeAt(ring, 0.875) < 100)
        }

        function test_laterChangesSpringWithoutDelay() {
            const ring = createTemporaryObject(ringComponent, root, { progress: 0.75 })
            settle(ring, 0.75)
            ring.progress = 0.5
            // Moving within a frame or two, long before the appearing delay.
            const moved = KitTestBench.advanceAnimationsUntil(() => ring.animatedProgress < 0.75, 1000)
            verify(moved >= 0 && moved < 150, "the change waited " + moved)
            settle(ring, 0.5)
            verify(strokeAt(ring, 0.625) < 100)
        }

        // A change the arc's end cannot show (under half a pixel) costs no
        // frame, and a spring ends, exactly on its value, once no swing can
        // reach half a pixel: a quarter of a 100-point ring (79 pixels) is
        // done within a second, where a spring waiting for its speed to fall
        // under half a pixel a second would still tick at 1.3 s.
        function test_springsEndOnceNothingMoreShows() {
            const ring = createTemporaryObject(ringComponent, root, { progress: 0.75 })
            settle(ring, 0.75)
            const motion = findChild(ring, "ringMotion")
            verify(motion !== null)
            verify(!motion.running)

            ring.progress = 0.75 + 0.4 * ring.pixelFraction
            verify(!motion.running, "a sub-pixel change does not run")
            compare(ring.animatedProgress, ring.progress)

            ring.progress = 0.5
            verify(motion.running)
            const ended = KitTestBench.advanceAnimationsUntil(() => !motion.running, 3000)
            verify(ended > 0 && ended <= 1100, "the spring ended after " + ended + " ms")
            compare(ring.animatedProgress, 0.5)
        }

        function test_mirroringKeepsTheArcClockwise() {
            const ring = createTemporaryObject(ringComponent, root, { progress: 0.25 })
            ring.LayoutMirroring.enabled = true
            settle(ring, 0.25)
            verify(strokeAt(ring, 0.125) > 200)
            verify(strokeAt(ring, 0.875) < 100)
        }
    }
}
