/*
 * Checks the panel's pure formatting and geometry helpers from tables of inputs and expected
 * results, each row under SCOPED_TRACE so a failure names its case. The static MenuBarDisplay
 * functions turn loads, temperatures, fan speeds, rates, memory and storage figures into texts and
 * bar fractions. One MenuBarDisplay instance turns fractions into bar segments, and
 * TrayPanelPlacement::position places a 350 by 500 panel against an icon rect and a screen's
 * available rect. No test shares state with another.
 */
#include "Platform/Desktop/TrayPanelPlacement.h"
#include "Pages/MenuBar/MenuBarDisplay.h"

#include <QVariantMap>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Memory and rates are counted in binary GiB and storage in decimal GB, so 851 * GB of 1000 * GB
// is exactly 85.1 % used.
constexpr quint64 GiB = 1ull << 30;
constexpr qint64 GB = 1'000'000'000;

} // namespace

TEST(MenuBarDisplay, CpuCardTexts)
{
    struct Load { double usage; const char *text; };
    // The test expects load rounded to whole percent: 0.237 reads 24%, and 0.999 rounds up to
    // 100%.
    for (const Load &c : {Load{0, "0%"}, Load{0.237, "24%"}, Load{0.999, "100%"}}) {
        SCOPED_TRACE(c.usage);
        EXPECT_EQ(MenuBarDisplay::loadText(c.usage), QString::fromUtf8(c.text));
    }
    struct Temp { double celsius; const char *text; };
    // Negative and NaN readings both read N/A, while 0 is a real reading; 45.6 rounds to 46.
    for (const Temp &c : {Temp{-1, "N/A"}, Temp{std::nan(""), "N/A"}, Temp{0, "0°C"}, Temp{45.6, "46°C"}}) {
        SCOPED_TRACE(c.celsius);
        EXPECT_EQ(MenuBarDisplay::temperatureText(c.celsius), QString::fromUtf8(c.text));
    }
    // No unit and no grouping.
    struct Fan { int rpm; const char *text; };
    // Zero and negative speeds read N/A, so a stopped fan is not told apart from a missing one.
    for (const Fan &c : {Fan{-3, "N/A"}, Fan{0, "N/A"}, Fan{1, "1"}, Fan{2400, "2400"}, Fan{12000, "12000"}}) {
        SCOPED_TRACE(c.rpm);
        EXPECT_EQ(MenuBarDisplay::fanText(c.rpm), QString::fromUtf8(c.text));
    }
}

TEST(MenuBarDisplay, RatesHaveNoByteFormAndNoGigabyteForm)
{
    struct Case { quint64 rate; const char *text; };
    // Only zero gets a byte form: 1 byte reads 0.0 KB/s. 1,048,575 is one byte under 1 MiB, so it
    // stays in KB and 1023.999 rounds to 1024.0. A full GiB stays in MB as 1024.0.
    const Case cases[] = {
        {0, "0 B/s"},
        {1, "0.0 KB/s"},
        {500, "0.5 KB/s"},
        {1'048'575, "1024.0 KB/s"},
        {1'048'576, "1.0 MB/s"},
        {GiB, "1024.0 MB/s"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rate);
        EXPECT_EQ(MenuBarDisplay::rateText(c.rate), QString::fromUtf8(c.text));
    }
}

