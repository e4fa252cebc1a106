import QtQuick
import QtTest
import Tidewisp.Kit
import Tidewisp.Test

Rectangle {
    id: root
    width: 700
    height: 200
    color: "#1A2640"

    component Tile: Item {
        property alias surface: glass.surface
        property alias isActive: glass.isActive
        width: 120
        height: 60
        GlassBackground { id: glass }
    }

    Row {
        spacing: 10
        Repeater {
            id: tiles
            model: 6
            delegate: Tile {}
        }
    }
    Row {
        y: 100
        spacing: 10
        GlassButtonStyle { id: plainButton; text: "Rescan"; width: 120 }
        GlassButtonStyle { id: orangeButton; text: "Rescan"; width: 120; tint: SystemColors.orange }
        GlassButtonStyle { id: activeButton; text: "Rescan"; width: 120; isActive: true }
    }

    TestCase {
        name: "Glass"
        when: windowShown

        // grabImage() renders the scene as it stands: no frame is waited for
        // (a surface set to what it was brings none).
        function looksAlike(a, b) {
            return grabImage(a).equals(grabImage(b))
        }

        function test_isActiveTintsOnlyTheActiveSurface_data() {
            return GlassSurface.all.map(s => ({ tag: GlassSurface.name(s), surface: s, tinted: s === GlassSurface.active }))
        }
        function test_isActiveTintsOnlyTheActiveSurface(data) {
            const off = tiles.itemAt(0), on = tiles.itemAt(1)
            off.surface = data.surface
            on.surface = data.surface
            off.isActive = false
            on.isActive = true
            compare(!looksAlike(off, on), data.tinted)
        }

        // The idle active surface is the untinted glass at the 12-point radius.
        function test_idleActiveIsPlainGlassOfTheButtonRadius() {
            const a = tiles.itemAt(2), b = tiles.itemAt(3), c = tiles.itemAt(4)
            a.surface = GlassSurface.active
            b.surface = GlassSurface.button
            c.surface = GlassSurface.card
            a.isActive = b.isActive = c.isActive = false
            verify(looksAlike(a, b))
            verify(!looksAlike(a, c))
            compare(GlassSurface.radius(GlassSurface.active), 12)
            compare(GlassSurface.all.map(s => GlassSurface.radius(s)), [18, 12, 18, 18, 12])
        }

        function test_buttonColours() {
            verify(Qt.colorEqual(plainButton.baseColor, TidewispTheme.accent))
            verify(Qt.colorEqual(plainButton.foreground, "white"))
            verify(Qt.colorEqual(orangeButton.baseColor, SystemColors.orange))
            verify(Qt.colorEqual(orangeButton.foreground, SystemColors.orange))
        }

        function test_buttonIsActiveChangesNothing() {
            verify(looksAlike(plainButton, activeButton))
        }

        function cleanup() { KitTestBench.releaseAnimationClock() }

        // The press spring is stepped by hand, frame by frame.
        function test_pressedButtonShrinksAndSpringsBack() {
            KitTestBench.takeAnimationClock()
            mousePress(plainButton)
            verify(KitTestBench.advanceAnimationsUntil(() => plainButton.pressAmount === 1, 10000) >= 0)
            fuzzyCompare(plainButton.scale, 0.97, 1e-9)
            fuzzyCompare(plainButton.fillLevel, 0.32, 1e-9)
            mouseRelease(plainButton)
            verify(KitTestBench.advanceAnimationsUntil(() => plainButton.pressAmount < 0, 10000) >= 0,
                   "springs back past rest")
            verify(KitTestBench.advanceAnimationsUntil(() => plainButton.pressAmount === 0, 10000) >= 0)
            fuzzyCompare(plainButton.scale, 1, 1e-9)
        }
    }
}
