import QtQuick
import Tidewisp.Engine
import Tidewisp.Kit

// The page's particles: an ordered list of CleanParticle records, drawn by
// the cleaning and done views (a Repeater over `model`, e.g. with
// CleanParticleDot as the delegate).
//
// Roles of one CleanParticle, in record order:
//   particleId        identity (a number unique in the page)
//   x, y              current offset from the centre of the particle area
//   targetX, targetY  the offset it flies to
//   size              diameter
//   color             fill colour (a colour text)
//   opacity           current opacity
//   delay             start delay recorded by the emitter (not drawn)
// and, for the drawing, how the next change of x, y and opacity animates:
//   moveSeconds, moveDelay   ease-out curve and delay for x and y
//   fadeSeconds, fadeDelay   ease-out curve and delay for opacity
// The emitters set these before they change the values they time.
//
// Only the two emitters make, move, fade and remove particles; the page only
// empties the list. A delayed step that no longer finds its particle does
// nothing. Main thread only.
Item {
    id: root

    readonly property ListModel model: ListModel {}
    readonly property int count: model.count

    property int _serial: 0

    DelayedSteps {
        id: steps
    }

    function indexOfParticle(particleId) {
        for (let i = 0; i < model.count; ++i)
            if (model.get(i).particleId === particleId)
                return i
        return -1
    }

    // Empties the list, without animation.
    function removeAll() {
        model.clear()
    }

    // One spark of the cleaning view: flies from the centre to a random point
    // within 100 points in 1.5 s while fading in to 0.6, fades out from 1.5 s
    // to 2 s, and is removed at 2.5 s.
    function spawnCleaningParticle() {
        const particleId = ++_serial
        model.append({
            particleId: particleId, x: 0, y: 0,
            targetX: uniform(-100, 100), targetY: uniform(-100, 100),
            size: uniform(1, 3), color: String(pick([SystemColors.orange, SystemColors.red, SystemColors.yellow])),
            opacity: 0, delay: 0,
            moveSeconds: 0, moveDelay: 0, fadeSeconds: 0, fadeDelay: 0
        })
        animate(particleId, 1.5, 0, { x: true, y: true, opacity: 0.6 })
        steps.after(1.5, () => animate(particleId, 0.5, 0, { opacity: 0 }))
        steps.after(2.5, () => {
            for (let i = indexOfParticle(particleId); i >= 0; i = indexOfParticle(particleId))
                model.remove(i)
        })
    }

    // The done view's burst: 20 particles at the centre that fly out 40 to
    // 120 points from 0.2 s to 1.2 s while fading in to 0.8, fade out from
    // 1.2 s to 1.7 s, and are all gone (with whatever else is in the list)
    // at 2 s.
    function spawnCelebrationParticles() {
        const colors = [SystemColors.green, SystemColors.teal, SystemColors.blue,
                        SystemColors.yellow, SystemColors.orange, TidewispTheme.accentLight]
        for (let i = 0; i < 20; ++i) {
            const direction = uniform(0, 2 * Math.PI)
            const distance = uniform(40, 120)
            model.append({
                particleId: ++_serial, x: 0, y: 0,
                targetX: Math.cos(direction) * distance, targetY: Math.sin(direction) * distance,
                size: uniform(2, 5), color: String(pick(colors)),
                opacity: 0, delay: 0,
                moveSeconds: 0, moveDelay: 0, fadeSeconds: 0, fadeDelay: 0
            })
        }
        steps.after(0.1, () => {
            const n = model.count
            for (let i = 0; i < n; ++i)
                animateAt(i, 1.0, 0.1, { x: true, y: true, opacity: 0.8 })
        })
        steps.after(1.2, () => {
            for (let i = 0; i < model.count; ++i)
                animateAt(i, 0.5, 0, { opacity: 0 })
        })
        steps.after(2.0, () => model.clear())
    }

    // Sets the particle's position to its target (`x`, `y` true) and its
    // opacity, timed by an ease-out curve of `seconds` after `delay`.
    function animate(particleId, seconds, delay, change) {
        const i = indexOfParticle(particleId)
        if (i >= 0)
            animateAt(i, seconds, delay, change)
    }

    function animateAt(i, seconds, delay, change) {
        const p = model.get(i)
        if (change.x || change.y) {
            model.setProperty(i, "moveSeconds", seconds)
            model.setProperty(i, "moveDelay", delay)
        }
        if (change.opacity !== undefined) {
            model.setProperty(i, "fadeSeconds", seconds)
            model.setProperty(i, "fadeDelay", delay)
        }
        if (change.x)
            model.setProperty(i, "x", p.targetX)
        if (change.y)
            model.setProperty(i, "y", p.targetY)
        if (change.opacity !== undefined)
            model.setProperty(i, "opacity", change.opacity)
    }

    // Uniform in [lo, hi].
    function uniform(lo, hi) {
        return lo + Math.random() * (hi - lo)
    }

    function pick(list) {
        return list[Math.min(list.length - 1, Math.floor(Math.random() * list.length))]
    }
}
