import QtQuick
import QtQuick.Layouts
import Tidewisp.Kit

// The banner over the results after a failed clean: a warning sign, the
// error text (two lines at most) and a close button, on the card glass with
// an orange outline. Closing it emits `closed()`; the owner clears the
// view model's hasError and keeps its message.
Item {
    id: root

    property string message

    signal closed()

    implicitWidth: row.implicitWidth + 24
    implicitHeight: Math.ceil(row.implicitHeight) + 24

    GlassBackground {
        surface: GlassSurface.card
        isActive: false
    }
    ContinuousRectangle {
        anchors.fill: parent
        radius: 12
        strokeWidth: 1
        strokeColor: TidewispTheme.opacity(SystemColors.orange, 0.35)
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 12
        spacing: 10

        SymbolImage {
            Layout.alignment: Qt.AlignVCenter
            name: "exclamationmark.triangle.fill"
            size: 13
            color: SystemColors.orange
        }
        Text {
            objectName: "errorText"
            Layout.alignment: Qt.AlignVCenter
            Layout.fillWidth: true
            text: root.message
            font: Fonts.ui(12)
            color: TidewispTheme.textSecondary
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
        }
        Item {
            objectName: "closeButton"
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: 10
            implicitHeight: 10
            Accessible.role: Accessible.Button
            Accessible.name: "Close"
            Accessible.onPressAction: root.closed()

            SymbolImage {
                anchors.fill: parent
                name: "xmark"
                size: 10
                weight: Font.Bold
                color: TidewispTheme.tertiaryForeground
                opacity: closeMouse.pressed ? 0.6 : 1
            }
            MouseArea {
                id: closeMouse
                anchors.fill: parent
                anchors.margins: -6
                onClicked: root.closed()
            }
        }
    }
}
