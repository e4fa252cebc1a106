import QtQuick
import Qt5Compat.GraphicalEffects
import Tidewisp.Kit
import Tidewisp.LargeFiles

// A scan that found nothing (or a list that every file has left): the check
// mark, the title and the threshold that found nothing.
Item {
    id: root
    objectName: "largeFilesEmptyView"

    property LargeFilesTexts texts
    property string message

    Column {
        anchors.centerIn: parent
        spacing: 20

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 64
            height: 64
            Loader {
                anchors.fill: parent
                active: GlassTheme.effectsSupported(GraphicsInfo.api)
                sourceComponent: RectangularGlow {
                    glowRadius: 12
                    spread: 0
                    cornerRadius: width / 2 + glowRadius
                    color: TidewispTheme.opacity(TidewispTheme.success, 0.3)
                }
            }
            SymbolImage {
                anchors.centerIn: parent
                name: "checkmark.circle.fill"
                size: 56
                color: TidewispTheme.success
            }
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.texts ? root.texts.emptyTitle : ""
            font: Fonts.rounded(20, Font.Bold)
            color: TidewispTheme.textPrimary
            textFormat: Text.PlainText
        }
        Text {
            objectName: "emptyMessage"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.message
            font: Fonts.ui(14)
            color: TidewispTheme.textSecondary
            textFormat: Text.PlainText
        }
    }
}
