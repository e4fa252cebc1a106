/*
 * Checks the pure formatting helpers of RamBoosterDisplay against tables of inputs and expected
 * outputs: pressure badges, elapsed-time text, the header subtitle's precedence, the freed banner,
 * ring arc ends, chart points, share and bar tone, counts, the interval picker's mapping, and the
 * memory and percent texts under a comma-decimal locale. Each table test loops over its cases and
 * streams the input into the failure message, so a failing row can be told apart from the others.
 */
#include "Pages/RamBooster/RamBoosterDisplay.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace RamBoosterDisplay;

namespace {

// Starting from 1ull keeps products such as 16 * kGibibyte in 64 bits; with an int the shift fits
// but the multiplication would overflow.
constexpr quint64 kGibibyte = 1ull << 30;

} // namespace

TEST(RamBoosterDisplay, PressureBadgePerLevel)
{
    // The badge words do not follow the enum names: Warning reads "Moderate", Critical reads
    // "High" and only Urgent reads "Critical".
    const struct
    {
        MemoryPressureLevel level;
        const char *text;
        QColor color;
    } cases[] = {
        {MemoryPressureLevel::Normal, "Normal", QColor(QStringLiteral("#30D158"))},
        {MemoryPressureLevel::Warning, "Moderate", QColor(QStringLiteral("#FFD60A"))},
        {MemoryPressureLevel::Critical, "High", QColor(QStringLiteral("#FF9F0A"))},
        {MemoryPressureLevel::Urgent, "Critical", QColor(QStringLiteral("#FF453A"))},
    };
    for (const auto &c : cases) {
        const Badge badge = pressureBadge(c.level);
        EXPECT_EQ(badge.text, QString::fromUtf8(c.text)) << int(c.level);
        EXPECT_EQ(badge.color, c.color) << int(c.level);
    }
}

TEST(RamBoosterDisplay, TimeAgoAtItsEdges)
{
    // Under 5 s reads "just now", seconds are truncated (59.9 gives 59s), from 60 s whole minutes
    // are truncated (119 gives 1m), and there is no hour unit (7200 gives 120m). Negative and NaN
    // input fall to "just now", and 1e30 clamps to the largest qint64 count of minutes.
    const struct
    {
        double elapsed;
        const char *text;
    } cases[] = {
        {0, "just now"},
        {4.9, "just now"},
        {5, "5s ago"},
        {59.9, "59s ago"},
        {60, "1m ago"},
        {119, "1m ago"},
        {7200, "120m ago"},
        {-10, "just now"}, // a date in the future
        {std::numeric_limits<double>::quiet_NaN(), "just now"},
        {1e30, "9223372036854775807m ago"}, // never overflows into a negative count
    };
    for (const auto &c : cases)
        EXPECT_EQ(timeAgo(c.elapsed), QString::fromUtf8(c.text)) << c.elapsed;
}

