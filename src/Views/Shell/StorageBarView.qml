import QtQuick
import QtQuick.Layouts
import Tidewisp.Engine
import Tidewisp.Kit

// The sidebar's storage card: used and total space of the root volume as
// AppState reports them, the share used, and a bar that turns from the accent
// to warning colours above 85 %.
Item {
    id: card

    readonly property alias model: figures
    // The bar's fill, 0 to 1; eases to each new share.
    readonly property real fraction: Math.max(0, Math.min(1, figures.percent))
    // Follows `fraction`, easing over TidewispTheme.animationNormal. The used
    // space changes by a few bytes at nearly every refresh: a change that
    // moves the fill's end by less than half a pixel draws nothing, so it is
    // taken at once rather than animated frame by frame.
    property real shownFraction: 0
    Component.onCompleted: shownFraction = fraction
    onFractionChanged: {
        if (Math.abs(fraction - shownFraction) * bar.width < 0.5) {
            fillMove.stop()
            shownFraction = fraction
            return
        }
        fillMove.to = fraction
        fillMove.restart()
    }
    EaseInOut {
        id: fillMove
        target: card
        property: "shownFraction"
        curve: TidewispTheme.animationNormal
    }

    implicitHeight: content.implicitHeight + 28

    StorageBarViewModel {
        id: figures
        used: AppState.totalStorageUsed
        capacity: AppState.totalStorageCapacity
    }

    GlassBackground {
        surface: GlassSurface.card
        isActive: false
    }

    ColumnLayout {
        id: content
        anchors { fill: parent; margins: 14 }
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            SymbolImage {
                name: "internaldrive"
                size: 11
                color: TidewispTheme.accent
            }
            Text {
                objectName: "storageUsageText"
                text: figures.usageText
                font: Fonts.rounded(11, Font.Medium)
                color: TidewispTheme.textSecondary
            }
            Item { Layout.fillWidth: true }
            Text {
                objectName: "storagePercentText"
                text: figures.percentText
                font: Fonts.rounded(10, Font.Bold)
                color: figures.isCritical ? TidewispTheme.danger : TidewispTheme.textSecondary
            }
        }

        Item {
            id: bar
            Layout.fillWidth: true
            implicitHeight: 5

            ContinuousRectangle {
                anchors.fill: parent
                radius: 3
                color: TidewispTheme.fillMedium
            }
            ContinuousRectangle {
                objectName: "storageFill"
                anchors { top: parent.top; bottom: parent.bottom; left: parent.left }
                width: bar.width * card.shownFraction
                radius: 3
                // Leading to trailing: the painter swaps the ends right to left.
                mirrored: LayoutMirroring.enabled
                gradient: ({
                    start: Qt.point(0, 0.5), end: Qt.point(1, 0.5),
                    stops: figures.isCritical
                           ? [ { position: 0, color: TidewispTheme.warning }, { position: 1, color: TidewispTheme.danger } ]
                           : [ { position: 0, color: TidewispTheme.accent }, { position: 1, color: TidewispTheme.accentLight } ]
                })
            }
        }
    }
}
