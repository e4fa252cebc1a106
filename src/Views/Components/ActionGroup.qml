import QtQuick
import Tidewisp.Kit

// The buttons of one page state, for a header that shows the current state's
// buttons. They fade in and out with the state on the change's spring. The
// current state's buttons take clicks from the moment the state begins (while
// their fade-in has not drawn a frame yet) and lie above the buttons of the
// state left behind, which take none while they fade out.
//     ActionGroup {
//         current: root.viewModel.pageState === SmartCleanViewModel.Done
//         curve: root.viewModel.stateSpring
//         ActionButton { title: "Scan Again" }
//     }
Item {
    id: group

    property bool current: false
    // The spring of the change under way ({response, dampingFraction}).
    property var curve: null
    default property alias content: holder.data

    width: holder.childrenRect.width
    height: holder.childrenRect.height
    z: current ? 1 : 0
    opacity: current ? 1 : 0
    visible: current || opacity > 0
    enabled: current
    Behavior on opacity { Spring { curve: group.curve } }

    Item {
        id: holder
        anchors.fill: parent
    }
}
