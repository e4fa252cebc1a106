import QtQuick
import QtQuick.Layouts
import Tidewisp.Kit

// One quick action: a gradient tile with its symbol, a title and a subtitle
// of at most two lines, on the card glass. Under the pointer the card grows
// to 1.02 and its tile's accent shadow widens from 4 to 8, both on the glass
// spring. It enters with the staggered entrance at position index + 4, once
// `isVisible` turns true. A click emits `action`.
Item {
    id: root

    property string icon
    property string title
    property string subtitle
    // A TidewispTheme gradient value ({ start, end, stops }).
    property var gradient: TidewispTheme.accentGradient
    // Position in the row, from 0.
    property int index: 0
    property bool isVisible: false
    // Once per click.
    signal action()
    // Pointer over the card; false when the card is made.
    property bool isHovered: false

    // The entrance's position and delay (seconds), for tests.
    readonly property int staggerIndex: entrance.index
    readonly property real staggerDelay: entrance.delay
    readonly property alias entrance: entrance
    // 0 resting .. 1 hovered, on the glass spring.
    property real hoverAmount: isHovered ? 1 : 0
    Behavior on hoverAmount { Spring { curve: GlassTheme.spring } }
    readonly property real shadowRadius: 4 + 4 * hoverAmount
    readonly property bool effectsSupported: GlassTheme.effectsSupported(GraphicsInfo.api)

    implicitWidth: entrance.implicitWidth
    implicitHeight: entrance.implicitHeight

    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.description: subtitle
    Accessible.onPressAction: root.action()

    StaggeredAnimation {
        id: entrance
        anchors.fill: parent
        index: root.index + 4
        isVisible: root.isVisible

        Item {
            id: body
            objectName: "quickActionBody"
            implicitWidth: column.implicitWidth + 28
            implicitHeight: column.implicitHeight + 28
            scale: 1 + 0.02 * root.hoverAmount

            CardSurface {}

            ColumnLayout {
                id: column
                anchors { fill: parent; margins: 14 }
                spacing: 10

                Item {
                    objectName: "quickActionTile"
                    implicitWidth: 36
                    implicitHeight: 36

                    // The accent shadow under the tile, whatever its colours.
                    ShadowLayer {
                        anchors.fill: parent
                        anchors.topMargin: 2
                        anchors.bottomMargin: -2
                        active: root.effectsSupported
                        glowRadius: root.shadowRadius
                        outlineRadius: 10
                        color: TidewispTheme.opacity(TidewispTheme.accent, 0.3)
                    }
                    ContinuousRectangle {
                        anchors.fill: parent
                        radius: 10
                        gradient: root.gradient
                        mirrored: root.LayoutMirroring.enabled
                    }
                    SymbolImage {
                        anchors.centerIn: parent
                        name: root.icon
                        size: 14
                        weight: Font.Bold
                        color: "white"
                    }
                }
                Text {
                    objectName: "quickActionTitle"
                    Layout.fillWidth: true
                    text: root.title
                    font: Fonts.ui(12, Font.DemiBold)
                    color: TidewispTheme.textPrimary
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                }
                Text {
                    objectName: "quickActionSubtitle"
                    Layout.fillWidth: true
                    text: root.subtitle
                    font: Fonts.ui(10)
                    color: TidewispTheme.textSecondary
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
            }

            MouseArea {
                objectName: "quickActionArea"
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onContainsMouseChanged: root.isHovered = containsMouse
                onClicked: root.action()
            }
        }
    }
}
