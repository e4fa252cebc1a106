import QtQuick
import QtQuick.Window
import Tidewisp.Engine
import Tidewisp.Kit

// The navigation shell: the title bar across the top, the 230-point sidebar at
// the leading edge and, beside it, only the page of AppState.selectedPage.
//
// Page life: choosing another page builds the new page from its component and
// destroys the old one (and with it its view model) once it has faded out;
// choosing the shown page again, or any other change of AppState, leaves the
// page object alone. The shell paints no background: the window colour shows.
Item {
    id: root
    objectName: "contentView"

    // One page file per AppState.Page, in sidebar order. Each is compiled
    // when its page is first shown: naming the views here as types would
    // compile all eight, with every module they import, before the window's
    // first frame.
    readonly property list<url> pageUrls: [
        "qrc:/qt/qml/Tidewisp/Home/HomeView.qml",
        "qrc:/qt/qml/Tidewisp/SmartClean/SmartCleanView.qml",
        "qrc:/qt/qml/Tidewisp/LargeFiles/LargeFilesView.qml",
        "qrc:/qt/qml/Tidewisp/DiskAnalyzer/DiskAnalyzerView.qml",
        "qrc:/qt/qml/Tidewisp/RamBooster/RamBoosterView.qml",
        "qrc:/qt/qml/Tidewisp/Apps/AppUninstallerView.qml",
        "qrc:/qt/qml/Tidewisp/Monitor/SystemMonitorView.qml",
        "qrc:/qt/qml/Tidewisp/Settings/SettingsView.qml"
    ]
    // Tests swap in their own components, one per page; they win over the files.
    property list<Component> pageComponents

    // The page on show (the incoming one during a switch) and its AppState.Page.
    readonly property Item currentPage: pageArea.currentFrame ? pageArea.currentFrame.page : null
    readonly property int currentPageId: pageArea.currentFrame ? pageArea.currentFrame.pageId : -1
    readonly property alias sidebar: sidebar
    readonly property alias pageArea: pageArea
    readonly property alias titleBar: titleBar

    // Arabic lays the sidebar, the page area and the toolbar out right to
    // left, at once; the window controls keep their place (TitleBar).
    LayoutMirroring.enabled: AppState.isArabic
    LayoutMirroring.childrenInherit: true

    Binding {
        target: Fonts
        property: "language"
        value: AppState.languageCode
    }

    TitleBar {
        id: titleBar
        anchors { top: parent.top; left: parent.left; right: parent.right }
        window: root.Window.window
        onSettingsRequested: Animations.withAnimation(TidewispTheme.animationSpring,
                                                      () => AppState.selectedPage = AppState.Settings)
    }

    SidebarView {
        id: sidebar
        width: 230
        anchors { top: titleBar.bottom; bottom: parent.bottom; left: parent.left }
    }

    Item {
        id: pageArea
        anchors { top: titleBar.bottom; bottom: parent.bottom; left: sidebar.right; right: parent.right }
        clip: true

        property PageFrame currentFrame: null

        function show(pageId, animated) {
            if (currentFrame && currentFrame.pageId === pageId)
                return
            const component = root.pageComponents.length > 0 ? root.pageComponents[pageId] : null
            const url = root.pageComponents.length > 0 ? "" : root.pageUrls[pageId]
            if (!component && !url) {
                console.warn("ContentView: no page for", pageId)
                return
            }
            const old = currentFrame
            currentFrame = pageFrame.createObject(pageArea, { pageId: pageId, content: component, contentUrl: url })
            if (animated) {
                currentFrame.enter()
                if (old)
                    old.leave()
            } else if (old) {
                old.destroy()
            }
        }

        Component.onCompleted: show(AppState.selectedPage, false)

        Connections {
            target: AppState
            function onSelectedPageChanged() { pageArea.show(AppState.selectedPage, true) }
        }
    }

    // One page and its transition: in, it grows from 98 % while fading in; out,
    // it fades while the next one comes in above it, and is then destroyed.
    component PageFrame: Item {
        id: frame
        property int pageId: -1
        property Component content
        property url contentUrl
        readonly property Item page: loader.item as Item
        readonly property bool leaving: leaveAnimation.running

        anchors.fill: parent
        transformOrigin: Item.Center
        // The software renderer grows the page from a picture of it at full
        // size: drawn scaled, its text would be rasterised afresh at every
        // step of the scale, and each step's glyphs kept by the font engines
        // for as long as the page shows.
        layer.enabled: enterAnimation.running && GraphicsInfo.api === GraphicsInfo.Software
        layer.smooth: true
        // The page's freed memory goes back to the system, not to the heap.
        Component.onDestruction: HeapTrim.afterTeardown()

        function enter() {
            opacity = 0
            scale = 0.98
            enterAnimation.start()
        }
        function leave() {
            enterAnimation.stop()
            leaveAnimation.start()
            // Under the page that replaces it, and deaf to the pointer.
            z = -1
            enabled = false
        }

        Loader {
            id: loader
            anchors.fill: parent
            // Synchronous, as a component would be: the page is there once shown.
            Component.onCompleted: {
                if (frame.content)
                    sourceComponent = frame.content
                else
                    source = frame.contentUrl
            }
        }

        ParallelAnimation {
            id: enterAnimation
            EaseInOut { target: frame; property: "opacity"; to: 1; seconds: 0.3 }
            EaseInOut { target: frame; property: "scale"; to: 1; seconds: 0.3 }
        }
        SequentialAnimation {
            id: leaveAnimation
            EaseInOut { target: frame; property: "opacity"; to: 0; seconds: 0.3 }
            ScriptAction { script: frame.destroy() }
        }
    }

    Component {
        id: pageFrame
        PageFrame {}
    }
}
