import QtQuick
import QtTest

// A test case left with no test function (its one renamed): the QML main
// must fail the run.
TestCase {
    name: "NoTestFunction"

    function tset_renamed() {
        verify(true)
    }
}
