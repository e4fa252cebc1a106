import QtQuick
import QtTest
import Tidewisp.Test

// A TestCase for a list view changed by quick clicks. The time between the
// clicks is animation time: the case holds the animation clock from init to
// cleanup and steps it by hand, drawing the window after every step as the
// screen would (a list lays itself out when it is drawn), so a run of clicks
// lands on transitions exactly as far along as the gaps say, whatever the
// machine's load. Once the motion has settled, checkRowsAtRest tells whether
// what the list draws is what its model holds. A test may instead run on the
// window's own frames (useRealFrames): each drawn frame is then one 16 ms
// step of animation time (the QML tests' consistent timing).
//     import "../support"
//     ListMotionCase {
//         function test_x() { click(a); stepDrawn(list, 100); click(b); settle(list); checkRowsAtRest(list, describe) }
//     }
TestCase {
    id: test

    // Whether the case steps the animation clock itself.
    property bool stepped: true

    function init() {
        stepped = true
        KitTestBench.takeAnimationClock()
    }
    function cleanup() { KitTestBench.releaseAnimationClock() }

    // From now on until the test ends, animations move with the window's
    // own frames.
    function useRealFrames() {
        stepped = false
        KitTestBench.releaseAnimationClock()
    }

    // Times a gap on real frames: an animation of its own on the same
    // clock, one 16 ms step per tick.
    property real gapDone: 0
    NumberAnimation { id: gapClock; target: test; property: "gapDone"; from: 0; to: 1 }

    // Draws `item`'s window when something in it changed since the last
    // frame: at once while the clock is stepped, else its next frame.
    function drawIfDue(item) {
        if (stepped)
            KitTestBench.drawDueFrame(item)
        else if (KitTestBench.frameDue(item))
            waitForRendering(item)
    }

    // Steps animation time by `ms` (frames of 16 ms, the last one whole),
    // drawing `list` after each step. On real frames, lets the window run
    // until its animations have moved on by `ms`, or until nothing in the
    // list has moved across three looks (the rest of the time would change
    // nothing there).
    function stepDrawn(list, ms) {
        if (!stepped) {
            gapClock.duration = ms
            gapClock.restart()
            let last = ""
            let still = 0
            tryVerify(() => {
                const now = motionOf(list)
                still = now === last ? still + 1 : 0
                last = now
                return !gapClock.running || still >= 3
            }, 30000, ms + " ms of animation time")
            gapClock.stop()
            return
        }
        for (let t = 0; t < ms; t += 16) {
            KitTestBench.advanceAnimations(16)
            drawIfDue(list)
        }
    }

    // What moves in `list`: each delegate's place, opacity, index and whether
    // it is drawn.
    function motionOf(list) {
        const kids = list.contentItem.children
        let text = ""
        for (let k = 0; k < kids.length; ++k) {
            const row = kids[k]
            text += row.y + "/" + row.opacity + "/" + row.index + "/" + KitTestBench.drawn(row) + ";"
        }
        return text
    }

    // Steps and draws frame by frame until nothing in `list` has moved for
    // five frames; fails if that takes more than `limitMs` of animation time.
    // On real frames, until nothing has moved across five looks at it.
    function settle(list, limitMs) {
        let last = ""
        let still = 0
        const rested = () => {
            drawIfDue(list)
            const now = motionOf(list)
            still = now === last ? still + 1 : 0
            last = now
            return still >= 5
        }
        if (stepped) {
            verify(KitTestBench.advanceAnimationsUntil(rested, limitMs) >= 0,
                   "the list comes to rest within " + limitMs + " ms")
            return
        }
        tryVerify(rested, 30000, "the list comes to rest")
    }

    // Whether `item`, a child of the list's content, is one of its delegates
    // (not its header, footer or highlight).
    function isRow(list, item) {
        return item !== list.headerItem && item !== list.footerItem && item !== list.highlightItem
    }

    // The delegate that takes a click at (x, y) of the list's content: the
    // topmost one there that takes input, whatever its opacity. Null for none.
    function rowTakingClickAt(list, x, y) {
        const kids = Array.from(list.contentItem.children)
        const order = kids.map((kid, k) => ({ kid: kid, k: k }))
        order.sort((a, b) => a.kid.z - b.kid.z || a.k - b.k)
        for (let o = order.length - 1; o >= 0; --o) {
            const kid = order[o].kid
            if (!isRow(list, kid) || !KitTestBench.takesInput(kid))
                continue
            if (kid.x <= x && x < kid.x + kid.width && kid.y <= y && y < kid.y + kid.height)
                return kid
        }
        return null
    }

    // Checks `list` at rest. Every delegate in its view that is drawn or takes
    // input is one of the model's rows (the list's own item for its index)
    // and fully drawn; in model order they follow one another with no gap and
    // no overlap, the first right under the list's header (at the top without
    // one) or above the view's top, the last past the view's bottom unless it
    // is the model's last; and a click at the middle of each lands on it and
    // on nothing over it. `describe(item)` names a delegate in messages.
    // Returns the rows in view, top first, each as { item, index }.
    function checkRowsAtRest(list, describe) {
        drawIfDue(list)
        const own = new Map()
        for (let i = 0; i < list.count; ++i) {
            const item = list.itemAtIndex(i)
            if (item)
                own.set(item, i)
        }
        const top = list.contentY
        const bottom = list.contentY + list.height
        const rows = []
        const kids = list.contentItem.children
        for (let k = 0; k < kids.length; ++k) {
            const kid = kids[k]
            if (!isRow(list, kid) || kid.y + kid.height <= top || kid.y >= bottom)
                continue
            const drawn = KitTestBench.drawn(kid)
            if (!drawn && !KitTestBench.takesInput(kid))
                continue
            verify(own.has(kid), (drawn ? "drawn" : "taking clicks unseen") + " where the list has no such row: "
                   + describe(kid) + " at " + kid.y + ", opacity " + kid.opacity)
            rows.push({ item: kid, index: own.get(kid) })
        }
        verify(rows.length > 0, "the list shows rows")
        rows.sort((a, b) => a.index - b.index)
        for (let r = 0; r < rows.length; ++r) {
            const row = rows[r]
            const name = describe(row.item) + " (row " + row.index + ")"
            fuzzyCompare(row.item.opacity, 1, 0.001, name + " is fully drawn")
            if (r === 0)
                continue
            const above = rows[r - 1]
            compare(row.index, above.index + 1, name + " follows row " + above.index)
            fuzzyCompare(row.item.y, above.item.y + above.item.height, 0.5, name + " lies right under row " + above.index)
        }
        const first = rows[0]
        const last = rows[rows.length - 1]
        if (first.index === 0) {
            const header = list.headerItem
            fuzzyCompare(first.item.y, header ? header.y + header.height : 0, 0.5, "the first row starts the list")
        } else {
            verify(first.item.y <= top + 0.5, "row " + first.index + " leaves no gap at the view's top")
        }
        if (last.index < list.count - 1)
            verify(last.item.y + last.item.height >= bottom - 0.5, "row " + last.index + " leaves no gap at the view's bottom")
        for (const row of rows) {
            const y = (Math.max(row.item.y, top) + Math.min(row.item.y + row.item.height, bottom)) / 2
            const hit = rowTakingClickAt(list, list.width / 2, y)
            verify(hit === row.item, "a click on " + describe(row.item) + " (row " + row.index + ") lands on "
                   + (hit ? describe(hit) + " at " + hit.y : "nothing"))
        }
        return rows
    }
}
