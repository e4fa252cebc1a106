import QtQuick
import Qt.labs.qmlmodels
import Tidewisp.Kit
import Tidewisp.SmartClean

// The scrolling part of the results view: the safety legend, then the rows
// of a SmartCleanResultsModel (section headers, tile headers, and the rows of
// open tiles), built lazily as they scroll into view, with 20 points of space
// at the end. No scroll indicators and no background of its own.
//     SmartCleanResultsList { model: SmartCleanResultsModel { viewModel: vm } }
SmartCleanResultsListBase {
    id: root

    clip: true
    boundsBehavior: Flickable.StopAtBounds
    pixelAligned: true
    // Rows a little beyond the edges are kept built, so a short scroll does
    // not build any.
    cacheBuffer: 400
    // Rows leaving the screen are kept and given to rows coming in: building
    // fewer delegates while scrolling leaves the script engine less garbage,
    // whose collection would stall a frame now and then.
    reuseItems: true

    // Opening or closing a tile is one change on a spring of 0.35 s and 0.8:
    // the rows below move on it and the tile's own rows fade in or out on it.
    // Timed springs: a SpringAnimation in a view's transition, cut short by
    // the next click, leaves rows at the top of the list (TimedSpring).
    readonly property var openSpring: ({ response: 0.35, dampingFraction: 0.8 })

    add: Transition {
        TimedSpring { property: "opacity"; from: 0; to: 1; curve: root.openSpring }
    }
    remove: Transition {
        TimedSpring { property: "opacity"; to: 0; curve: root.openSpring }
    }
    displaced: Transition {
        TimedSpring { property: "y"; curve: root.openSpring }
        // A row caught mid-fade when the list moves again ends fully shown.
        TimedSpring { property: "opacity"; to: 1; curve: root.openSpring }
    }

    header: Item {
        width: ListView.view ? ListView.view.width : 0
        implicitHeight: 16 + legend.implicitHeight
        SmartCleanSafetyLegend {
            id: legend
            x: 24
            y: 16
            width: parent.width - 48
        }
    }

    footer: Item {
        width: ListView.view ? ListView.view.width : 0
        height: 20
    }

    // A row the list lets go of waits in its pool, hidden: the list hides
    // one itself only when no transition of it runs, so a row dropped while
    // still fading (the next click came first) would stay drawn, and take
    // clicks, where the list no longer has it. Whatever it shows next, it
    // shows fully.
    delegate: DelegateChooser {
        role: "kind"
        DelegateChoice {
            roleValue: SmartCleanResultsModel.SectionHeader
            SmartCleanResultSectionHeader {
                ListView.onPooled: visible = false
                ListView.onReused: { visible = true; opacity = 1 }
            }
        }
        DelegateChoice {
            roleValue: SmartCleanResultsModel.TileHeader
            SmartCleanCategoryTile {
                ListView.onPooled: visible = false
                ListView.onReused: { visible = true; opacity = 1 }
            }
        }
        DelegateChoice {
            roleValue: SmartCleanResultsModel.FileRow
            FileRow {
                ListView.onPooled: visible = false
                ListView.onReused: { visible = true; opacity = 1 }
            }
        }
        DelegateChoice {
            roleValue: SmartCleanResultsModel.TileOpenTop
            SmartCleanTileOpenSegment {
                ListView.onPooled: visible = false
                ListView.onReused: { visible = true; opacity = 1 }
            }
        }
        DelegateChoice {
            roleValue: SmartCleanResultsModel.TileNoFiles
            SmartCleanTileOpenSegment {
                ListView.onPooled: visible = false
                ListView.onReused: { visible = true; opacity = 1 }
            }
        }
        DelegateChoice {
            roleValue: SmartCleanResultsModel.TileOpenBottom
            SmartCleanTileOpenSegment {
                ListView.onPooled: visible = false
                ListView.onReused: { visible = true; opacity = 1 }
            }
        }
    }
}
