import QtQuick
import QtQuick.Shapes
import Tidewisp.Kit
import Tidewisp.RamBooster

// The pressure history: "Pressure" and the interval picker, then the area
// and line of the used fractions, drawn from the points the view model
// works out for the chart's box.
Item {
    id: root

    property RamBoosterViewModel viewModel: null
    property RamBoosterTexts texts: null

    Row {
        id: labelRow
        width: parent.width
        spacing: 8

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.texts ? root.texts.pressure : ""
            font: Fonts.ui(9, Font.Medium)
            color: TidewispTheme.textMuted
        }
        RamBoosterIntervalPicker {
            objectName: "ramIntervalPicker"
            anchors.verticalCenter: parent.verticalCenter
            width: 120
            labels: root.texts ? [root.texts.fiveSeconds, root.texts.tenSeconds, root.texts.thirtySeconds] : []
            selected: root.viewModel ? root.viewModel.intervalSegment : 0
            onPicked: segment => {
                if (root.viewModel)
                    root.viewModel.chooseIntervalSegment(segment)
            }
        }
    }

    Item {
        id: plot
        anchors { top: labelRow.bottom; topMargin: 4; left: parent.left; right: parent.right; bottom: parent.bottom }

        Binding {
            target: root.viewModel
            property: "chartSize"
            value: Qt.size(plot.width, plot.height)
            when: root.viewModel !== null
        }

        Shape {
            anchors.fill: parent
            layer.enabled: true
            layer.samples: 4

            ShapePath {
                strokeColor: "transparent"
                fillGradient: LinearGradient {
                    x1: 0; y1: 0
                    x2: 0; y2: plot.height
                    GradientStop { position: 0; color: Qt.rgba(TidewispTheme.accent.r, TidewispTheme.accent.g, TidewispTheme.accent.b, 0.15) }
                    GradientStop { position: 1; color: Qt.rgba(TidewispTheme.accent.r, TidewispTheme.accent.g, TidewispTheme.accent.b, 0.02) }
                }
                PathPolyline { path: root.viewModel ? root.viewModel.chartArea : [] }
            }
            ShapePath {
                strokeColor: TidewispTheme.accent
                strokeWidth: 1.5
                fillColor: "transparent"
                capStyle: ShapePath.RoundCap
                joinStyle: ShapePath.RoundJoin
                miterLimit: 10
                PathPolyline { path: root.viewModel ? root.viewModel.chartLine : [] }
            }
        }
    }
}
