import QtQuick
import QtTest
import Tidewisp.Test.FirstPage as First
import Tidewisp.Test.SecondPage as Second

// Two pages may each name a file FileRow.qml: each module keeps its own.
TestCase {
    name: "TwoPagesOneFileName"

    First.FileRow { id: first }
    Second.FileRow { id: second }

    function test_eachPageGetsItsOwnRow() {
        compare(first.page, "first")
        compare(second.page, "second")
    }
}
