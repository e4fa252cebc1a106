pragma ComponentBehavior: Bound

import QtQuick
import Tidewisp.Kit

// Text for a changing figure ("42%", "1.2 GB", "3 items"): when `text`
// changes, each character that differs rolls (the old one slides out and
// fades while the new one slides in), characters are matched from the end so
// units stay put while digits change, and widths ease to the new text's
// (or, with `rollCurve`, the rolls and widths follow that spring).
// Rising figures roll upwards, falling ones downwards; `value`, when set,
// decides which, else the digits in the text do. Figures always run left to
// right, in right-to-left layouts too. Text with right-to-left letters in it
// is shown plainly, without the roll.
//     NumericText { text: vm.freedText; font: Fonts.rounded(34, Font.Bold) }
Item {
    id: root

    property string text
    property font font: Fonts.ui(14)
    property color color: TidewispTheme.textPrimary
    // The figure behind the text, for the roll's direction; NaN: read it from the text.
    property real value: NaN
    // Where the text sits when the item is wider than the text (mirrored in
    // right-to-left layouts, like Text's).
    property int horizontalAlignment: Text.AlignLeft
    // Length of one roll, in seconds.
    property real rollSeconds: Animations.numericTextRoll.duration
    // A spring ({ response, dampingFraction }, e.g. TidewispTheme.animationSpring)
    // that drives the rolls and the width changes instead of the timed roll;
    // null: the timed roll of `rollSeconds`.
    property var rollCurve: null

    readonly property bool rolls: !/[\u0590-\u08FF\uFB1D-\uFDFF\uFE70-\uFEFF]/.test(text)
    // Characters that have rolled so far (tests watch it).
    readonly property int rollCount: _rollCount

    property int _rollCount: 0
    property bool _rollUp: true
    property real _lastValue: NaN
    property bool _ready: false

    implicitWidth: rolls ? row.width : plain.implicitWidth
    implicitHeight: metrics.height
    baselineOffset: metrics.ascent

    function _figure() {
        if (!isNaN(root.value))
            return root.value
        const digits = root.text.replace(/[^0-9.\-]/g, "")
        const v = parseFloat(digits)
        return isNaN(v) ? NaN : v
    }

    function _update(animated) {
        const v = _figure()
        if (!isNaN(v) && !isNaN(_lastValue))
            _rollUp = v >= _lastValue
        _lastValue = v
        // Cells emptied by an earlier, shorter text have finished leaving.
        while (cells.count > 0 && cells.get(0).ch === "")
            cells.remove(0)
        const chars = Array.from(root.text)
        if (!animated) {
            cells.clear()
            for (const c of chars)
                cells.append({ ch: c })
            return
        }
        while (cells.count < chars.length)
            cells.insert(0, { ch: "" })
        const lead = cells.count - chars.length
        for (let i = 0; i < cells.count; ++i) {
            const c = i < lead ? "" : chars[i - lead]
            if (cells.get(i).ch !== c)
                cells.setProperty(i, "ch", c)
        }
    }

    onTextChanged: if (_ready) _update(true)
    Component.onCompleted: {
        _update(false)
        _ready = true
    }

    FontMetrics {
        id: metrics
        font: root.font
    }

    ListModel {
        id: cells
    }

    Row {
        id: row
        visible: root.rolls
        // Figures read left to right whatever the layout direction.
        LayoutMirroring.enabled: false
        LayoutMirroring.childrenInherit: true
        x: {
            const a = root.LayoutMirroring.enabled
                      ? (root.horizontalAlignment === Text.AlignLeft ? Text.AlignRight
                         : root.horizontalAlignment === Text.AlignRight ? Text.AlignLeft : root.horizontalAlignment)
                      : root.horizontalAlignment
            return a === Text.AlignRight ? root.width - width : a === Text.AlignHCenter ? (root.width - width) / 2 : 0
        }

        Repeater {
            model: cells
            delegate: Item {
                id: cell
                required property string ch

                // The character shown, and the one rolling out.
                property string incoming: ""
                property string outgoing: ""
                // 0 when a roll starts, 1 when it is done.
                property real t: 1
                property real direction: 1
                property bool ready: false

                // On a spring the width follows the text's by a spring too.
                // The springs end once they cannot swing a quarter of a pixel
                // any more: their tails move nothing visible and would tick
                // the window for a second more. Between, they rest through
                // the frames that would move a text by less than half a
                // pixel (near a turn, and in the tail), where the window
                // would otherwise draw frames that show no change.
                SpringMotion {
                    id: widthMotion
                    response: root.rollCurve ? root.rollCurve.response : 0
                    dampingFraction: root.rollCurve ? root.rollCurve.dampingFraction : 1
                    tolerance: 0.25
                    step: 0.5
                }
                function followWidth() {
                    if (cell.ready && root.rollCurve)
                        widthMotion.springTo(incomingText.implicitWidth)
                    else
                        widthMotion.jumpTo(incomingText.implicitWidth)
                }

                width: root.rollCurve ? widthMotion.value : incomingText.implicitWidth
                height: metrics.height
                Behavior on width { enabled: cell.ready && !root.rollCurve; EaseInOut { seconds: root.rollSeconds } }

                Component.onCompleted: {
                    incoming = ch
                    followWidth()
                    ready = true
                }
                // The model may report a row as changed when it is not.
                onChChanged: {
                    if (!ready || ch === incoming)
                        return
                    outgoing = incoming
                    incoming = ch
                    direction = root._rollUp ? 1 : -1
                    if (root.rollCurve) {
                        roll.stop()
                        rollMotion.jumpTo(0)
                        t = 0
                        rollMotion.springTo(1)
                    } else {
                        roll.restart()
                    }
                    root._rollCount++
                }

                Text {
                    id: incomingText
                    onImplicitWidthChanged: cell.followWidth()
                    text: cell.incoming
                    font: root.font
                    color: root.color
                    textFormat: Text.PlainText
                    y: (1 - cell.t) * cell.direction * metrics.height * 0.6
                    opacity: cell.t
                }
                Text {
                    text: cell.outgoing
                    visible: cell.t < 1
                    font: root.font
                    color: root.color
                    textFormat: Text.PlainText
                    y: -cell.t * cell.direction * metrics.height * 0.6
                    opacity: 1 - cell.t
                }

                SpringMotion {
                    id: rollMotion
                    response: root.rollCurve ? root.rollCurve.response : 0
                    dampingFraction: root.rollCurve ? root.rollCurve.dampingFraction : 1
                    // t moves the texts by 0.6 of the line height.
                    tolerance: 0.25 / Math.max(1, metrics.height * 0.6)
                    step: 0.5 / Math.max(1, metrics.height * 0.6)
                    onValueChanged: cell.t = value
                }
                NumberAnimation {
                    id: roll
                    target: cell
                    property: "t"
                    from: 0
                    to: 1
                    duration: Math.round(root.rollSeconds * 1000)
                    easing.type: Easing.OutCubic
                }
            }
        }
    }

    // Sized only while shown: a hidden text that followed the rolling
    // width would be laid out again at every frame of the width's spring.
    Text {
        id: plain
        visible: !root.rolls
        width: visible ? root.width : 0
        height: visible ? root.height : 0
        text: root.text
        font: root.font
        color: root.color
        horizontalAlignment: root.horizontalAlignment
        textFormat: Text.PlainText
    }
}
