pragma ComponentBehavior: Bound
import QtQuick
import Tidewisp.Engine
import Tidewisp.LargeFiles

// The kind chips in a horizontal scroller without indicators: one chip per
// kind that has files, and always "All Files". A click reports the chip's
// kind through `chosen`; the view model's selected kind marks its chip.
//
// A bar wider than the page first shows its leading edge (the right one in a
// right-to-left layout) and keeps it there while its chips are still being
// laid out; once the user has moved the bar or chosen a chip it stays where it
// is, so a chosen chip never jumps out of view when its title's weight
// changes the bar's width. A vertical mouse wheel scrolls the bar sideways,
// towards its trailing edge when turned down.
Flickable {
    id: root

    property LargeFilesViewModel viewModel
    property LargeFilesTexts texts
    readonly property list<largeFilesCategoryCount> counts: viewModel ? viewModel.categoryCounts : []
    // What a chip reads while the counts shrink under it.
    property largeFilesCategoryCount noCount

    signal chosen(int category)

    // Set by the user's first move or choice; from then on the bar is theirs.
    property bool placed: false
    readonly property bool mirrored: LayoutMirroring.enabled
    readonly property real maxContentX: Math.max(0, contentWidth - width)
    // Points one wheel notch moves the bar: the platform's lines per notch.
    // The 6.4 lint tool knows Qt.styleHints only as a QObject.
    readonly property real notchPoints: Qt.styleHints.wheelScrollLines * 20 // qmllint disable type

    height: chips.implicitHeight + 24
    contentWidth: chips.implicitWidth + 48
    contentHeight: height
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    function showLeadingEdge() {
        contentX = mirrored ? maxContentX : 0
    }
    onContentWidthChanged: if (!placed) showLeadingEdge()
    onWidthChanged: if (!placed) showLeadingEdge()
    onMirroredChanged: showLeadingEdge()
    onMovementStarted: placed = true
    Component.onCompleted: showLeadingEdge()

    // Under the chips, over the whole content: wheels only, so presses, drags
    // and hovers reach the chips and the scroller as before.
    MouseArea {
        width: Math.max(root.contentWidth, root.width)
        height: root.height
        acceptedButtons: Qt.NoButton
        onWheel: (wheel) => {
            const vertical = wheel.pixelDelta.y !== 0 ? wheel.pixelDelta.y : wheel.angleDelta.y / 120 * root.notchPoints
            const horizontal = wheel.pixelDelta.x !== 0 ? wheel.pixelDelta.x : wheel.angleDelta.x
            // A sideways wheel or swipe is the scroller's own business.
            if (Math.abs(horizontal) >= Math.abs(vertical) || root.maxContentX <= 0) {
                wheel.accepted = false
                return
            }
            root.placed = true
            const towardsTrailing = -vertical
            root.contentX = Math.max(0, Math.min(root.maxContentX,
                                                 root.contentX + (root.mirrored ? -towardsTrailing : towardsTrailing)))
        }
    }

    Row {
        id: chips
        // From the leading edge: the right one in a right-to-left layout.
        x: root.mirrored ? Math.max(24, root.width - 24 - width) : 24
        y: 12
        spacing: 6

        Repeater {
            model: root.counts.length
            delegate: LargeFilesCategoryChip {
                id: chip
                required property int index
                readonly property largeFilesCategoryCount entry: root.counts[index] ?? root.noCount
                objectName: "chip_" + entry.title
                visible: entry.count > 0 || entry.category === FileCategory.All
                category: entry.category
                title: entry.title
                icon: entry.icon
                colorKey: entry.colorKey
                countText: entry.countText
                totalSizeText: entry.totalSizeText
                middleDot: root.texts ? root.texts.middleDot : ""
                isSelected: root.viewModel !== null && root.viewModel.selectedCategory === entry.category
                action: () => {
                    root.placed = true
                    root.chosen(chip.entry.category)
                }
            }
        }
    }
}
