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
    readonly property var openSpring: ({ response: 0.35, dampingFraction: 0.8 })

    add: Transition {
        // A spring starts from the value it finds.
        SequentialAnimation {
            PropertyAction { property: "opacity"; value: 0 }
            Spring { property: "opacity"; to: 1; curve: root.openSpring }
        }
    }
    remove: Transition {
        Spring { property: "opacity"; to: 0; curve: root.openSpring }
    }
    displaced: Transition {
        Spring { property: "y"; curve: root.openSpring }
        // A row caught mid-fade when the list moves again ends fully shown.
        Spring { property: "opacity"; to: 1; curve: root.openSpring }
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

    // A row that faded out waits in the list's pool at opacity 0: whatever it
    // shows next, it shows fully.
    delegate: DelegateChooser {
        role: "kind"
        DelegateChoice {
            roleValue: SmartCleanResultsModel.SectionHeader
            SmartCleanResultSectionHeader { ListView.onReused: opacity = 1 }
        }
        DelegateChoice {
            roleValue: SmartCleanResultsModel.TileHeader
            SmartCleanCategoryTile { ListView.onReused: opacity = 1 }
        }
        DelegateChoice {
            roleValue: SmartCleanResultsModel.FileRow
            FileRow { ListView.onReused: opacity = 1 }
        }
        DelegateChoice {
            roleValue: SmartCleanResultsModel.TileOpenTop
            SmartCleanTileOpenSegment { ListView.onReused: opacity = 1 }
        }
        DelegateChoice {
            roleValue: SmartCleanResultsModel.TileNoFiles
            SmartCleanTileOpenSegment { ListView.onReused: opacity = 1 }
        }
        DelegateChoice {
            roleValue: SmartCleanResultsModel.TileOpenBottom
            SmartCleanTileOpenSegment { ListView.onReused: opacity = 1 }
        }
    }
}
