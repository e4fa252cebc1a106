pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Shapes
import Qt5Compat.GraphicalEffects
import Tidewisp.Kit
import Tidewisp.DataUsage

// The chart itself, 220 points high: the y axis labels on the leading side,
// the category labels under the plot, and in the plot the grid, the stacked
// bars (download below upload) and, in the Month range with a cap, the dashed
// cap rule with its capsule annotation. Everything is placed by the view
// model in the plot's pixels; the view only mirrors it in right-to-left
// layouts.
Item {
    id: root

    required property DataUsageViewModel viewModel

    readonly property bool mirrored: LayoutMirroring.enabled
    readonly property list<dataUsagePlacedTick> ticks: viewModel.yTicks
    readonly property list<dataUsagePlacedBar> bars: viewModel.bars
    readonly property list<dataUsageSlotLabel> xLabels: viewModel.xLabels
    // What a delegate that outlives its entry reads (a list may shrink first).
    property dataUsageSlotLabel noLabel
    property dataUsagePlacedBar noBar
    property dataUsagePlacedTick noTick
    readonly property real labelGap: 6
    readonly property real yLabelWidth: {
        let widest = 0
        for (const label of viewModel.yTickLabels)
            widest = Math.max(widest, metrics.advanceWidth(label))
        return Math.ceil(widest)
    }

    implicitHeight: 220

    FontMetrics {
        id: metrics
        font: Fonts.ui(9)
    }

    Binding {
        target: root.viewModel
        property: "plotSize"
        value: Qt.size(plot.width, plot.height)
    }

    // The y axis labels, centred on their grid lines and kept inside the chart.
    Repeater {
        model: root.ticks.length
        delegate: Text {
            required property int index
            readonly property dataUsagePlacedTick tick: root.ticks[index] ?? root.noTick
            objectName: "yLabel" + index
            width: root.yLabelWidth
            x: root.mirrored ? plot.x + plot.width + root.labelGap : 0
            y: Math.max(0, Math.min(plot.height - height / 2, tick.y - height / 2))
            horizontalAlignment: root.mirrored ? Text.AlignLeft : Text.AlignRight
            text: tick.label
            textFormat: Text.PlainText
            font: Fonts.ui(9)
            color: TidewispTheme.textSecondary
        }
    }

    // The category labels under their slots; crowded ones are left out.
    Repeater {
        model: root.xLabels.length
        delegate: Text {
            required property int index
            readonly property dataUsageSlotLabel entry: root.xLabels[index] ?? root.noLabel
            objectName: "xLabel" + index
            visible: entry.shown
            x: plot.x + (root.mirrored ? plot.width - entry.x : entry.x) - implicitWidth / 2
            y: plot.y + plot.height + 4
            text: entry.label
            textFormat: Text.PlainText
            font: Fonts.ui(9)
            color: TidewispTheme.textSecondary
        }
    }

    Item {
        id: plot
        objectName: "chartPlot"
        x: root.mirrored ? 0 : root.yLabelWidth + root.labelGap
        width: root.width - root.yLabelWidth - root.labelGap
        height: root.height - metrics.height - 4
        clip: true

        // The plot's rounded outline cuts the grid and the bars where effects
        // draw masks; the software renderer cuts it square.
        layer.enabled: GlassTheme.effectsSupported(GraphicsInfo.api)
        layer.effect: OpacityMask {
            maskSource: ContinuousRectangle {
                width: plot.width
                height: plot.height
                radius: 8
                color: "white"
            }
        }

        // Grid: a line per y tick and per labelled category.
        Repeater {
            model: root.ticks.length
            delegate: Rectangle {
                required property int index
                y: Math.min(plot.height - 1, Math.round((root.ticks[index] ?? root.noTick).y))
                width: plot.width
                height: 1
                color: Qt.rgba(1, 1, 1, 0.05)
            }
        }
        Repeater {
            model: root.xLabels.length
            delegate: Rectangle {
                required property int index
                readonly property dataUsageSlotLabel entry: root.xLabels[index] ?? root.noLabel
                visible: entry.shown
                x: Math.round(root.mirrored ? plot.width - entry.x : entry.x)
                width: 1
                height: plot.height
                color: TidewispTheme.fillFaint
            }
        }

        // The bars: kept by position while their number stays, so a change
        // moves them rather than building them again. Moves and new bars
        // ease by the curve of the animation transaction under way (a range
        // pill's choice, which makes every bar anew, fades them in); outside
        // one (an interface choice, a new sample) they show at once.
        Repeater {
            model: root.bars.length
            delegate: Rectangle {
                required property int index
                readonly property dataUsagePlacedBar bar: root.bars[index] ?? root.noBar
                objectName: "bar" + index
                x: root.mirrored ? plot.width - bar.x - bar.width : bar.x
                y: bar.y
                width: bar.width
                height: bar.height
                visible: height > 0
                radius: Math.min(3, width / 2, height / 2)
                antialiasing: true
                color: bar.series === "download" ? root.viewModel.downloadColor : root.viewModel.uploadColor
                Behavior on y {
                    EaseInOut { curve: Animations.transaction; seconds: curve ? curve.duration : 0 }
                }
                Behavior on height {
                    EaseInOut { curve: Animations.transaction; seconds: curve ? curve.duration : 0 }
                }
                EaseInOut on opacity {
                    id: fadeIn
                    running: false
                    from: 0
                    to: 1
                    curve: Animations.transaction
                }
                Component.onCompleted: {
                    if (Animations.transaction)
                        fadeIn.start()
                }
            }
        }

        Shape {
            objectName: "capRule"
            visible: root.viewModel.capRuleVisible
            y: Math.round(root.viewModel.capRuleY)
            width: plot.width
            height: 2
            ShapePath {
                strokeColor: TidewispTheme.opacity(TidewispTheme.danger, 0.8)
                strokeWidth: 1.5
                fillColor: "transparent"
                capStyle: ShapePath.FlatCap
                joinStyle: ShapePath.MiterJoin
                miterLimit: 10
                strokeStyle: ShapePath.DashLine
                // 5 on, 3 off, in units of the stroke's width.
                dashPattern: [5 / 1.5, 3 / 1.5]
                dashOffset: 0
                startX: 0; startY: 0
                PathLine { x: plot.width; y: 0 }
            }
        }
    }

    // The rule's annotation, above it at the leading edge; outside the plot's
    // clip so it is never cut.
    Rectangle {
        id: annotation
        objectName: "capAnnotation"
        visible: root.viewModel.capRuleVisible
        x: root.mirrored ? plot.x + plot.width - width : plot.x
        y: Math.max(0, plot.y + root.viewModel.capRuleY - height - 4)
        width: annotationText.implicitWidth + 12
        height: annotationText.implicitHeight + 4
        radius: height / 2
        color: TidewispTheme.opacity(TidewispTheme.danger, 0.15)
        Text {
            id: annotationText
            objectName: "capAnnotationText"
            anchors.centerIn: parent
            text: root.viewModel.capRuleText
            textFormat: Text.PlainText
            font: Fonts.ui(9, Font.DemiBold)
            color: TidewispTheme.danger
        }
    }
}
