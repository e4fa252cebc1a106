import QtQuick
import QtQuick.Window
import Tidewisp.Engine
import Tidewisp.Kit
import Tidewisp.RamBooster

// The Free Up RAM page: the header with the Live/Paused switch, then, in a
// scroll area, the memory overview (ring, breakdown, pressure history), the
// free-up card and the memory-by-app card. Every figure and text comes from
// the page's RamBoosterViewModel; this file only lays them out.
//
// The page makes its own view model, for its life, unless one is given when
// it is created. Sampling stops while nobody can see the page (its window
// hidden or minimised) and resumes on return only if it ran when the page
// left; leaving for another page destroys the page and its view model.
Item {
    id: root
    objectName: "RamBoosterView"

    property RamBoosterViewModel viewModel: null
    readonly property RamBoosterTexts texts: RamBoosterTexts {
        arabic: AppState.isArabic
    }
    // Turns the ring's hairline once every 20 s, clockwise, while the page is
    // shown. The hairline is a faint gradient of the accent: it steps eight
    // times a second (2.25 degrees), which moves its one seam by under four
    // pixels and no other pixel of it by a colour level.
    readonly property real ringRotation: ringClock.angle(ringClock.elapsed, 20000, 360)
    // Whether anybody can see the page.
    readonly property bool onScreen: root.visible && root.Window.window !== null
                                     && root.Window.window.visible
                                     && root.Window.window.visibility !== Window.Minimized
                                     && root.Window.window.visibility !== Window.Hidden

    Component {
        id: ownViewModel
        RamBoosterViewModel {}
    }

    Component.onCompleted: {
        if (!root.viewModel)
            root.viewModel = ownViewModel.createObject(root)
    }

    Binding {
        target: root.viewModel
        property: "onScreen"
        value: root.onScreen
        when: root.viewModel !== null
    }

    TurnClock {
        id: ringClock
        objectName: "ringClock"
        running: root.onScreen
        stepMs: 125
    }

    RamBoosterHeader {
        id: header
        anchors { top: parent.top; left: parent.left; right: parent.right }
        viewModel: root.viewModel
        texts: root.texts
    }

    Flickable {
        id: scroll
        objectName: "ramBoosterScroll"
        anchors { top: header.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
        contentWidth: width
        contentHeight: content.height + 40
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: content
            x: 28
            y: 20
            width: scroll.width - 56
            spacing: 20

            RamBoosterMemorySection {
                width: content.width
                viewModel: root.viewModel
                texts: root.texts
                ringRotation: root.ringRotation
            }
            RamBoosterFreeUpSection {
                width: content.width
                viewModel: root.viewModel
                texts: root.texts
            }
            RamBoosterAppsSection {
                width: content.width
                viewModel: root.viewModel
                texts: root.texts
            }
        }
    }
}
