pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Shapes
import Qt5Compat.GraphicalEffects as Effects
import Tidewisp.Kit
import Tidewisp.LargeFiles

// Before the first scan: the emblem, which springs in once the page has
// appeared, over the invitation to scan.
Item {
    id: root
    objectName: "largeFilesIdleView"

    property LargeFilesTexts texts
    // Set by the page shortly after it appears; never set back.
    property bool appearAnimation: false

    Column {
        anchors.centerIn: parent
        spacing: 28

        Item {
            id: emblem
            objectName: "idleEmblem"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 260
            height: 260
            scale: root.appearAnimation ? 1 : 0.5
            opacity: root.appearAnimation ? 1 : 0
            Behavior on scale { Spring { response: 0.6; dampingFraction: 0.7 } }
            Behavior on opacity { Spring { response: 0.6; dampingFraction: 0.7 } }

            // Each outline's line lies on its circle (a border is drawn
            // inside the rectangle, hence the added line width).
            Rectangle {
                anchors.centerIn: parent
                width: 201.5
                height: 201.5
                radius: 100.75
                color: "transparent"
                border.width: 1.5
                border.color: TidewispTheme.opacity(TidewispTheme.accent, 0.06)
            }
            Rectangle {
                anchors.centerIn: parent
                width: 261
                height: 261
                radius: 130.5
                color: "transparent"
                border.width: 1
                border.color: TidewispTheme.opacity(TidewispTheme.accent, 0.03)
            }
            // The glow: accent at 0.12 fading to clear from 20 to 80 points.
            Shape {
                anchors.centerIn: parent
                width: 140
                height: 140
                ShapePath {
                    strokeColor: "transparent"
                    fillGradient: RadialGradient {
                        centerX: 70; centerY: 70; centerRadius: 80
                        focalX: 70; focalY: 70; focalRadius: 20
                        GradientStop { position: 0; color: TidewispTheme.opacity(TidewispTheme.accent, 0.12) }
                        GradientStop { position: 1; color: "transparent" }
                    }
                    PathAngleArc { centerX: 70; centerY: 70; radiusX: 70; radiusY: 70; startAngle: 0; sweepAngle: 360 }
                }
            }
            // The symbol, light accent at the top to accent at the bottom
            // (plain accent where effects are unavailable).
            SymbolImage {
                id: symbol
                objectName: "idleSymbol"
                anchors.centerIn: parent
                name: "doc.badge.gearshape.fill"
                size: 44
                weight: Font.Light
                color: TidewispTheme.accent
                layer.enabled: GlassTheme.effectsSupported(GraphicsInfo.api)
                layer.effect: Effects.LinearGradient {
                    start: Qt.point(0, 0)
                    end: Qt.point(0, symbol.height)
                    gradient: Gradient {
                        GradientStop { position: 0; color: TidewispTheme.accentLight }
                        GradientStop { position: 1; color: TidewispTheme.accent }
                    }
                }
            }
        }

        Column {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 8
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: root.texts ? root.texts.idleTitle : ""
                font: Fonts.rounded(20, Font.Bold)
                color: TidewispTheme.textPrimary
                textFormat: Text.PlainText
            }
            Text {
                objectName: "idleMessage"
                anchors.horizontalCenter: parent.horizontalCenter
                text: root.texts ? root.texts.idleMessage : ""
                font: Fonts.ui(14)
                color: TidewispTheme.textSecondary
                horizontalAlignment: Text.AlignHCenter
                lineHeightMode: Text.FixedHeight
                lineHeight: Math.ceil(font.pixelSize * 1.2) + 3
                textFormat: Text.PlainText
            }
        }
    }
}
