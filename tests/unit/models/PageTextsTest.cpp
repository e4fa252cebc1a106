/*
 * Checks the PageTexts base through a two-entry subclass: text(key) picks the column for the
 * current language, setArabic emits languageChanged only when the value changes, text(key, false)
 * forces English, and keys outside the table give empty text.
 */
#include "Engine/PageTexts.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <array>

namespace {

using Tidewisp::PageTexts;

class TwoTexts : public PageTexts
{
public:
    TwoTexts() : PageTexts(table(), nullptr) {}
    static std::span<const Entry> table()
    {
        // static constexpr so the returned span refers to storage that outlives every TwoTexts.
        static constexpr std::array<Entry, 2> entries{{{"Live", "مباشر"}, {"Paused", "متوقف"}}};
        return entries;
    }
};

TEST(PageTexts, ReadsTheCurrentLanguageAndSignalsOnlyRealChanges)
{
    TwoTexts texts;
    QSignalSpy changed(&texts, &PageTexts::languageChanged);
    EXPECT_EQ(texts.text(0), QStringLiteral("Live"));
    texts.setArabic(false);
    EXPECT_EQ(changed.count(), 0);
    texts.setArabic(true);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(texts.text(1), QString::fromUtf8("متوقف"));
    EXPECT_EQ(texts.text(1, false), QStringLiteral("Paused"));
}

TEST(PageTexts, KeysOutsideTheTableGiveEmptyText)
{
    TwoTexts texts;
    for (int key : {-1, 2, 1000})
        EXPECT_TRUE(texts.text(key).isEmpty()) << key;
}

} // namespace