TEST(MenuBarDisplay, MemoryTexts)
{
    struct Physical { quint64 bytes; const char *text; };
    // Physical memory is floored to whole GiB: 16 GiB minus one byte reads 15, and anything under
    // 1 GiB reads 0.
    for (const Physical &c : {Physical{17'179'869'184ull, "/ 16 GB"}, Physical{17'179'869'183ull, "/ 15 GB"},
                              Physical{0, "/ 0 GB"}, Physical{GiB - 1, "/ 0 GB"}}) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(MenuBarDisplay::physicalMemoryText(c.bytes), QString::fromUtf8(c.text));
    }

    // Every pool that counts as available: exactly 8 GiB reads 8.0.
    MemoryInfo m;
    // Available is free 3 + inactive 2 + speculative 1 + purgeable 1 + external 1 = 8 GiB; adding
    // the 5 GiB active would read 13.0.
    m.totalBytes = 16 * GiB;
    m.freeBytes = 3 * GiB;
    m.inactiveBytes = 2 * GiB;
    m.speculativeBytes = GiB;
    m.purgeableBytes = GiB;
    m.externalBytes = GiB;
    m.activeBytes = 5 * GiB; // not available
    EXPECT_EQ(MenuBarDisplay::freeMemoryText(m), QStringLiteral("8.0"));

    // Memory style, " GB" to "G" and " MB" to "M"; smaller units untouched.
    struct App { quint64 bytes; const char *text; };
    // 1,288,490,189 bytes is just over 1.2 GiB and reads 1.2G, while an exact 2 GiB drops the
    // decimal. Zero reads Zero KB, and under 1 KB keeps bytes.
    const App apps[] = {
        {1'288'490'189ull, "1.2G"}, {2 * GiB, "2G"}, {512ull << 20, "512M"}, {800ull << 10, "800 KB"},
        {0, "Zero KB"}, {900, "900 bytes"},
    };
    for (const App &c : apps) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(MenuBarDisplay::appMemoryText(c.bytes), QString::fromUtf8(c.text));
    }
}