TEST(RamBoosterDisplay, HeaderSubtitleFirstRuleWins)
{
    // Freeing wins over everything, then a shown result with more than 0 bytes, else the total and
    // the percent; 512ull << 20 is 512 MB, and a total of 0 prints as "Zero KB".
    const struct
    {
        bool freeing;
        bool showResult;
        quint64 freed;
        quint64 total;
        int percent;
        const char *text;
    } cases[] = {
        {true, false, 0, 16 * kGibibyte, 73, "Freeing memory..."},
        {true, true, 512ull << 20, 16 * kGibibyte, 73, "Freeing memory..."}, // an earlier result still shows
        {false, true, 512ull << 20, 16 * kGibibyte, 73, "Freed 512 MB!"},
        {false, true, 0, 16 * kGibibyte, 73, "16 GB Total \u2022 73% In Use"}, // a result of 0 bytes
        {false, false, 512ull << 20, 16 * kGibibyte, 73, "16 GB Total \u2022 73% In Use"},
        {false, false, 0, 0, 0, "Zero KB Total \u2022 0% In Use"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(headerSubtitle(c.freeing, c.showResult, c.freed, c.total, c.percent), QString::fromUtf8(c.text))
            << c.text;
}

TEST(RamBoosterDisplay, FreedBanner)
{
    // The banner needs both a shown result and a freed count above 0.
    EXPECT_TRUE(showsFreedBanner(true, 1));
    EXPECT_FALSE(showsFreedBanner(true, 0));
    EXPECT_FALSE(showsFreedBanner(false, 1 << 20)); // a leftover count after the result went
    EXPECT_EQ(freedText(1 << 20), QStringLiteral("+1 MB freed"));
    // 1536ull << 20 is 1.5 * 2^30 bytes, so the text switches to GB with one decimal.
    EXPECT_EQ(freedText(1536ull << 20), QStringLiteral("+1.5 GB freed"));
}

TEST(RamBoosterDisplay, RingArcEnds)
{
    // Only the four fields the ring reads are set; the rest stay default.
    const auto info = [](quint64 total, quint64 active, quint64 wired, quint64 compressed) {
        MemoryInfo m;
        m.totalBytes = total;
        m.activeBytes = active;
        m.wiredBytes = wired;
        m.compressedBytes = compressed;
        return m;
    };
    // Ends are cumulative fractions of the total, clamped to 1: for 16 GiB, active 4/16 = 0.25,
    // plus wired 2/16 gives 0.375, plus compressed 1/16 gives 0.4375; for total 100 with 70, 40
    // and 10, the sums 1.1 and 1.2 clamp to 1.
    const struct
    {
        MemoryInfo info;
        QList<double> ends;
    } cases[] = {
        {info(16 * kGibibyte, 4 * kGibibyte, 2 * kGibibyte, 1 * kGibibyte), {0.25, 0.375, 0.4375}},
        {info(0, 0, 0, 0), {0, 0, 0}},               // nothing drawn
        {info(0, 1, 0, 0), {1, 1, 1}},               // a total of 0 divides by 1
        {info(100, 70, 40, 10), {0.7, 1, 1}},        // past the full circle: cut there
        {info(100, 0, 30, 0), {0, 0.3, 0.3}},        // wired alone starts at 12 o'clock
    };
    for (const auto &c : cases) {
        const QList<double> ends = ringArcEnds(c.info);
        // Asserted, not expected, so the loop below never indexes past the list.
        ASSERT_EQ(ends.size(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_DOUBLE_EQ(ends[i], c.ends[i]) << c.info.totalBytes << " arc " << i;
    }
}

TEST(RamBoosterDisplay, ChartPoints)
{
    const struct
    {
        QList<double> history;
        // Points spread evenly over the width, and the lowest value sits at the bottom (y =
        // height) and the highest at the top (y = 0): for 0.50, 0.60 and 0.55 the spread is 0.10,
        // and 0.55 lies halfway, at y = 17.5. In the third case the spread 0.005 is raised to
        // 0.01, so 0.505 also lands halfway.
        QList<QPointF> line;
    } cases[] = {
        {{0.50, 0.60, 0.55}, {{0, 35}, {50, 0}, {100, 17.5}}},
        {{0.4, 0.4, 0.4}, {{0, 35}, {50, 35}, {100, 35}}},          // spread 0: all on the bottom edge
        {{0.500, 0.505, 0.5}, {{0, 35}, {50, 17.5}, {100, 35}}},    // spread under 0.01 counts as 0.01
        {{0.7}, {{0, 35}}},
        {{}, {}},
    };
    for (const auto &c : cases) {
        const QList<QPointF> line = chartLine(c.history, 100, 35);
        ASSERT_EQ(line.size(), c.line.size());
        for (qsizetype i = 0; i < line.size(); ++i) {
            EXPECT_NEAR(line[i].x(), c.line[i].x(), 1e-9) << i;
            EXPECT_NEAR(line[i].y(), c.line[i].y(), 1e-9) << i;
        }
        const QList<QPointF> area = chartArea(c.history, 100, 35);
        if (line.isEmpty()) {
            EXPECT_TRUE(area.isEmpty());
            continue;
        }
        // The area is the line followed by the bottom-right corner, the bottom-left corner and the
        // line's first point again to close the shape, hence three extra points.
        ASSERT_EQ(area.size(), line.size() + 3);
        EXPECT_EQ(area.mid(0, line.size()), line);
        EXPECT_EQ(area[line.size()], QPointF(100, 35));
        EXPECT_EQ(area[line.size() + 1], QPointF(0, 35));
        EXPECT_EQ(area.last(), line.first());
    }
}

TEST(RamBoosterDisplay, ShareAndBarTone)
{
    // Share is bytes over total as a percent with one decimal; the tone is Hot above 10 %, Warm
    // above 5 % up to 10 %, and Faded at or below 5 %, so exact boundaries fall into the lower
    // tone.
    const struct
    {
        quint64 bytes;
        quint64 total;
        const char *share;
        BarTone tone;
    } cases[] = {
        {100, 1000, "10.0%", BarTone::Warm},           // exactly 10 %
        {10001, 100000, "10.0%", BarTone::Hot},        // 10.01 %
        {50, 1000, "5.0%", BarTone::Faded},            // exactly 5 %
        {501, 10000, "5.0%", BarTone::Warm},
        {1234, 10000, "12.3%", BarTone::Hot},
        {4, 10000, "0.0%", BarTone::Faded},
        {0, 1000, "0.0%", BarTone::Faded},
        {2, 0, "200.0%", BarTone::Hot},                // a total of 0 counts as 1 byte
    };
    for (const auto &c : cases) {
        EXPECT_EQ(shareText(c.bytes, c.total), QString::fromUtf8(c.share)) << c.bytes << "/" << c.total;
        EXPECT_EQ(barTone(c.bytes, c.total), c.tone) << c.bytes << "/" << c.total;
    }
}

TEST(RamBoosterDisplay, CountsAndIntervals)
{
    EXPECT_EQ(appCountText(0), QStringLiteral("0 apps"));
    // There is no singular form: 1 reads "1 apps".
    EXPECT_EQ(appCountText(1), QStringLiteral("1 apps"));
    EXPECT_EQ(appCountText(12), QStringLiteral("12 apps"));
    EXPECT_EQ(processCountText(3), QStringLiteral("3 processes"));
    EXPECT_EQ(pidText(4242), QStringLiteral("PID 4242"));

    const struct
    {
        double seconds;
        int segment;
    } segments[] = {{5, 0}, {10, 1}, {30, 2}, {7, 2}, {0.1, 2}};
    for (const auto &c : segments)
        EXPECT_EQ(intervalSegment(c.seconds), c.segment) << c.seconds;
    const struct
    {
        int segment;
        double seconds;
    } intervals[] = {{0, 5}, {1, 10}, {2, 30}, {3, 30}, {-1, 30}};
    for (const auto &c : intervals)
        EXPECT_EQ(intervalOfSegment(c.segment), c.seconds) << c.segment;
}

TEST(RamBoosterDisplay, MemoryAndPercentTextsUnderACommaLocale)
{
    TestSupport::CommaLocale comma;
    // The test is skipped when the helper reports no active locale, since a comma-decimal locale
    // is what is being exercised.
    if (comma.active().empty())
        GTEST_SKIP() << "no comma-decimal locale available and localedef could not make one";
    // Under the comma locale the output still uses a dot: 1'610'612'736 is 1.5 * 2^30 bytes and
    // reads "1.5 GB".
    EXPECT_EQ(RamBoosterDisplay::memoryText(17'179'869'184), QStringLiteral("16 GB"));
    EXPECT_EQ(RamBoosterDisplay::memoryText(1'610'612'736), QStringLiteral("1.5 GB"));
    // Beyond the signed range the count shows as the largest, never as a negative one.
    EXPECT_EQ(RamBoosterDisplay::memoryText(std::numeric_limits<quint64>::max()),
              RamBoosterDisplay::memoryText(quint64(std::numeric_limits<qint64>::max())));
    EXPECT_FALSE(RamBoosterDisplay::memoryText(std::numeric_limits<quint64>::max()).startsWith(QLatin1Char('-')));
    EXPECT_EQ(RamBoosterDisplay::percentText(0), QStringLiteral("0%"));
    EXPECT_EQ(RamBoosterDisplay::percentText(75), QStringLiteral("75%"));
}
