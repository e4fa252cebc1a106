/*
 * Tests the pure formatting helpers of the home page and its text table. Score bands map to
 * messages and health styling, and rates, processor load, temperature, memory and storage become
 * texts and bar segment widths. The quick action cards are checked in both languages, and
 * HomeTexts in both. Every table runs under a comma-decimal locale and compares exact strings or
 * widths.
 */
#include "AppState.h"
#include "Pages/Home/HomeDisplay.h"
#include "Pages/Home/HomeTexts.h"

#include "CommaLocaleTest.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Every table runs under a comma-decimal C locale: the texts must still
// print a decimal point.
using HomeDisplayTest = TestSupport::CommaLocaleTest;

// Builds the expected QString from a UTF-8 literal, used for every text that may hold non-ASCII
// characters.
QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

struct ScoreCase
{
    int score;
    const char *english;
    const char *arabic;
    bool healthy;
};

TEST_F(HomeDisplayTest, ScoreBandsMessagesAndHealthThreshold)
{
    const char *great = "Your computer is in great shape! ✨";
    const char *greatAr = "جهازك بحالة ممتازة! ✨";
    const char *some = "Some cleaning recommended";
    const char *someAr = "يُنصح ببعض التنظيف";
    const char *attention = "Your computer needs attention";
    const char *attentionAr = "جهازك يحتاج اهتمام";
    const char *critical = "Critical — clean now!";
    const char *criticalAr = "حرج — نظّف الآن!";
    // Messages: 80 and up great, 60 to 79 some cleaning, 40 to 59 attention, below 40 critical.
    // Health has its own threshold: 70 and 79 are healthy with the "some" message, 69 is not. At
    // the edges, -1 gets the critical message, and 101 gets it too while counting as healthy.
    const ScoreCase cases[] = {
        {100, great, greatAr, true},          {80, great, greatAr, true},
        {79, some, someAr, true},             {70, some, someAr, true},
        {69, some, someAr, false},            {60, some, someAr, false},
        {59, attention, attentionAr, false},  {40, attention, attentionAr, false},
        {39, critical, criticalAr, false},    {0, critical, criticalAr, false},
        {-1, critical, criticalAr, false},    {101, critical, criticalAr, true},
    };
    for (const ScoreCase &c : cases) {
        SCOPED_TRACE(c.score);
        EXPECT_EQ(HomeDisplay::statusMessage(c.score, false), u8(c.english));
        EXPECT_EQ(HomeDisplay::statusMessage(c.score, true), u8(c.arabic));
        EXPECT_EQ(HomeDisplay::isHealthy(c.score), c.healthy);
        EXPECT_EQ(HomeDisplay::healthGradient(c.score), c.healthy ? "healthGoodGradient" : "healthBadGradient");
        EXPECT_EQ(HomeDisplay::healthColor(c.score), c.healthy ? "success" : "warning");
        EXPECT_EQ(HomeDisplay::statusLabel(c.score), c.healthy ? "System Healthy" : "Needs Attention");
        // The score text is the plain integer, with no clamping.
        EXPECT_EQ(HomeDisplay::scoreText(c.score), QString::number(c.score));
    }
}

TEST_F(HomeDisplayTest, RatesInKilobytesThenMegabytes)
{
    // Zero alone reads in bytes. From 1 byte up the rate is in KB with one decimal, so 1 gives 0.0
    // and 1048575 rounds to 1024.0. From 1048576 (1024 × 1024) it switches to MB: 5000000000 /
    // 1048576 = 4768.37, shown as 4768.4.
    const std::pair<quint64, const char *> cases[] = {
        {0, "0 B/s"},
        {1, "0.0 KB/s"},
        {512, "0.5 KB/s"},
        {1048575, "1024.0 KB/s"},
        {1048576, "1.0 MB/s"},
        {5000000000ULL, "4768.4 MB/s"},
    };
    for (const auto &[rate, text] : cases)
        EXPECT_EQ(HomeDisplay::rateText(rate), u8(text)) << rate;
}

TEST_F(HomeDisplayTest, ProcessorLoadTemperatureAndCleanedLine)
{
    // Fraction × 100, rounded and uncapped: 0.374 gives 37%, 1.3 gives 130%.
    EXPECT_EQ(HomeDisplay::cpuLoadText(0.374), "37%");
    EXPECT_EQ(HomeDisplay::cpuLoadText(1.3), "130%");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Negative and NaN both read N/A; 45.6 rounds to 46.
    const std::pair<double, const char *> temperatures[] = {
        {-1, "N/A"}, {nan, "N/A"}, {0, "0°C"}, {45.6, "46°C"},
    };
    for (const auto &[t, text] : temperatures)
        EXPECT_EQ(HomeDisplay::temperatureText(t), u8(text)) << t;

    // Decimal gigabytes: 1234567890 / 10^9 = 1.23, shown as 1.2.
    EXPECT_EQ(HomeDisplay::cleanedText(0), "Cleaned: 0.0 GB");
    EXPECT_EQ(HomeDisplay::cleanedText(1234567890), "Cleaned: 1.2 GB");
}

