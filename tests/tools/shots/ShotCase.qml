import QtQuick
import QtTest
import Tidewisp.Test

// The driver of a screenshot scene, played (out of the test suite) by
//     tidewisp-screenshot --scene tests/tools/shots/<Page>Scene.qml --out-dir <folder>
// under Xvfb with the OpenGL backend. Its test functions pose a page on the
// test benches' fakes and call shoot(); a step that does not hold fails the
// scene. Before each shot the subject comes to rest: nothing under it still
// plays an animation that ends, a transition, a Behavior or a delayed start,
// and no image is still loading (endless animations, a spinner or a pulse,
// never end and are not waited for). grabImage() draws the scene as it
// stands, so no frame is waited for.
TestCase {
    when: windowShown

    // What is saved, and what each file name starts with.
    property Item subject
    property string prefix: ""
    // The longest a shot waits for the subject to come to rest.
    property int settleLimitMs: 30000

    // Waits until nothing under `item` (the subject when not given) is on
    // its way anywhere; fails the scene if it is still moving after
    // settleLimitMs.
    function comeToRest(item) {
        const target = item === undefined ? subject : item
        let still = ""
        try {
            tryVerify(() => (still = KitTestBench.stillMoving(target)) === "", settleLimitMs, "comes to rest")
        } finally {
            if (still !== "")
                console.warn("still moving: " + still)
        }
    }

    // Saves the subject, once at rest, to <folder>/<prefix><name>.png. A
    // view that never rests (a cleaning screen's drifting particles) passes
    // `still` null and waits on its own condition before the shot.
    function shoot(name, still) {
        if (still !== null)
            comeToRest(still)
        grabImage(subject).save(TestEnvironment.shotsFolder + "/" + prefix + name + ".png")
    }
}
