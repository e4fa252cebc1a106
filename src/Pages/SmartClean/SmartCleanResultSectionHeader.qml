import QtQuick
import Tidewisp.Engine
import Tidewisp.Kit

// The header of one safety section of the results list
// (SmartCleanResultsModel.SectionHeader), 20 points below what comes before.
Item {
    id: root

    required property int safety

    readonly property Item list: ListView.view
    readonly property real gap: 20

    // Icon, title, subtitle and colour of the three sections, in their order.
    readonly property var info: safety === Models.Unsafe
        ? { icon: "xmark.shield.fill", title: "Protected", subtitle: "Required by system \u2014 cannot be deleted", color: SystemColors.red }
        : safety === Models.Caution
        ? { icon: "exclamationmark.triangle.fill", title: "Use Caution", subtitle: "May reset app preferences or data", color: SystemColors.orange }
        : { icon: "checkmark.circle.fill", title: "Safe to Delete", subtitle: "Can be removed without any issues", color: SystemColors.green }

    width: list ? list.width : implicitWidth
    implicitWidth: 400
    implicitHeight: gap + Math.ceil(header.implicitHeight)

    SectionHeader {
        id: header
        x: 24
        y: root.gap
        width: root.width - 48
        icon: root.info.icon
        title: root.info.title
        subtitle: root.info.subtitle
        color: root.info.color
    }
}
