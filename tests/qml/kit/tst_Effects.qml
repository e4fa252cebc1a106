import QtQuick
import QtTest
import Tidewisp.Kit
import Tidewisp.Test

Item {
    id: root
    width: 500
    height: 300

    CardStyle {
        id: card
        x: 20; y: 20
        Text { id: cardText; text: "Card"; font.pixelSize: 14 }
    }

    PulseEffect {
        id: pulse
        x: 300; y: 20
        Rectangle { width: 30; height: 30 }
    }

    NumericText {
        id: figure
        x: 20; y: 150
        text: "9%"
    }

    TestCase {
        name: "Effects"
        when: windowShown

        // Animation time is stepped by hand: springs and breaths are read at
        // the frame they reach, never waited out.
        function init() { KitTestBench.takeAnimationClock() }
        function cleanup() { KitTestBench.releaseAnimationClock() }

        function reaches(condition, what) {
            verify(KitTestBench.advanceAnimationsUntil(condition, 10000) >= 0, what)
        }

        function test_cardPadsItsContent() {
            compare(card.implicitWidth, cardText.implicitWidth + 32)
            compare(card.implicitHeight, cardText.implicitHeight + 32)
            compare(cardText.mapToItem(card, 0, 0).x, 16)
            compare(cardText.mapToItem(card, 0, 0).y, 16)
        }

        function test_cardGrowsWhileHovered() {
            mouseMove(card, card.width / 2, card.height / 2)
            tryCompare(card, "isHovered", true)
            reaches(() => Math.abs(card.scale - 1.01) < 1e-6, "grows")
            mouseMove(root, 490, 290)
            tryCompare(card, "isHovered", false)
            reaches(() => Math.abs(card.scale - 1) < 1e-6, "shrinks back")
        }

        function test_pulseBreathes() {
            verify(pulse.isPulsing)
            reaches(() => pulse.scale > 1.04 && pulse.opacity < 0.82, "breathes out")
            reaches(() => pulse.scale < 1.01 && pulse.opacity > 0.98, "breathes in")
            compare(pulse.implicitWidth, 30)
        }

        function test_figuresRollAndRightToLeftTextDoesNot() {
            const before = figure.rollCount
            const narrow = figure.implicitWidth
            // Matched from the end: the new "1" and the "9" becoming "0" roll, "%" stays.
            figure.text = "10%"
            compare(figure.rollCount, before + 2)
            reaches(() => figure.implicitWidth > narrow, "widens")
            figure.text = "20%"
            compare(figure.rollCount, before + 3)
            verify(figure.rolls)
            figure.text = "٪١٠ مساحة"
            verify(!figure.rolls)
        }
    }
}
