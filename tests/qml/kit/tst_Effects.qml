import QtQuick
import QtTest
import Tidewisp.Kit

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

        function test_cardPadsItsContent() {
            compare(card.implicitWidth, cardText.implicitWidth + 32)
            compare(card.implicitHeight, cardText.implicitHeight + 32)
            compare(cardText.mapToItem(card, 0, 0).x, 16)
            compare(cardText.mapToItem(card, 0, 0).y, 16)
        }

        function test_cardGrowsWhileHovered() {
            mouseMove(card, card.width / 2, card.height / 2)
            tryCompare(card, "isHovered", true)
            tryVerify(() => Math.abs(card.scale - 1.01) < 1e-6, 30000)
            mouseMove(root, 490, 290)
            tryCompare(card, "isHovered", false)
            tryVerify(() => Math.abs(card.scale - 1) < 1e-6, 30000)
        }

        function test_pulseBreathes() {
            verify(pulse.isPulsing)
            tryVerify(() => pulse.scale > 1.04 && pulse.opacity < 0.82, 30000)
            tryVerify(() => pulse.scale < 1.01 && pulse.opacity > 0.98, 30000)
            compare(pulse.implicitWidth, 30)
        }

        function test_figuresRollAndRightToLeftTextDoesNot() {
            const before = figure.rollCount
            const narrow = figure.implicitWidth
            // Matched from the end: the new "1" and the "9" becoming "0" roll, "%" stays.
            figure.text = "10%"
            compare(figure.rollCount, before + 2)
            tryVerify(() => figure.implicitWidth > narrow, 30000)
            figure.text = "20%"
            compare(figure.rollCount, before + 3)
            verify(figure.rolls)
            figure.text = "٪١٠ مساحة"
            verify(!figure.rolls)
        }
    }
}
