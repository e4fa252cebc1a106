pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Tidewisp.Engine
import Tidewisp.Kit
import Tidewisp.Home

// The quick actions: a title over three cards sharing the row equally. A
// card's click selects its page on the shared spring; the shell then shows
// that page in place of Home.
ColumnLayout {
    id: root

    required property HomeTexts texts
    property bool isVisible: false
    property bool arabic: false

    readonly property alias cards: cards
    // The cards' icons, pages, tiles and words in the current language.
    readonly property var actions: HomeDisplay.quickActionCards(arabic)

    spacing: 10

    Text {
        objectName: "quickActionsTitle"
        text: root.texts.quickActions
        font: Fonts.ui(13, Font.DemiBold)
        color: TidewispTheme.textPrimary
        textFormat: Text.PlainText
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 10

        Repeater {
            id: cards
            // Built once: a language switch re-words the cards in place.
            model: HomeDisplay.quickActionCards(false).length

            delegate: QuickActionCard {
                id: cardItem
                required index
                readonly property var card: root.actions[cardItem.index]
                objectName: "quickAction" + cardItem.index
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignVCenter
                icon: cardItem.card.icon
                title: cardItem.card.title
                subtitle: cardItem.card.subtitle
                gradient: cardItem.card.themeGradient !== ""
                          ? TidewispTheme[cardItem.card.themeGradient]
                          : TidewispTheme.diagonal(cardItem.card.gradientStart, cardItem.card.gradientEnd)
                isVisible: root.isVisible
                onAction: Animations.withAnimation(TidewispTheme.animationSpring,
                                                   () => AppState.selectedPage = cardItem.card.page)
            }
        }
    }
}
