import QtQuick
import QtTest
import Tidewisp.Kit

Rectangle {
    id: root
    width: 300
    height: 300
    color: "black"

    Timer {
        id: witness
        interval: 150
    }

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

        function test_startsEmptyThenFillsAfterTheDelay() {
            const t0 = Date.now()
            const ring = createTemporaryObject(ringComponent, root, { progress: 0.75 })
            let filled = -1
            const seeFill = () => { if (filled < 0) filled = Date.now() - t0 }
            ring.animatedProgressChanged.connect(seeFill)
            compare(ring.animatedProgress, 0)
            verify(!ring.hasAppeared)
            verify(strokeAt(ring, 0.25) < 100, "only the faint track is drawn at first")
            tryVerify(() => ring.animatedProgress > 0, 30000)
            ring.animatedProgressChanged.disconnect(seeFill)
            verify(filled >= 200, "filling after " + filled)
            tryCompare(ring, "animatedProgress", 0.75, 30000)

            // From the top, clockwise: right and bottom are covered, the
            // upper left (seven eighths round) is not.
            verify(strokeAt(ring, 0.25) > 200)
            verify(strokeAt(ring, 0.5) > 200)
            verify(strokeAt(ring, 0.875) < 100)
        }

        function test_laterChangesSpringWithoutDelay() {
            const ring = createTemporaryObject(ringComponent, root, { progress: 0.75 })
            tryCompare(ring, "animatedProgress", 0.75, 30000)
            // It moves before a 0.15 s timer started with the change fires.
            let witnessRunning = null
            const seeMove = () => { if (witnessRunning === null) witnessRunning = witness.running }
            ring.animatedProgressChanged.connect(seeMove)
            witness.restart()
            ring.progress = 0.5
            tryVerify(() => witnessRunning !== null, 30000)
            ring.animatedProgressChanged.disconnect(seeMove)
            verify(witnessRunning, "the change waited")
            tryCompare(ring, "animatedProgress", 0.5, 30000)
            verify(strokeAt(ring, 0.625) < 100)
        }

        function test_mirroringKeepsTheArcClockwise() {
            const ring = createTemporaryObject(ringComponent, root, { progress: 0.25 })
            ring.LayoutMirroring.enabled = true
            tryCompare(ring, "animatedProgress", 0.25, 30000)
            verify(strokeAt(ring, 0.125) > 200)
            verify(strokeAt(ring, 0.875) < 100)
        }
    }
}
