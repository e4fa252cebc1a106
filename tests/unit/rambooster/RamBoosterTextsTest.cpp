#include "Pages/RamBooster/RamBoosterTexts.h"

#include <gtest/gtest.h>

// Keys and table stay in step, and the page reads the same English in
// both languages.
TEST(RamBoosterTexts, KeysMatchTheTableInBothLanguages)
{
    RamBoosterTexts texts;
    EXPECT_EQ(RamBoosterTexts::table().size(), std::size_t(RamBoosterTexts::Loading) + 1);
    EXPECT_EQ(texts.title(), QStringLiteral("Free Up RAM"));
    EXPECT_EQ(texts.freeingButton(), QStringLiteral("Freeing..."));
    EXPECT_EQ(texts.loading(), QStringLiteral("Loading..."));
    for (int key = RamBoosterTexts::Title; key <= RamBoosterTexts::Loading; ++key) {
        EXPECT_FALSE(texts.text(key).isEmpty()) << key;
        EXPECT_EQ(texts.text(key, true), texts.text(key, false)) << key;
    }
    texts.setArabic(true);
    EXPECT_EQ(texts.reclaimNote(), QStringLiteral("Linux may reclaim this memory automatically"));
}
