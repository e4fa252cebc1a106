import QtQuick
import Tidewisp.Kit
import Tidewisp.DiskAnalyzer

// The opened folders as crumbs after "Root": Root goes back to the top level,
// a crumb back to its folder (the last one stays where it is). New crumbs
// come in on the navigation's spring.
Row {
    id: root

    required property DiskAnalyzerViewModel viewModel
    required property DiskAnalyzerTexts texts
    property var curve: ({ response: 0.35, dampingFraction: 0.8 })

    spacing: 4
    readonly property bool mirrored: LayoutMirroring.enabled

    // The crumbs shown; follows navigationNames by its common prefix, so a
    // crumb that stays is never made anew (and never plays its entrance again).
    ListModel { id: crumbs }

    function syncCrumbs() {
        const names = root.viewModel.navigationNames
        let keep = 0
        while (keep < crumbs.count && keep < names.length && crumbs.get(keep).name === names[keep])
            ++keep
        if (crumbs.count > keep)
            crumbs.remove(keep, crumbs.count - keep)
        for (let i = keep; i < names.length; ++i)
            crumbs.append({ name: names[i] })
    }

    Component.onCompleted: syncCrumbs()
    Connections {
        target: root.viewModel
        function onNavigationChanged() { root.syncCrumbs() }
    }

    Crumb {
        objectName: "rootCrumb"
        icon: "folder.fill"
        label: root.texts.rootCrumb
        isLast: false
        onClicked: root.viewModel.navigateTo(0)
    }

    Repeater {
        model: crumbs
        Row {
            id: entry
            required property int index
            required property string name
            spacing: 4
            opacity: 0
            Component.onCompleted: appear.start()
            Spring { id: appear; target: entry; property: "opacity"; to: 1; curve: root.curve }

            SymbolImage {
                objectName: "crumbSeparator" + entry.index
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron.right"
                size: 8
                weight: Font.Bold
                color: TidewispTheme.textMuted
                transform: Scale { origin.x: 4; xScale: root.mirrored ? -1 : 1 }
            }
            Crumb {
                objectName: "crumb" + entry.index
                label: entry.name
                isLast: entry.index === crumbs.count - 1
                onClicked: root.viewModel.navigateTo(entry.index + 1)
            }
        }
    }

    // One crumb: a label (with a symbol for Root) on the card glass.
    component Crumb: Item {
        id: crumb
        property string icon
        property string label
        property bool isLast
        signal clicked()

        implicitWidth: content.implicitWidth + 16
        implicitHeight: content.implicitHeight + 8
        Accessible.role: Accessible.Button
        Accessible.name: label
        Accessible.onPressAction: crumb.clicked()

        CardSurface {}
        Row {
            id: content
            anchors.centerIn: parent
            spacing: 4
            SymbolImage {
                anchors.verticalCenter: parent.verticalCenter
                visible: crumb.icon.length > 0
                name: crumb.icon
                size: 10
                color: TidewispTheme.accent
            }
            Text {
                objectName: "crumbLabel"
                anchors.verticalCenter: parent.verticalCenter
                text: crumb.label
                font: Fonts.ui(11, crumb.isLast ? Font.DemiBold : Font.Medium)
                color: crumb.isLast ? TidewispTheme.textPrimary : TidewispTheme.accent
                textFormat: Text.PlainText
            }
        }
        MouseArea {
            anchors.fill: parent
            onClicked: crumb.clicked()
        }
    }
}
