import QtQuick
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Tidewisp.Kit
import Tidewisp.DiskAnalyzer

// One volume as a button: its usage ring with the volume's symbol, the name
// (with "Startup" on the startup volume), "X used of Y", a usage bar, the
// percentage used and the free space. Above 85 % used the ring, the bar and
// the percentage turn to warning colours. The shadow deepens while the pointer
// is over the card. `volume` is one of the view model's volume cards.
Item {
    id: root

    property diskAnalyzerVolumeInfo volume
    property bool isActive: false
    property string startupText
    property string ofText
    signal clicked()

    readonly property bool isHovered: hover.hovered
    readonly property real fraction: volume.fraction ?? 0
    readonly property bool nearlyFull: volume.nearlyFull ?? false
    readonly property var usageGradient: nearlyFull ? TidewispTheme.diagonal(TidewispTheme.warning, TidewispTheme.danger)
                                                    : TidewispTheme.diagonal(TidewispTheme.accent, TidewispTheme.accentLight)
    readonly property bool effectsSupported: GlassTheme.effectsSupported(GraphicsInfo.api)
    readonly property bool mirrored: LayoutMirroring.enabled

    implicitHeight: row.implicitHeight + 32
    implicitWidth: row.implicitWidth + 32

    Accessible.role: Accessible.Button
    Accessible.name: volume.name ?? ""
    Accessible.onPressAction: root.clicked()

    // The shadow: black under the card, stronger and lower while hovered.
    Loader {
        anchors.fill: parent
        anchors.topMargin: root.isHovered ? 3 : 1
        anchors.bottomMargin: -anchors.topMargin
        active: root.effectsSupported
        sourceComponent: RectangularGlow {
            glowRadius: root.isHovered ? 8 : 3
            spread: 0
            cornerRadius: GlassSurface.radius(GlassSurface.card) + glowRadius
            color: Qt.rgba(0, 0, 0, root.isHovered ? 0.25 : 0.1)
        }
    }

    GlassBackground {
        surface: GlassSurface.card
        isActive: root.isActive
    }

    RowLayout {
        id: row
        anchors { fill: parent; margins: 16 }
        spacing: 16

        // The usage ring, 52 points, with the volume's symbol.
        Item {
            Layout.preferredWidth: 52
            Layout.preferredHeight: 52
            Layout.alignment: Qt.AlignVCenter
            GradientArc {
                objectName: "usageRing"
                anchors.centerIn: parent
                width: 56
                height: 56
                lineWidth: 4
                progress: root.fraction
                gradient: root.usageGradient
                trackColor: TidewispTheme.fillSubtle
                mirrored: LayoutMirroring.enabled
            }
            SymbolImage {
                anchors.centerIn: parent
                name: root.volume.icon ?? ""
                size: 20
                color: TidewispTheme.accent
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 4

            RowLayout {
                spacing: 6
                Text {
                    objectName: "volumeName"
                    text: root.volume.name ?? ""
                    font: Fonts.ui(14, Font.DemiBold)
                    color: TidewispTheme.textPrimary
                    textFormat: Text.PlainText
                }
                Rectangle {
                    objectName: "startupBadge"
                    visible: root.volume.isStartupDisk ?? false
                    implicitWidth: badgeText.implicitWidth + 12
                    implicitHeight: badgeText.implicitHeight + 4
                    radius: height / 2
                    color: TidewispTheme.opacity(TidewispTheme.accent, 0.15)
                    Text {
                        id: badgeText
                        anchors.centerIn: parent
                        text: root.startupText
                        font: Fonts.ui(9, Font.Bold)
                        color: TidewispTheme.accent
                        textFormat: Text.PlainText
                    }
                }
            }
            RowLayout {
                // One English phrase ("X used of Y"): it reads left to right
                // in either layout.
                LayoutMirroring.enabled: false
                spacing: 4
                Repeater {
                    model: [root.volume.usedText ?? "", root.ofText, root.volume.totalText ?? ""]
                    Text {
                        required property string modelData
                        text: modelData
                        font: Fonts.ui(12)
                        color: TidewispTheme.textSecondary
                        textFormat: Text.PlainText
                    }
                }
            }
            // The usage bar.
            Item {
                objectName: "usageBar"
                Layout.fillWidth: true
                Layout.preferredHeight: 4
                Rectangle {
                    anchors.fill: parent
                    radius: 2
                    color: TidewispTheme.fillSubtle
                }
                Rectangle {
                    id: barFill
                    objectName: "usageBarFill"
                    anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
                    width: parent.width * Math.max(0, Math.min(1, root.fraction))
                    radius: 2
                    // From the leading edge (the right one in right-to-left layouts).
                    readonly property color leadingColor: root.nearlyFull ? TidewispTheme.warning : TidewispTheme.accent
                    readonly property color trailingColor: root.nearlyFull ? TidewispTheme.danger : TidewispTheme.accentLight
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: root.mirrored ? barFill.trailingColor : barFill.leadingColor }
                        GradientStop { position: 1; color: root.mirrored ? barFill.leadingColor : barFill.trailingColor }
                    }
                }
            }
        }

        ColumnLayout {
            Layout.alignment: Qt.AlignVCenter
            spacing: 4
            Text {
                objectName: "volumePercent"
                Layout.alignment: Qt.AlignRight
                text: root.volume.percentText ?? ""
                font: Fonts.rounded(18, Font.Bold)
                color: root.nearlyFull ? TidewispTheme.danger : TidewispTheme.textPrimary
                textFormat: Text.PlainText
            }
            Text {
                Layout.alignment: Qt.AlignRight
                text: root.volume.freeText ?? ""
                font: Fonts.ui(11)
                color: TidewispTheme.textSecondary
                textFormat: Text.PlainText
            }
        }

        SymbolImage {
            objectName: "volumeChevron"
            Layout.alignment: Qt.AlignVCenter
            name: "chevron.right"
            size: 12
            weight: Font.DemiBold
            color: TidewispTheme.textMuted
            // Points the way the card reads.
            transform: Scale { origin.x: 6; xScale: root.mirrored ? -1 : 1 }
        }
    }

    HoverHandler {
        id: hover
    }
    TapHandler {
        onTapped: root.clicked()
    }
}
