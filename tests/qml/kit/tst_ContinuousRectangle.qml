import QtQuick
import QtTest
import Tidewisp.Kit
import Tidewisp.Engine

// Rounded rectangles thinner than a pixel (a bar's fill at a tiny share, a
// size springing through zero) draw nothing and say nothing.
Rectangle {
    id: root
    width: 200
    height: 60
    color: "black"

    ContinuousRectangle {
        id: shape
        x: 10; y: 10
        width: 40; height: 20
        radius: 3
        color: "white"
        strokeWidth: 1
        strokeColor: "red"
    }

    TestCase {
        name: "ContinuousRectangle"
        when: windowShown

        function test_subPixelSizesPaintQuietly_data() {
            return [
                { tag: "thin", width: 0.4, height: 20 },
                { tag: "flat", width: 40, height: 0.3 },
                { tag: "speck", width: 0.2, height: 0.2 },
                { tag: "zero", width: 0, height: 20 },
            ]
        }
        function test_subPixelSizesPaintQuietly(data) {
            failOnWarning(/QPainter/)
            shape.width = 40
            shape.height = 20
            waitForRendering(root)
            shape.width = data.width
            shape.height = data.height
            waitForRendering(root)
            const image = grabImage(root)
            for (let x = 5; x < 60; ++x)
                for (let y = 5; y < 40; ++y)
                    verify(Qt.colorEqual(image.pixel(x, y), "black"), "nothing drawn at " + x + "," + y)
            // Back to a real size, it draws again.
            shape.width = 40
            shape.height = 20
            waitForRendering(root)
            verify(Qt.colorEqual(grabImage(root).pixel(30, 20), "white"))
        }
    }
}
