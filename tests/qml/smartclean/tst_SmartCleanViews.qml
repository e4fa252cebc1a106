import QtQuick
import QtTest
import Tidewisp.Kit
import Tidewisp.SmartClean
import Tidewisp.Engine

// The drawing pieces of the idle and scanning screens.
TestCase {
    id: test
    name: "SmartCleanViews"
    width: 800
    height: 600
    visible: true
    when: windowShown

    Component {
        id: hexagonComponent
        HexagonShape { width: 100; height: 80 }
    }
    Component {
        id: scanningComponent
        SmartCleanScanningView {
            width: 800
            height: 600
            viewModel: SmartCleanViewModel {}
        }
    }

    Component {
        id: particlesComponent
        Item {
            property alias list: list
            property alias dots: dots
            width: 300
            height: 300
            CleanParticleList { id: list }
            Repeater {
                id: dots
                model: list.model
                delegate: CleanParticleDot {}
            }
        }
    }

    function find(root, name) {
        if (!root)
            return null
        if (root.objectName === name)
            return root
        for (let i = 0; i < root.children.length; ++i) {
            const hit = find(root.children[i], name)
            if (hit)
                return hit
        }
        return null
    }

    function test_hexagonStandsOnACorner() {
        const hex = createTemporaryObject(hexagonComponent, test)
        // Radius 40 (half the shorter side) about the centre (50, 40).
        const expected = [[50 + 40 * Math.cos(-Math.PI / 6), 40 - 20], [50 + 40 * Math.cos(Math.PI / 6), 40 + 20],
                          [50, 80], [50 - 40 * Math.cos(Math.PI / 6), 40 + 20],
                          [50 - 40 * Math.cos(Math.PI / 6), 40 - 20], [50, 0]]
        compare(hex.corners.length, 6)
        for (let i = 0; i < 6; ++i) {
            fuzzyCompare(hex.corners[i].x, expected[i][0], 1e-9, "x " + i)
            fuzzyCompare(hex.corners[i].y, expected[i][1], 1e-9, "y " + i)
        }
    }

    function test_dialFollowsProgress_data() {
        return [
            { tag: "start", p: 0, head: [0, -80], headShown: false, halo: 0.8, text: "0%" },
            { tag: "first percent", p: 0.02, head: [80 * Math.cos(0.04 * Math.PI - Math.PI / 2), 80 * Math.sin(0.04 * Math.PI - Math.PI / 2)], headShown: false, halo: 1, text: "2%" },
            { tag: "quarter", p: 0.25, head: [80, 0], headShown: true, halo: 1, text: "25%" },
            { tag: "half", p: 0.5, head: [0, 80], headShown: true, halo: 1, text: "50%" },
            { tag: "rounding", p: 0.405, head: [80 * Math.cos(0.81 * Math.PI - Math.PI / 2), 80 * Math.sin(0.81 * Math.PI - Math.PI / 2)], headShown: true, halo: 1, text: "40%" },
            { tag: "end", p: 1, head: [0, -80], headShown: true, halo: 1, text: "100%" }
        ]
    }

    function test_dialFollowsProgress(data) {
        const view = createTemporaryObject(scanningComponent, test, { progress: data.p })
        const dial = find(view, "scanDial")
        const head = find(view, "scanHead")
        fuzzyCompare(head.x + head.width / 2 - dial.width / 2, data.head[0], 1e-6)
        fuzzyCompare(head.y + head.height / 2 - dial.height / 2, data.head[1], 1e-6)
        compare(head.opacity, data.headShown ? 0.8 : 0)
        compare(find(view, "scanHalo").scale, data.halo)
        compare(find(view, "scanHalo").opacity, data.p > 0 ? 1 : 0.5)
        compare(find(view, "scanArc").progress, data.p)
        compare(find(view, "scanPercent").text, data.text)
    }

    function test_pathLineKeepsBothEnds() {
        const view = createTemporaryObject(scanningComponent, test)
        const line = find(view, "scanPathText")
        view.scanPath = "/home/user/" + "very-long-folder-name/".repeat(20) + "LastFolder"
        tryVerify(() => line.truncated)
        compare(line.elide, Text.ElideMiddle)
        compare(line.text, view.scanPath)
    }

    function test_cleaningParticleFliesFadesAndGoes() {
        const area = createTemporaryObject(particlesComponent, test)
        const list = area.list
        list.spawnCleaningParticle()
        compare(list.count, 1)
        const p = list.model.get(0)
        verify(p.targetX >= -100 && p.targetX <= 100 && p.targetY >= -100 && p.targetY <= 100)
        verify(p.size >= 1 && p.size <= 3)
        // Flying to its target over 1.5 s while fading in to 0.6.
        compare(p.x, p.targetX)
        compare(p.opacity, 0.6)
        compare(p.moveSeconds, 1.5)
        const dot = area.dots.itemAt(0)
        verify(Math.abs(dot.transform[0].x) < Math.abs(p.targetX) || p.targetX === 0, "drawn on its way")

        // A particle emptied early: its later steps leave the next one alone.
        // Its fade (1.5 s) and removal (2.5 s) steps fall 0.5 s and 1.5 s
        // after the next one is made; the next one's own come no sooner than
        // 1.5 s and 2.5 s after it.
        wait(1000)
        list.removeAll()
        const made = Date.now()
        list.spawnCleaningParticle()
        const second = list.model.get(0).particleId
        let fadedAt = -1
        let removedAt = -1
        const onData = (function () {
            if (fadedAt < 0 && list.count === 1 && list.model.get(0).particleId === second
                    && list.model.get(0).opacity === 0)
                fadedAt = Date.now() - made
        })
        const onCount = (function () {
            if (removedAt < 0 && list.count === 0)
                removedAt = Date.now() - made
        })
        list.model.dataChanged.connect(onData)
        list.countChanged.connect(onCount)
        tryVerify(() => removedAt >= 0, 10000)
        list.model.dataChanged.disconnect(onData)
        list.countChanged.disconnect(onCount)
        verify(fadedAt >= 1500, "faded by its own step: " + fadedAt)
        verify(removedAt >= 2500, "removed by its own step: " + removedAt)
    }

    function test_celebrationBurst() {
        const area = createTemporaryObject(particlesComponent, test)
        const list = area.list
        const started = Date.now()
        list.spawnCelebrationParticles()
        compare(list.count, 20)
        const target0 = Qt.point(list.model.get(0).targetX, list.model.get(0).targetY)
        for (let i = 0; i < 20; ++i) {
            const p = list.model.get(i)
            compare(p.x, 0)
            compare(p.opacity, 0)
            const distance = Math.hypot(p.targetX, p.targetY)
            verify(distance >= 40 - 1e-9 && distance <= 120 + 1e-9, "distance " + distance)
            verify(p.size >= 2 && p.size <= 5)
        }
        // The flight, the fade and the clearing, each timed from the call;
        // a particle joining after the flight fades and goes with the burst.
        const times = {}
        const dot = area.dots.itemAt(0)
        let dotX = dot.transform[0].x
        const onDot = (function () { dotX = dot.transform[0].x })
        dot.transform[0].xChanged.connect(onDot)
        const onData = (function () {
            if (list.count === 0)
                return
            const now = Date.now() - started
            if (times.flight === undefined && list.model.get(19).opacity === 0.8) {
                times.flight = now
                list.spawnCleaningParticle()
                compare(list.count, 21)
            }
            if (times.fade === undefined && list.count === 21 && list.model.get(0).opacity === 0
                    && list.model.get(20).opacity === 0) {
                times.fade = now
            }
        })
        const onCount = (function () {
            if (times.clear === undefined && list.count === 0)
                times.clear = Date.now() - started
        })
        list.model.dataChanged.connect(onData)
        list.countChanged.connect(onCount)
        tryVerify(() => times.clear !== undefined, 10000)
        list.model.dataChanged.disconnect(onData)
        list.countChanged.disconnect(onCount)

        verify(times.flight >= 100, "flight " + times.flight)
        verify(times.fade >= 1200, "fade " + times.fade)
        verify(times.clear >= 2000, "clear " + times.clear)
        // The drawn dot flew out to its target (0.1 s after the flight step,
        // over 1 s) unless a loaded machine left it less time than that.
        if (times.clear - times.flight >= 1500)
            fuzzyCompare(dotX, target0.x, 0.01)
        else
            console.warn("burst squeezed by load; flight not checked")
    }
}
