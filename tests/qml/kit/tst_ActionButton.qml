import QtQuick
import QtTest
import Tidewisp.Kit

Item {
    id: root
    width: 600
    height: 200

    property int actions: 0

    ActionButton {
        id: enabledButton
        x: 10; y: 10
        title: "Scan Now"
        icon: "magnifyingglass"
        action: () => root.actions++
    }
    ActionButton {
        id: disabledButton
        x: 10; y: 80
        title: "Clean"
        icon: "trash.fill"
        isDestructive: true
        isDisabled: true
        action: () => root.actions++
    }
    ActionButton {
        id: both
        x: 300; y: 10
        title: "Both"
        color: SystemColors.orange
        isOutlined: true
        isDestructive: true
    }

    SignalSpy { id: disabledClicks; target: disabledButton; signalName: "clicked" }
    SignalSpy { id: enabledClicks; target: enabledButton; signalName: "clicked" }

    TestCase {
        name: "ActionButton"
        when: windowShown

        function init() {
            root.actions = 0
            disabledClicks.clear()
            enabledClicks.clear()
        }

        function test_disabledNeverRunsItsAction() {
            mouseClick(disabledButton)
            mouseClick(disabledButton, 5, 5)
            disabledButton.forceActiveFocus()
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Return)
            disabledButton.trigger() // the button runs an action at once or never
            compare(root.actions, 0)
            compare(disabledClicks.count, 0)
            compare(disabledButton.opacity, 0.5)
        }

        function test_enabledRunsItsActionOncePerClick() {
            mouseClick(enabledButton)
            compare(root.actions, 1)
            compare(enabledClicks.count, 1)
            enabledButton.forceActiveFocus()
            keyClick(Qt.Key_Space)
            compare(root.actions, 2)
            compare(enabledButton.opacity, 1)
        }

        function test_reEnabledButtonListensAgain() {
            disabledButton.isDisabled = false
            mouseClick(disabledButton)
            compare(root.actions, 1)
            disabledButton.isDisabled = true
            mouseClick(disabledButton)
            compare(root.actions, 1)
        }

        function test_lookRules_data() {
            return [
                { tag: "outline wins over destructive", button: both, look: "outlined", label: SystemColors.orange },
                { tag: "destructive", button: disabledButton, look: "destructive", label: "white" },
                { tag: "plain", button: enabledButton, look: "plain", label: "white" },
            ]
        }
        function test_lookRules(data) {
            compare(data.button.look, data.look)
            verify(Qt.colorEqual(data.button.foreground, data.label))
        }
    }
}