struct MemoryCase
{
    double physical;
    double fraction;
    const char *used;
    const char *total;
    double first;  // segment widths in a bar 100 wide
    double second;
};

TEST_F(HomeDisplayTest, MemoryTextsAndBar)
{
    const double gib = 1073741824.0;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Used is physical × fraction in GiB with one decimal: 16 × 0.5 = 8.0, 15.49 × 0.25 = 3.87
    // shown as 3.9. Total is whole GiB, with 2.5 rounding to 3. The bar splits width ×
    // min(fraction, 1) as 70/30: 100 × 0.25 = 25 gives 17.5 and 7.5.
    const MemoryCase cases[] = {
        {17179869184.0, 0.5, "8.0", "/ 16 GB", 35, 15},
        {17179869184.0, 1.2, "19.2", "/ 16 GB", 70, 30},  // text not capped, bar capped
        {2.5 * gib, 0.0, "0.0", "/ 3 GB", 0, 0},           // halves away from zero ("%.0f" gives 2)
        {15.49 * gib, 0.25, "3.9", "/ 15 GB", 17.5, 7.5},
        {0, 0.5, "0.0", "/ 0 GB", 35, 15},                 // unreadable memory size
    };
    for (const MemoryCase &c : cases) {
        SCOPED_TRACE(c.physical);
        SCOPED_TRACE(c.fraction);
        EXPECT_EQ(HomeDisplay::ramUsedText(c.physical, c.fraction), u8(c.used));
        EXPECT_EQ(HomeDisplay::ramTotalText(c.physical), u8(c.total));
        const QList<double> segments = HomeDisplay::memorySegments(100, c.fraction);
        ASSERT_EQ(segments.size(), 2);
        EXPECT_DOUBLE_EQ(segments[0], c.first);
        EXPECT_DOUBLE_EQ(segments[1], c.second);
    }
    // A broken fraction draws no segments rather than negative or NaN widths.
    for (const double broken : {nan, -0.2})
        EXPECT_EQ(HomeDisplay::memorySegments(100, broken), (QList<double>{0, 0})) << broken;
}

struct StorageCase
{
    qint64 used;
    qint64 capacity;
    const char *usedText;
    const char *capacityText;
    const char *percentText;
    const char *color;
    double share;
};

TEST_F(HomeDisplayTest, StorageTextsColourAndBar)
{
    // Share is used / capacity, uncapped, and 0 when capacity is 0. Texts use decimal GB:
    // 500000000000 gives "500.0 GB" and capacity "1000 GB". The colour turns to warning only above
    // 85%: 0.85 stays accent, 0.86 warns.
    const StorageCase cases[] = {
        {500000000000, 1000000000000, "500.0 GB", "1000 GB", "50%", "accent", 0.5},
        {850000000000, 1000000000000, "850.0 GB", "1000 GB", "85%", "accent", 0.85},
        {860000000000, 1000000000000, "860.0 GB", "1000 GB", "86%", "warning", 0.86},
        {0, 0, "0.0 GB", "0 GB", "0%", "accent", 0},                     // capacity not known yet
        {120000000000, 0, "120.0 GB", "0 GB", "0%", "accent", 0},
        {1100000000000, 1000000000000, "1100.0 GB", "1000 GB", "110%", "warning", 1.1}, // not capped
    };
    for (const StorageCase &c : cases) {
        SCOPED_TRACE(c.used);
        SCOPED_TRACE(c.capacity);
        const double share = HomeDisplay::storagePercent(c.used, c.capacity);
        EXPECT_DOUBLE_EQ(share, c.share);
        EXPECT_EQ(HomeDisplay::storageUsedText(c.used), u8(c.usedText));
        EXPECT_EQ(HomeDisplay::storageCapacityText(c.capacity), u8(c.capacityText));
        EXPECT_EQ(HomeDisplay::storagePercentText(share), u8(c.percentText));
        EXPECT_EQ(HomeDisplay::storagePercentColor(share), u8(c.color));
        // The filled part, width × share, is split 35/40/25 across three segments.
        const QList<double> segments = HomeDisplay::storageSegments(200, share);
        ASSERT_EQ(segments.size(), 3);
        EXPECT_DOUBLE_EQ(segments[0], 200 * c.share * 0.35);
        EXPECT_DOUBLE_EQ(segments[1], 200 * c.share * 0.4);
        EXPECT_DOUBLE_EQ(segments[2], 200 * c.share * 0.25);
    }
}

