import QtQuick
import QtTest
import Tidewisp.Test

// The driver of a screenshot scene, played (out of the test suite) by
//     tidewisp-screenshot --scene tests/tools/shots/<Page>Scene.qml --out-dir <folder>
// under Xvfb with the OpenGL backend. Its test functions pose a page on the
// test benches' fakes and call shoot(); a step that does not hold fails the
// scene. A shot is a look, not a check: where the scene cannot name the
// moment its animations end, it gives them `settleMs` before each shot.
TestCase {
    when: windowShown

    // What is saved, and what each file name starts with.
    property Item subject
    property string prefix: ""
    // How long each shot waits for the last animations to come to rest.
    property int settleMs: 0

    // Saves the subject as drawn now to <folder>/<prefix><name>.png.
    function shoot(name) {
        if (settleMs > 0)
            wait(settleMs)
        waitForRendering(subject)
        grabImage(subject).save(TestEnvironment.shotsFolder + "/" + prefix + name + ".png")
    }
}
