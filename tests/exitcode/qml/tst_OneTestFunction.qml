import QtQuick
import QtTest

TestCase {
    name: "OneTestFunction"

    function test_passes() {
        verify(true)
    }
}