TEST_F(HomeDisplayTest, QuickActionsInRowOrderWithTheirPagesAndWords)
{
    struct Expected
    {
        const char *icon;
        int page;
        const char *title;
        const char *subtitle;
        const char *titleAr;
        const char *subtitleAr;
    };
    // The three cards in row order, each with its icon, target page and words in both languages;
    // the icon is checked from the English card only.
    const Expected expected[] = {
        {"sparkles", AppState::SmartClean, "Smart Clean", "Scan & clean junk files", "تنظيف ذكي", "فحص وتنظيف الملفات"},
        {"archivebox.fill", AppState::AppUninstaller, "Apps", "Remove apps completely", "التطبيقات",
         "إزالة التطبيقات بالكامل"},
        {"chart.bar.fill", AppState::SystemMonitor, "Monitor", "Real-time performance", "المراقب",
         "الأداء في الوقت الحقيقي"},
    };
    const QVariantList english = HomeDisplay::quickActionCards(false);
    const QVariantList arabic = HomeDisplay::quickActionCards(true);
    ASSERT_EQ(english.size(), 3);
    ASSERT_EQ(arabic.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QVariantMap en = english[i].toMap();
        const QVariantMap ar = arabic[i].toMap();
        EXPECT_EQ(en.value("icon").toString(), u8(expected[i].icon));
        EXPECT_EQ(en.value("page").toInt(), expected[i].page);
        EXPECT_EQ(en.value("title").toString(), u8(expected[i].title));
        EXPECT_EQ(en.value("subtitle").toString(), u8(expected[i].subtitle));
        EXPECT_EQ(ar.value("page").toInt(), expected[i].page);
        EXPECT_EQ(ar.value("title").toString(), u8(expected[i].titleAr));
        EXPECT_EQ(ar.value("subtitle").toString(), u8(expected[i].subtitleAr));
    }
    // Smart Clean's tile is the theme's accent gradient itself; the other
    // two are their own, as sRGB components.
    EXPECT_EQ(english[0].toMap().value("themeGradient").toString(), "accentGradient");
    EXPECT_EQ(english[1].toMap().value("themeGradient").toString(), "");
    EXPECT_EQ(english[2].toMap().value("themeGradient").toString(), "");
    EXPECT_EQ(english[1].toMap().value("gradientStart").value<QColor>(), QColor::fromRgbF(1, 0.55f, 0.15f));
    EXPECT_EQ(english[1].toMap().value("gradientEnd").value<QColor>(), QColor::fromRgbF(1, 0.75f, 0.25f));
    EXPECT_EQ(english[2].toMap().value("gradientStart").value<QColor>(), QColor::fromRgbF(0.5f, 0.25f, 0.95f));
    EXPECT_EQ(english[2].toMap().value("gradientEnd").value<QColor>(), QColor::fromRgbF(0.3f, 0.5f, 1));
}

// Only the score label and the quick actions' words change with the
// language; the cards read English in both.
TEST(HomeTexts, OnlyTheTranslatedWordsChangeInArabic)
{
    // The table has one row per key. Keys from HealthScore up to Cpu differ in Arabic, and keys
    // from Cpu to KeyCount read the same in both languages.
    HomeTexts texts;
    ASSERT_EQ(HomeTexts::table().size(), std::size_t(HomeTexts::KeyCount));
    EXPECT_EQ(texts.healthScore(), "Health Score");
    EXPECT_EQ(texts.of(), " of ");
    texts.setArabic(true);
    EXPECT_EQ(texts.healthScore(), QString::fromUtf8("معدل الصحة"));
    EXPECT_EQ(texts.quickActions(), QString::fromUtf8("إجراءات سريعة"));
    for (int key = HomeTexts::Cpu; key < HomeTexts::KeyCount; ++key)
        EXPECT_EQ(texts.text(key, true), texts.text(key, false)) << key;
    for (int key = HomeTexts::HealthScore; key < HomeTexts::Cpu; ++key)
        EXPECT_NE(texts.text(key, true), texts.text(key, false)) << key;
    // The volume name stays "Linux" after switching to Arabic.
    EXPECT_EQ(texts.volumeName(), "Linux");
}

} // namespace
