import QtQuick
import QtQuick.Templates as T
import Tidewisp.Kit

// A footer button of the tray panel: a symbol on a small glass square whose
// whole area takes the click.
T.AbstractButton {
    id: control

    property string symbol

    implicitWidth: 26
    implicitHeight: 26

    background: GlassBackground {
        surface: GlassSurface.button
        cornerRadius: 7
    }
    contentItem: Item {
        SymbolImage {
            anchors.centerIn: parent
            name: control.symbol
            size: 10
            color: TidewispTheme.secondaryForeground
        }
    }
}