TEST(MenuBarDisplay, MemoryBarSharesOfTheTotal)
{
    struct Case { const char *name; quint64 total; quint64 available; double used; double free; };
    // Used is (total - available) / total and free is available / total: 16 and 4 give 0.75 and
    // 0.25. With 6 of 4 GiB available, used floors at 0 while free reads 1.5.
    const Case cases[] = {
        {"no total: an empty bar", 0, 5 * GiB, 0, 0},
        {"a quarter available", 16 * GiB, 4 * GiB, 0.75, 0.25},
        {"more available than the total: nothing used, not clamped", 4 * GiB, 6 * GiB, 0, 1.5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MemoryInfo m;
        m.totalBytes = c.total;
        m.freeBytes = c.available;
        const QList<double> shares = MenuBarDisplay::memoryFractions(m);
        ASSERT_EQ(shares.size(), 2);
        EXPECT_DOUBLE_EQ(shares[0], c.used);
        EXPECT_DOUBLE_EQ(shares[1], c.free);
    }
}

TEST(MenuBarDisplay, StorageSegmentsFreeSpaceAndWarning)
{
    struct Case
    {
        const char *name;
        qint64 used, capacity, system, apps, docs, mail;
        QList<double> shares; // system, apps, docs, mail, other
        const char *freeText;
        bool warns;
    };
    // Each category share is its bytes over capacity, and Other is the used space the categories
    // leave, floored at 0: 500 - 200 = 300 GB gives 0.3. The warning needs more than 85 %, and the
    // free text is capacity minus used, even when negative.
    const Case cases[] = {
        {"all categories 0: Other takes the whole used share", 400 * GB, 1000 * GB, 0, 0, 0, 0,
         {0, 0, 0, 0, 0.4}, "600 GB free", false},
        {"categories and the rest of the used space", 500 * GB, 1000 * GB, 100 * GB, 50 * GB, 20 * GB, 30 * GB,
         {0.1, 0.05, 0.02, 0.03, 0.3}, "500 GB free", false},
        {"categories above the used space: Other has no width", 100 * GB, 1000 * GB, 50 * GB, 50 * GB, 50 * GB,
         50 * GB, {0.05, 0.05, 0.05, 0.05, 0}, "900 GB free", false},
        {"capacity 0: no segment, blue, free space not clamped", 5 * GB, 0, GB, GB, GB, GB,
         {0, 0, 0, 0, 0}, "-5 GB free", false},
        {"exactly 85 % used stays blue", 850 * GB, 1000 * GB, 0, 0, 0, 0, {0, 0, 0, 0, 0.85}, "150 GB free", false},
        {"85.1 % used turns orange", 851 * GB, 1000 * GB, 0, 0, 0, 0, {0, 0, 0, 0, 0.851}, "149 GB free", true},
        {"more used than the capacity reads negative", 1100 * GB, 1000 * GB, 0, 0, 0, 0, {0, 0, 0, 0, 1.1},
         "-100 GB free", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QList<double> shares = MenuBarDisplay::storageFractions(c.used, c.capacity, c.system, c.apps, c.docs, c.mail);
        ASSERT_EQ(shares.size(), 5);
        // A tolerance is used because quotients such as 851 / 1000 are not exact in double.
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(shares[i], c.shares[i], 1e-12) << "segment " << i;
        EXPECT_EQ(MenuBarDisplay::freeSpaceText(c.used, c.capacity), QString::fromUtf8(c.freeText));
        EXPECT_EQ(MenuBarDisplay::freeSpaceWarns(c.used, c.capacity), c.warns);
    }

    // Category counts that would overflow when summed leave Other empty.
    const qint64 huge = std::numeric_limits<qint64>::max() / 2;
    // Four times max / 2 exceeds qint64; the expectation is an empty Other rather than a share
    // from a wrapped sum.
    EXPECT_EQ(MenuBarDisplay::storageFractions(100 * GB, 1000 * GB, huge, huge, huge, huge).last(), 0.0);
}

TEST(MenuBarDisplay, BarsAreLaidOutFromTheLeadingEdgeWithTheirGaps)
{
    MenuBarDisplay display;
    // Segments are reduced to (x, width) pairs so a whole row compares in one EXPECT_EQ.
    auto layout = [&](double width, const QList<double> &fractions, double gap) {
        QList<QPair<double, double>> out;
        for (const MonitorBarSegment &segment : display.barLayout(width, fractions, gap))
            out.append({segment.x, segment.width});
        return out;
    };
    using Row = QList<QPair<double, double>>;
    // Storage: empty categories still take their gaps before Other.
    EXPECT_EQ(layout(100, {0, 0, 0, 0, 0.4}, 1), (Row{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 40}, {45, 55}}));
    // Memory: used, available and the rest; gaps push a full bar past its end.
    EXPECT_EQ(layout(100, {0.75, 0.25}, 2), (Row{{0, 75}, {77, 25}, {104, 0}}));
    // Each fraction takes its share of 100 with a gap after it, and the last segment fills the
    // rest: 50 at 0, 25 at 52, then 21 at 79. In the full bar above, the rest starts at 104 and
    // its width floors at 0.
    EXPECT_EQ(layout(100, {0.5, 0.25}, 2), (Row{{0, 50}, {52, 25}, {79, 21}}));
}

TEST(TrayPanelPlacement, UnderTheIconAndInsideTheScreen)
{
    const QRect screen(0, 0, 1400, 900);
    const QSize panel(350, 500);
    struct Case { const char *name; QRect anchor; QRect available; QPoint at; };
    // The expected points, traced: with no anchor, 1400 - 8 - 350 at y 4. Under an icon, its
    // centre 712 minus half the panel, at the icon bottom 24 + 4. An icon at either edge is
    // clamped to 1050 or 0, and an icon in a bottom bar gets 876 - 4 - 500. A screen shorter than
    // the panel gives y 0.
    const Case cases[] = {
        {"no tray host: the top right", QRect(), screen, {1400 - 8 - 350, 4}},
        {"centred under an icon in a top bar", QRect(700, 0, 24, 24), screen, {712 - 175, 28}},
        {"an icon at the right edge: kept inside", QRect(1380, 0, 20, 24), screen, {1050, 28}},
        {"an icon at the left edge: kept inside", QRect(0, 0, 20, 24), screen, {0, 28}},
        {"an icon in a bottom bar: above it", QRect(700, 876, 24, 24), screen, {537, 876 - 4 - 500}},
        {"a second screen to the right", QRect(2100, 0, 24, 24), QRect(1400, 0, 1000, 800), {2112 - 175, 28}},
        {"a screen lower than the panel: its top", QRect(), QRect(0, 0, 800, 300), {800 - 8 - 350, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TrayPanelPlacement::position(c.anchor, panel, c.available), c.at);
    }
}
