import QtQuick
import QtTest
import Tidewisp.Test
import "ItemSearch.js" as ItemSearch

// A TestCase with the helpers the page flow tests share: find an item by
// name, click a named button once it shows, find where a button is, and wait
// for a header's buttons to settle. Everything waits on a condition with a
// 30 s guard against a hang, never on the clock.
//     import "../support"
//     PageTestCase { name: "SmartCleanFlow"; ... }
TestCase {
    id: test

    // The longest any condition may take before the test gives up.
    readonly property int hangGuard: 30000

    // The first item named `name` under `root` (depth first), or null.
    function find(root, name) {
        return ItemSearch.find(root, name)
    }

    // Clicks the button named `name` under `root` once it is visible.
    function click(root, name) {
        const button = find(root, name)
        verify(button, name)
        tryVerify(() => button.visible, hangGuard, name + " shown")
        mouseClick(button)
    }

    // Where the item named `name` is now, in `root`'s coordinates.
    function spot(root, name) {
        const item = find(root, name)
        verify(item, name)
        return item.mapToItem(root, item.width / 2, item.height / 2)
    }

    // Until the action groups under `holder` (children with a `current` flag)
    // show only the current one, fully.
    function waitForSettledGroups(holder) {
        verify(holder)
        // Only where the fades end matters to a click: stepped, not drawn.
        const settled = () => Array.prototype.every.call(holder.children, g => g.opacity === (g.current ? 1 : 0))
        KitTestBench.settleAnimationsUntil(settled, hangGuard)
        verify(settled(), "the buttons of this state have come in")
    }

    // Until `object.property` has been `value`.
    function waitFor(object, property, value, message) {
        tryCompare(object, property, value, hangGuard, message)
    }
}
