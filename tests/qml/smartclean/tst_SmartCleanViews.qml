import QtQuick
import QtTest
import Tidewisp.Kit
import Tidewisp.SmartClean
import Tidewisp.Engine
import "../support"

// The drawing pieces of the idle and scanning screens.
PageTestCase {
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
        id: doneComponent
        SmartCleanDoneView { width: 400; height: 500 }
    }
    Component {
        id: regularCheckComponent
        SymbolImage { name: "checkmark"; size: 44; color: TidewispTheme.success }
    }

    Component {
        id: particlesComponent
        Item {
            property alias list: list
            property alias dots: dots
            width: 300
            height: 300
            SmartCleanParticleModel { id: list }
            Repeater {
                id: dots
                model: list
                delegate: SmartCleanParticleDot {}
            }
        }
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

    // The pixels of `item` drawn in the check's own green (its edges, blended
    // with what lies under them, left out). The whole window is grabbed:
    // grabImage places an item by its x and y in its parent.
    function checkInk(item) {
        const image = grabImage(test)
        const at = item.mapToItem(test, 0, 0)
        const green = TidewispTheme.success
        let ink = 0
        for (let y = Math.floor(at.y); y < at.y + item.height; ++y) {
            for (let x = Math.floor(at.x); x < at.x + item.width; ++x) {
                const c = image.pixel(x, y)
                if (Math.abs(c.r - green.r) < 0.12 && Math.abs(c.g - green.g) < 0.12 && Math.abs(c.b - green.b) < 0.12)
                    ++ink
            }
        }
        return ink
    }

    // The done view's check mark is heavy: its stroke nearly twice as wide
    // as the same mark at the regular weight.
    function test_doneCheckIsHeavy() {
        const view = createTemporaryObject(doneComponent, test)
        const regular = createTemporaryObject(regularCheckComponent, test, { x: 500, y: 20 })
        const check = find(view, "doneCheck")
        compare(check.width, regular.width)
        waitForRendering(view)
        const ratio = checkInk(check) / checkInk(regular)
        verify(ratio > 1.5 && ratio < 2.3, "the heavy mark against the regular one: " + ratio)
    }

    function test_pathLineKeepsBothEnds() {
        const view = createTemporaryObject(scanningComponent, test)
        const line = find(view, "scanPathText")
        view.scanPath = "/home/user/" + "very-long-folder-name/".repeat(20) + "LastFolder"
        tryVerify(() => line.truncated)
        compare(line.elide, Text.ElideMiddle)
        compare(line.text, view.scanPath)
    }

    // The particles' records and timings are checked step by step in C++
    // (SmartCleanParticles); here the dots draw what the records say.
    function test_cleaningSparkIsDrawnOnItsWay() {
        const area = createTemporaryObject(particlesComponent, test)
        const list = area.list
        list.spawnCleaningParticle()
        compare(list.count, 1)
        compare(area.dots.count, 1)
        const p = list.get(0)
        const dot = area.dots.itemAt(0)
        compare(dot.width, p.size)
        compare(dot.color, p.color)
        // Flying to its target over 1.5 s while fading in to 0.6.
        verify(Math.abs(dot.transform[0].x) < Math.abs(p.targetX) || p.targetX === 0, "drawn on its way")
        verify(dot.opacity < 0.6, "fading in")
        let furthest = 0
        let brightest = 0
        const onMove = (function () {
            furthest = Math.max(furthest, Math.abs(dot.transform[0].x))
            brightest = Math.max(brightest, dot.opacity)
        })
        dot.transform[0].xChanged.connect(onMove)
        dot.opacityChanged.connect(onMove)
        // Removed by its own step; the dot goes with it.
        tryCompare(area.dots, "count", 0, 30000)
        verify(furthest > 0 && furthest <= Math.abs(p.targetX) + 1e-6, "flew towards its target: " + furthest)
        verify(brightest > 0 && brightest <= 0.6 + 1e-6, "faded in to at most 0.6: " + brightest)
    }

    function test_celebrationBurstFliesOutAndIsCleared() {
        const area = createTemporaryObject(particlesComponent, test)
        const list = area.list
        list.spawnCelebrationParticles()
        compare(area.dots.count, 20)
        const target = Qt.point(list.get(0).targetX, list.get(0).targetY)
        const dot = area.dots.itemAt(0)
        compare(dot.transform[0].x, 0)
        let furthest = 0
        const onDot = (function () { furthest = Math.max(furthest, Math.abs(dot.transform[0].x)) })
        dot.transform[0].xChanged.connect(onDot)
        // The dot goes with the list; its connection with it.
        tryCompare(list, "count", 0, 30000)
        verify(furthest > 0, "the dot moved out")
        verify(furthest <= Math.abs(target.x) + 1e-6, "no further than its target")
    }
}
