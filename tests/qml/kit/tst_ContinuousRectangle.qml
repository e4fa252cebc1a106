import QtQuick
import QtTest
import Tidewisp.Kit
import Tidewisp.Engine

// Rounded rectangles thinner than a pixel (a bar's fill at a tiny share, a
// size springing through zero) draw nothing and say nothing; the software
// renderer draws them straight into the window, where their parents put them.
Rectangle {
    id: root
    width: 260
    height: 60
    color: "black"

    // A half-transparent, clipping parent, moved right; the shape inside it
    // runs past its right edge.
    Item {
        id: stage
        x: 100
        width: 100
        height: 60
        opacity: 0.5
        clip: true
        ContinuousRectangle {
            id: placed
            x: 10; y: 10
            width: 130; height: 40
            radius: 8
            color: "white"
        }
    }

    // Drawn through a layer (an effect's source, a multisampled shape).
    Item {
        x: 210; y: 10
        width: 40; height: 40
        layer.enabled: true
        ContinuousRectangle {
            anchors.fill: parent
            radius: 6
            color: "white"
        }
    }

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

        // grabImage() renders the scene as it stands, so a change is seen
        // without waiting for a frame (and a change that draws nothing new
        // never brings one).
        function test_paintsWhereItsParentsPutIt() {
            let image = grabImage(root)
            const grey = image.red(150, 30)
            verify(grey > 100 && grey < 155, "half of white inside the shape: " + grey)
            compare(image.red(105, 30), 0)   // left of the shape, inside the parent
            compare(image.red(205, 30), 0)   // past the parent's clip
            compare(image.red(150, 5), 0)    // above the shape
            compare(image.red(230, 30), 255) // inside the layer

            // Moved within its parent, it is drawn at its new place only.
            placed.x = 40
            image = grabImage(root)
            compare(image.red(120, 30), 0)
            verify(image.red(170, 30) > 100)
            placed.x = 10
        }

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
            verify(Qt.colorEqual(grabImage(root).pixel(30, 20), "white"))
            shape.width = data.width
            shape.height = data.height
            const image = grabImage(root)
            for (let x = 5; x < 60; ++x)
                for (let y = 5; y < 40; ++y)
                    verify(Qt.colorEqual(image.pixel(x, y), "black"), "nothing drawn at " + x + "," + y)
            // Back to a real size, it draws again.
            shape.width = 40
            shape.height = 20
            verify(Qt.colorEqual(grabImage(root).pixel(30, 20), "white"))
        }
    }
}
