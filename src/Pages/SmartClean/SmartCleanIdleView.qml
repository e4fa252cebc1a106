pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Shapes
import Tidewisp.Kit
import Tidewisp.SmartClean

// The Smart Clean page before a scan: the emblem (turning glint rings around
// a hexagon badge with the application icon) and the invitation to scan, in
// the application's language. Holds no state: the page drives every value.
Item {
    id: root
    objectName: "smartCleanIdleView"

    // False until the page's appearance step; the texts then fade in and rise.
    property bool appearAnimation: true
    // Scale of the badge (0.01 until the appearance step springs it to 1).
    property real iconScale: 1
    // Degrees of the glint ring (0 to 360 every 20 s) and of the inner ring
    // (0 to -360 every 15 s).
    property real ringRotation: 0
    property real ring2Rotation: 0

    // The page's words, in the application's language.
    property SmartCleanTexts texts
    readonly property string titleText: texts ? texts.idleTitle : ""
    readonly property string subtitleText: texts ? texts.idleSubtitle : ""

    Column {
        id: content
        anchors.centerIn: parent
        width: parent.width

        Item {
            id: emblem
            objectName: "idleEmblem"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 280
            height: 280 + 32 // 32 points of padding below

            Item {
                id: rings
                width: 280
                height: 280

                // Glint ring: a faint teal glint going round clockwise.
                AngularGradientArc {
                    anchors.centerIn: parent
                    diameter: 240
                    lineWidth: 1.5
                    startColor: TidewispTheme.opacity(SystemColors.teal, 0)
                    middleColor: TidewispTheme.opacity(SystemColors.teal, 0.15)
                    endColor: TidewispTheme.opacity(SystemColors.teal, 0)
                    rotation: root.ringRotation
                }

                // Inner ring, turning the other way.
                AngularGradientArc {
                    anchors.centerIn: parent
                    diameter: 190
                    lineWidth: 1
                    startColor: "transparent"
                    middleColor: TidewispTheme.opacity(TidewispTheme.accentLight, 0.1)
                    endColor: "transparent"
                    rotation: root.ring2Rotation
                }

                // Dashed ring (4 drawn, 8 gap, in units of the 0.5-point line).
                Shape {
                    anchors.centerIn: parent
                    width: 281
                    height: 281
                    ShapePath {
                        strokeColor: TidewispTheme.opacity(TidewispTheme.accent, 0.08)
                        strokeWidth: 0.5
                        strokeStyle: ShapePath.DashLine
                        dashPattern: [8, 16]
                        capStyle: ShapePath.FlatCap
                        fillColor: "transparent"
                        PathAngleArc {
                            centerX: 140.5
                            centerY: 140.5
                            radiusX: 140
                            radiusY: 140
                            startAngle: 0
                            sweepAngle: 360
                        }
                    }
                }

                // Marker dots on the glint ring's path: right, bottom, left, top.
                Repeater {
                    model: 4
                    delegate: Rectangle {
                        required property int index
                        width: 4
                        height: 4
                        radius: 2
                        color: TidewispTheme.opacity(TidewispTheme.accent, 0.3)
                        x: rings.width / 2 + 120 * Math.cos(index * Math.PI / 2) - 2
                        y: rings.height / 2 + 120 * Math.sin(index * Math.PI / 2) - 2
                    }
                }

                // Glow behind the badge.
                Shape {
                    anchors.centerIn: parent
                    width: 160
                    height: 160
                    ShapePath {
                        strokeColor: "transparent"
                        fillGradient: RadialGradient {
                            centerX: 80
                            centerY: 80
                            centerRadius: 80
                            focalX: 80
                            focalY: 80
                            focalRadius: 10
                            GradientStop { position: 0; color: TidewispTheme.opacity(TidewispTheme.accent, 0.15) }
                            GradientStop { position: 1; color: "transparent" }
                        }
                        PathAngleArc {
                            centerX: 80
                            centerY: 80
                            radiusX: 80
                            radiusY: 80
                            startAngle: 0
                            sweepAngle: 360
                        }
                    }
                }

                // Badge: hexagon and application icon.
                Item {
                    objectName: "idleBadge"
                    anchors.centerIn: parent
                    width: 100
                    height: 100
                    scale: root.iconScale

                    HexagonShape {
                        anchors.fill: parent
                        strokeWidth: 1
                        strokeColor: TidewispTheme.opacity(TidewispTheme.accent, 0.15)
                        fillGradient: LinearGradient {
                            x1: 0
                            y1: 0
                            x2: 0
                            y2: 100
                            GradientStop { position: 0; color: TidewispTheme.opacity(TidewispTheme.accent, 0.12) }
                            GradientStop { position: 1; color: TidewispTheme.opacity(TidewispTheme.accent, 0.03) }
                        }
                    }
                    AppIconView {
                        anchors.centerIn: parent
                        size: 65
                    }
                }
            }
        }

        Column {
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width
            spacing: 8

            Text {
                id: title
                objectName: "idleTitle"
                anchors.horizontalCenter: parent.horizontalCenter
                text: root.titleText
                font: Fonts.rounded(22, Font.Bold)
                color: TidewispTheme.textPrimary
                textFormat: Text.PlainText
                opacity: root.appearAnimation ? 1 : 0
                // Rises 10 points into place with the page's appearance spring.
                transform: Translate {
                    y: root.appearAnimation ? 0 : 10
                    Behavior on y { Spring { response: 0.8; dampingFraction: 0.6 } }
                }
                Behavior on opacity { Spring { response: 0.8; dampingFraction: 0.6 } }
            }

            Text {
                id: subtitle
                objectName: "idleSubtitle"
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(implicitWidth, Math.max(0, parent.width - 160))
                text: root.subtitleText
                font: Fonts.ui(14)
                color: TidewispTheme.textSecondary
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                textFormat: Text.PlainText
                lineHeightMode: Text.FixedHeight
                lineHeight: subtitleMetrics.lineSpacing + 3
                opacity: root.appearAnimation ? 1 : 0
                // Follows the title: an ease-out of 0.5 s after 0.3 s.
                transform: Translate {
                    y: root.appearAnimation ? 0 : 10
                    Behavior on y { DelayedEaseOut {} }
                }
                Behavior on opacity { DelayedEaseOut {} }

                FontMetrics {
                    id: subtitleMetrics
                    font: subtitle.font
                }
            }
        }
    }

    component DelayedEaseOut: SequentialAnimation {
        PauseAnimation { duration: 300 }
        NumberAnimation {
            duration: 500
            easing.type: Easing.BezierSpline
            easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
        }
    }
}
