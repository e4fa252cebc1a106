import QtQuick
import QtQuick.Layouts
import Tidewisp.Kit
import Tidewisp.Engine

// Every piece of the UI kit in its states, on the window backdrop. Used by
// the kit's QML tests and for screenshots:
//   tidewisp-screenshot --qml tests/qml/kit/Gallery.qml [--set mirrored=true] [--set language=ar]
Item {
    id: gallery

    property bool mirrored: false
    property string language: "en"
    // Switches the list's staggered entrance and the rolling figures.
    property bool listVisible: true
    property int figureStep: 0
    // Steps the figures every second (to watch, or to catch a roll mid-way).
    property bool autoplay: false

    readonly property Item glassBackdrop: backdrop

    width: 1360
    height: 880

    LayoutMirroring.enabled: mirrored
    LayoutMirroring.childrenInherit: true

    Binding { target: Fonts; property: "language"; value: gallery.language }

    Timer {
        interval: 1000
        repeat: true
        running: gallery.autoplay
        onTriggered: gallery.figureStep++
    }

    GlassBackdrop {
        id: backdrop
        anchors.fill: parent
    }

    component Panel: Item {
        id: panel
        property string title
        default property alias body: bodyColumn.data
        Layout.fillWidth: true
        Layout.fillHeight: true
        implicitWidth: bodyColumn.implicitWidth + 32
        implicitHeight: bodyColumn.implicitHeight + 48

        GlassBackground { surface: GlassSurface.modal }
        Text {
            id: heading
            anchors { top: parent.top; left: parent.left; right: parent.right; margins: 14 }
            text: panel.title
            font: Fonts.ui(11, Font.DemiBold)
            color: TidewispTheme.textMuted
            horizontalAlignment: Text.AlignLeft
        }
        ColumnLayout {
            id: bodyColumn
            anchors { top: heading.bottom; left: parent.left; right: parent.right; margins: 16; topMargin: 10 }
            spacing: 10
        }
    }

    component Caption: Text {
        font: Fonts.ui(10)
        color: TidewispTheme.textSecondary
        horizontalAlignment: Text.AlignHCenter
    }

    component Swatch: ColumnLayout {
        property color fill: "transparent"
        property var gradient: undefined
        property string label
        spacing: 4
        ContinuousRectangle {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 40
            implicitHeight: 28
            radius: 8
            color: parent.fill
            gradient: parent.gradient
            mirrored: LayoutMirroring.enabled
            strokeWidth: 1
            strokeColor: Qt.rgba(1, 1, 1, 0.12)
        }
        Caption { Layout.alignment: Qt.AlignHCenter; text: parent.label }
    }

    GridLayout {
        anchors.fill: parent
        anchors.margins: 18
        columns: 4
        rowSpacing: 14
        columnSpacing: 14

        Panel {
            title: "THEME"
            Layout.columnSpan: 2
            RowLayout {
                spacing: 10
                Swatch { fill: TidewispTheme.accent; label: "accent" }
                Swatch { fill: TidewispTheme.accentLight; label: "accentLight" }
                Swatch { fill: TidewispTheme.success; label: "success" }
                Swatch { fill: TidewispTheme.warning; label: "warning" }
                Swatch { fill: TidewispTheme.danger; label: "danger" }
                Swatch { fill: TidewispTheme.textPrimary; label: "primary" }
                Swatch { fill: TidewispTheme.textSecondary; label: "secondary" }
                Swatch { fill: TidewispTheme.textMuted; label: "muted" }
                Swatch { fill: TidewispTheme.windowBackground; label: "window" }
            }
            RowLayout {
                spacing: 10
                Swatch { gradient: TidewispTheme.accentGradient; label: "accentGradient" }
                Swatch { gradient: TidewispTheme.healthGoodGradient; label: "healthGood" }
                Swatch { gradient: TidewispTheme.healthBadGradient; label: "healthBad" }
                Repeater {
                    model: ["orange", "red", "green", "blue", "yellow", "teal", "purple", "pink", "indigo", "brown", "gray", "cyan", "mint"]
                    delegate: ContinuousRectangle {
                        required property string modelData
                        implicitWidth: 18
                        implicitHeight: 28
                        radius: 5
                        color: SystemColors[modelData]
                    }
                }
            }
        }

        Panel {
            title: "FONTS"
            Layout.columnSpan: 2
            Text { text: "Inter 14 — Smart Clean scans your system"; font: Fonts.ui(14); color: TidewispTheme.textPrimary }
            Text { text: "Inter 14 semibold · 11 secondary"; font: Fonts.ui(14, Font.DemiBold); color: TidewispTheme.textPrimary }
            RowLayout {
                spacing: 18
                Text { text: "87"; font: Fonts.rounded(34, Font.Bold); color: TidewispTheme.textPrimary }
                Text { text: "12:34.56 MB/s"; font: Fonts.mono(16); color: TidewispTheme.textSecondary }
                Text { text: "تنظيف ذكي — جاهز للتنظيف"; font: Fonts.ui(15); color: TidewispTheme.textPrimary }
            }
        }

        Panel {
            title: "GLASS SURFACES  (isActive false / true)"
            Layout.columnSpan: 2
            GridLayout {
                columns: 5
                rowSpacing: 8
                columnSpacing: 8
                Repeater {
                    model: 10
                    delegate: Item {
                        required property int index
                        readonly property int surface: index % 5
                        readonly property bool active: index >= 5
                        implicitWidth: 112
                        implicitHeight: 46
                        GlassBackground { surface: parent.surface; isActive: parent.active }
                        Text {
                            anchors.centerIn: parent
                            text: GlassSurface.name(parent.surface) + (parent.active ? " ●" : "")
                            font: Fonts.ui(12, Font.Medium)
                            color: TidewispTheme.textPrimary
                        }
                    }
                }
            }
        }

        Panel {
            title: "GLASS BUTTONS  (released / pressed)"
            Layout.columnSpan: 2
            GridLayout {
                columns: 4
                rowSpacing: 10
                columnSpacing: 10
                GlassButtonStyle { text: "Rescan"; iconName: "arrow.clockwise" }
                GlassButtonStyle { text: "Pressed"; down: true }
                GlassButtonStyle { text: "Orange"; tint: SystemColors.orange }
                GlassButtonStyle { text: "Pressed"; tint: SystemColors.orange; down: true }
                GlassButtonStyle { text: "Outlined"; isOutlined: true }
                GlassButtonStyle { text: "Pressed"; isOutlined: true; down: true }
                GlassButtonStyle { text: "Outlined"; tint: SystemColors.green; isOutlined: true }
                GlassButtonStyle { text: "Active"; isActive: true }
            }
        }

        Panel {
            title: "ACTION BUTTONS"
            Layout.columnSpan: 2
            GridLayout {
                columns: 3
                rowSpacing: 14
                columnSpacing: 12
                ActionButton { title: "Scan Now"; icon: "magnifyingglass"; color: TidewispTheme.accent }
                ActionButton { title: "Outlined"; icon: "xmark"; color: TidewispTheme.accent; isOutlined: true }
                ActionButton { title: "Clean"; icon: "trash.fill"; color: TidewispTheme.accent; isDestructive: true }
                ActionButton { title: "Both"; icon: "xmark"; color: SystemColors.orange; isOutlined: true; isDestructive: true }
                ActionButton { title: "Disabled"; icon: "trash.fill"; color: TidewispTheme.accent; isDestructive: true; isDisabled: true }
                ActionButton { title: "Disabled"; icon: "sparkles"; color: TidewispTheme.success; isDisabled: true }
            }
        }

        Panel {
            title: "SECTION HEADERS · SCANNING"
            Layout.columnSpan: 2
            SectionHeader { icon: "checkmark.shield.fill"; title: "Safe to Delete"; subtitle: "These files can be removed safely"; color: SystemColors.green }
            SectionHeader { icon: "exclamationmark.triangle.fill"; title: "Use Caution"; subtitle: "Review before deleting"; color: SystemColors.orange }
            RowLayout {
                spacing: 10
                Text { text: "Scanning"; font: Fonts.ui(13, Font.Medium); color: TidewispTheme.textSecondary }
                ScanDotsAnimation {}
            }
        }

        Panel {
            title: "PROGRESS RINGS"
            Layout.columnSpan: 2
            RowLayout {
                spacing: 26
                Repeater {
                    model: [
                        { p: 0.75, g: TidewispTheme.healthGoodGradient, l: "0.75 good" },
                        { p: 0.45, g: TidewispTheme.healthBadGradient, l: "0.45 bad" },
                        { p: 1.0, g: TidewispTheme.accentGradient, l: "1.0 accent" },
                        { p: 0.0, g: TidewispTheme.accentGradient, l: "0" }
                    ]
                    delegate: ColumnLayout {
                        required property var modelData
                        spacing: 6
                        Item {
                            Layout.alignment: Qt.AlignHCenter
                            implicitWidth: 84
                            implicitHeight: 84
                            AnimatedProgressRing {
                                anchors.centerIn: parent
                                size: 72
                                lineWidth: 9
                                progress: modelData.p
                                gradient: modelData.g
                            }
                            NumericText {
                                anchors.centerIn: parent
                                text: Math.round(modelData.p * 100) + "%"
                                font: Fonts.rounded(16, Font.Bold)
                            }
                        }
                        Caption { Layout.alignment: Qt.AlignHCenter; text: modelData.l }
                    }
                }
            }
        }

        Panel {
            title: "CARD STYLE · PULSE"
            Layout.columnSpan: 2
            RowLayout {
                spacing: 16
                CardStyle {
                    ColumnLayout {
                        spacing: 2
                        Text { text: "Resting card"; font: Fonts.ui(13, Font.DemiBold); color: TidewispTheme.textPrimary }
                        Text { text: "shadow 0.05, r 6, y 2"; font: Fonts.ui(11); color: TidewispTheme.textSecondary }
                    }
                }
                CardStyle {
                    isHovered: true
                    ColumnLayout {
                        spacing: 2
                        Text { text: "Hovered card"; font: Fonts.ui(13, Font.DemiBold); color: TidewispTheme.textPrimary }
                        Text { text: "shadow 0.15, r 12, y 4, 1.01×"; font: Fonts.ui(11); color: TidewispTheme.textSecondary }
                    }
                }
                PulseEffect {
                    Layout.leftMargin: 10
                    SymbolImage { name: "sparkles"; size: 30; color: TidewispTheme.accentLight }
                }
            }
        }

        Panel {
            title: "BLUR OF WHAT LIES BEHIND  (tint fallback without effects)"
            Layout.columnSpan: 2
            Item {
                implicitWidth: 500
                implicitHeight: 112

                Item {
                    id: sharpScene
                    anchors.fill: parent
                    Repeater {
                        model: [SystemColors.orange, SystemColors.pink, SystemColors.purple, SystemColors.blue,
                                SystemColors.teal, SystemColors.green, SystemColors.yellow]
                        delegate: Rectangle {
                            required property int index
                            required property color modelData
                            x: 8 + index * 72
                            y: index % 2 ? 44 : 6
                            width: 58
                            height: 58
                            radius: 29
                            color: modelData
                        }
                    }
                    Text {
                        anchors.centerIn: parent
                        text: "TIDEWISP"
                        font: Fonts.rounded(40, Font.Bold)
                        color: "white"
                    }
                }
                Item {
                    x: 36; y: 22; width: 190; height: 68
                    GlassBackground { surface: GlassSurface.card; blurSource: sharpScene }
                    Text { anchors.centerIn: parent; text: "card"; font: Fonts.ui(13, Font.DemiBold); color: TidewispTheme.textPrimary }
                }
                Item {
                    x: 262; y: 22; width: 190; height: 68
                    GlassBackground { surface: GlassSurface.active; isActive: true; blurSource: sharpScene }
                    Text { anchors.centerIn: parent; text: "active, isActive"; font: Fonts.ui(13, Font.DemiBold); color: TidewispTheme.textPrimary }
                }
            }
        }

        Panel {
            title: "STAGGERED ENTRANCE · ROLLING FIGURES"
            Layout.columnSpan: 2
            RowLayout {
                spacing: 24
                ColumnLayout {
                    spacing: 4
                    Repeater {
                        model: 5
                        delegate: StaggeredAnimation {
                            required index
                            isVisible: gallery.listVisible
                            implicitWidth: 230
                            Item {
                                implicitHeight: 24
                                ContinuousRectangle {
                                    anchors.fill: parent
                                    radius: 7
                                    color: Qt.rgba(1, 1, 1, 0.06)
                                }
                                Text {
                                    anchors { verticalCenter: parent.verticalCenter; left: parent.left; leftMargin: 10 }
                                    text: "Row " + index + "  ·  waits " + (index * 0.06).toFixed(2) + " s"
                                    font: Fonts.ui(11)
                                    color: TidewispTheme.textPrimary
                                }
                            }
                        }
                    }
                }
                ColumnLayout {
                    spacing: 6
                    NumericText {
                        text: ["42%", "57%", "9%", "100%"][gallery.figureStep % 4]
                        font: Fonts.rounded(30, Font.Bold)
                    }
                    NumericText {
                        text: ["1.2 GB", "12.5 GB", "980 MB", "3.4 GB"][gallery.figureStep % 4]
                        font: Fonts.ui(16, Font.DemiBold)
                        color: TidewispTheme.success
                    }
                }
            }
        }
    }
}
