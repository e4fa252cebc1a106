/*
 * Pins MonitorDisplay's static formatting rules with tables of edge values: temperature, fan and
 * battery cards, gauges, process rows, mini bars, network rows and the storage bar layout, plus
 * the MonitorTab name and symbol helpers and MonitorTexts. Band thresholds are checked just below
 * and exactly at each boundary, and each row is compared on value text, subtitle and colour name
 * together. Several rows show that the printed number is rounded while the band comes from the
 * unrounded value, and that halves round to even.
 */
#include "Pages/Monitor/MonitorDisplay.h"
#include "Models/AppProcessInfo.h"
#include "Models/Models.h"
#include "Pages/Monitor/MonitorTab.h"
#include "Pages/Monitor/MonitorTexts.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct TemperatureCase
{
    // Reading in degrees Celsius; any negative value means no reading.
    double t;
    const char *value;
    const char *subtitle;
    const char *color;
};

TEST(MonitorDisplay, TemperatureCardAcrossItsEdges)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Any negative reading, even -0.4, shows N/A. NaN also shows N/A but is coloured danger, not
    // success. Bands change at 45, 65 and 80 on the raw value, so 44.9 shows 45°C yet stays Cool,
    // and 64.99 shows 65°C yet stays Normal.
    const TemperatureCase cases[] = {
        {-1, "N/A", "Not available", "success"},
        {-0.4, "N/A", "Not available", "success"},
        {nan, "N/A", "Not available", "danger"},
        {0, "0°C", "Cool", "success"},
        {44.9, "45°C", "Cool", "success"},
        {45, "45°C", "Normal", "accent"},
        {64.99, "65°C", "Normal", "accent"},
        {65, "65°C", "Warm", "warning"},
        {79.9, "80°C", "Warm", "warning"},
        {80, "80°C", "Hot", "danger"},
        {52.5, "52°C", "Normal", "accent"}, // C rounding: ties to even
    };
    for (const TemperatureCase &c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_EQ(MonitorDisplay::temperatureValue(c.t), QString::fromUtf8(c.value));
        EXPECT_EQ(MonitorDisplay::temperatureSubtitle(c.t), QString::fromUtf8(c.subtitle));
        EXPECT_EQ(MonitorDisplay::tempColor(c.t), QString::fromUtf8(c.color));
    }
    // The status words on their own, for a reading below 0 the status is
    // never consulted but still follows its table.
    EXPECT_EQ(MonitorDisplay::tempStatus(-1), QStringLiteral("Cool"));
}

struct FanCase
{
    // Zero and negative speeds show N/A; bands change at 2000 and 4000 RPM.
    int rpm;
    const char *value;
    const char *subtitle;
};

TEST(MonitorDisplay, FanCardAcrossItsEdges)
{
    const FanCase cases[] = {
        {-5, "N/A", "Not available"},
        {0, "N/A", "Not available"},
        {1, "1 RPM", "Quiet"},
        {1800, "1800 RPM", "Quiet"},
        {1999, "1999 RPM", "Quiet"},
        {2000, "2000 RPM", "Normal"},
        {3999, "3999 RPM", "Normal"},
        {4000, "4000 RPM", "High"},
        {12000, "12000 RPM", "High"},
    };
    for (const FanCase &c : cases) {
        SCOPED_TRACE(c.rpm);
        EXPECT_EQ(MonitorDisplay::fanValue(c.rpm), QString::fromUtf8(c.value));
        EXPECT_EQ(MonitorDisplay::fanSubtitle(c.rpm), QString::fromUtf8(c.subtitle));
    }
}

TEST(MonitorDisplay, FanTextHasNoDigitGroupingUnderAGroupingLocale)
{
    // Under the grouping locale that CommaLocale sets for its scope, fan and percent texts still
    // print 12345 ungrouped and use a dot for decimals.
    TestSupport::CommaLocale comma;
    EXPECT_EQ(MonitorDisplay::fanValue(12345), QStringLiteral("12345 RPM"));
    // 12.25 is exact in binary, so the one-decimal tie rounds to even and gives 12.2.
    EXPECT_EQ(MonitorDisplay::percentDetail(12.25), QStringLiteral("12.2%"));
}

struct BatteryCase
{
    double level;
    bool charging;
    double hours;
    const char *value;
    const char *subtitle;
    const char *color;
};

TEST(MonitorDisplay, BatteryCard)
{
    // Colour depends on the level alone: 20 is danger and 20.5 is success, though both show 20%,
    // and 20.51 shows 21%. The subtitle is Charging whenever charging; otherwise it gives the
    // hours to one decimal, with 1.25 giving 1.2.
    const BatteryCase cases[] = {
        {20, false, 1.25, "20%", "1.2 hrs remaining", "danger"},
        {20.5, false, 3, "20%", "3.0 hrs remaining", "success"},
        {20.51, true, 3, "21%", "Charging", "success"},
        {75, true, 0, "75%", "Charging", "success"},
        {5, false, 0, "5%", "0.0 hrs remaining", "danger"},
        {100, false, 0, "100%", "0.0 hrs remaining", "success"},
    };
    for (const BatteryCase &c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(MonitorDisplay::batteryValue(c.level), QString::fromUtf8(c.value));
        EXPECT_EQ(MonitorDisplay::batterySubtitle(c.charging, c.hours), QString::fromUtf8(c.subtitle));
        EXPECT_EQ(MonitorDisplay::batteryColor(c.level), QString::fromUtf8(c.color));
    }
}

TEST(MonitorDisplay, GaugeNumberProgressAndBadge)
{
    // Whole-number text with ties to even, so 12.5 gives 12, and no cap at 100.
    EXPECT_EQ(MonitorDisplay::gaugeNumber(45.6), QStringLiteral("46"));
    EXPECT_EQ(MonitorDisplay::gaugeNumber(12.5), QStringLiteral("12"));
    EXPECT_EQ(MonitorDisplay::gaugeNumber(130), QStringLiteral("130"));
    // Progress is value over scale clamped to 0..1: 45.6/100 gives 0.456 and 130/100 gives 1.
    EXPECT_DOUBLE_EQ(MonitorDisplay::gaugeProgress(45.6, 100), 0.456);
    EXPECT_DOUBLE_EQ(MonitorDisplay::gaugeProgress(130, 100), 1.0);
    EXPECT_DOUBLE_EQ(MonitorDisplay::gaugeProgress(100, 100), 1.0);
    EXPECT_DOUBLE_EQ(MonitorDisplay::gaugeProgress(0, 100), 0.0);
    // No positive scale: an empty ring, never a division by zero.
    EXPECT_DOUBLE_EQ(MonitorDisplay::gaugeProgress(50, 0), 0.0);
    EXPECT_DOUBLE_EQ(MonitorDisplay::gaugeProgress(50, -10), 0.0);
    // A NaN value also gives an empty ring.
    EXPECT_DOUBLE_EQ(MonitorDisplay::gaugeProgress(std::nan(""), 100), 0.0);
    EXPECT_EQ(MonitorDisplay::coresBadge(8), QStringLiteral("8 cores"));
    EXPECT_EQ(MonitorDisplay::percentDetail(62.5), QStringLiteral("62.5%"));
    // One decimal place: 3.04 gives 3.0, and 9.96 rounds up to 10.0.
    EXPECT_EQ(MonitorDisplay::gigabyteDetail(3.04), QStringLiteral("3.0 GB"));
    EXPECT_EQ(MonitorDisplay::availableLabel(9.96), QStringLiteral("10.0 GB available"));
}

TEST(MonitorTab, RawValuesSymbolsAndOrder)
{
    MonitorTab tabs;
    // allCases is read through the meta-object by property name and holds the tab numbers 0 to
    // kCount-1 in order.
    const QVariantList all = tabs.property("allCases").toList();
    ASSERT_EQ(all.size(), MonitorTab::kCount);
    // Labels and symbol names by tab number; the DataUsage tab's raw value is "Data".
    const char *labels[] = {"Overview", "Processes", "Network", "Data", "Storage"};
    const char *symbols[] = {"gauge.with.dots.needle.bottom.50percent", "list.bullet.rectangle", "network",
                             "chart.bar.xaxis", "internaldrive"};
    for (int i = 0; i < MonitorTab::kCount; ++i) {
        EXPECT_EQ(all[i].toInt(), i);
        const auto tab = static_cast<MonitorTab::Tab>(i);
        EXPECT_EQ(MonitorTab::rawValue(tab), QLatin1String(labels[i]));
        EXPECT_EQ(MonitorTab::symbol(tab), QLatin1String(symbols[i]));
        EXPECT_EQ(MonitorTab::fromRawValue(QLatin1String(labels[i])), tab);
        // fromRaw gives the same tab as an int.
        EXPECT_EQ(tabs.fromRaw(QLatin1String(labels[i])), i);
    }
    EXPECT_EQ(MonitorTab::fromRawValue(QStringLiteral("Data")), MonitorTab::DataUsage);
    // Out-of-range numbers give empty label and symbol text.
    EXPECT_EQ(tabs.label(-1), QString());
    EXPECT_EQ(tabs.label(5), QString());
    EXPECT_EQ(tabs.symbolName(5), QString());
}

TEST(MonitorTab, RefusesAnyOtherText)
{
    // Only the exact labels parse. Other letter case, surrounding spaces, empty or null text and
    // the enumerator names are all refused, as nullopt from fromRawValue and -1 from fromRaw.
    const QString refused[] = {QStringLiteral("data"), QStringLiteral("Overview "), QString(), QStringLiteral(""),
                               QStringLiteral("dataUsage"), QStringLiteral("DataUsage"), QStringLiteral(" Data"),
                               QStringLiteral("OVERVIEW")};
    MonitorTab tabs;
    for (const QString &raw : refused) {
        SCOPED_TRACE(raw.toStdString());
        EXPECT_EQ(MonitorTab::fromRawValue(raw), std::nullopt);
        EXPECT_EQ(tabs.fromRaw(raw), -1);
    }
}

TEST(MonitorTexts, EnglishInBothLanguages)
{
    Tidewisp::MonitorTexts texts;
    EXPECT_EQ(texts.title(), QStringLiteral("System Monitor"));
    EXPECT_EQ(texts.subtitle(), QStringLiteral("Real-time performance monitoring"));
    EXPECT_EQ(texts.totalPrefix(), QStringLiteral("Total: "));
    // Every key has non-empty English text, and asking for Arabic returns that same English text.
    for (int key = 0; key < Tidewisp::MonitorTexts::KeyCount; ++key) {
        EXPECT_FALSE(texts.text(key, false).isEmpty()) << key;
        EXPECT_EQ(texts.text(key, true), texts.text(key, false)) << key;
    }
}

} // namespace

namespace {

TEST(MonitorDisplay, ProcessRowColoursAndTexts)
{
    const struct
    {
        double cpu;
        const char *color;
        const char *text;
    } cases[] = {
        {0, "success", "0.0%"},      {9.99, "success", "10.0%"}, {10, "accent", "10.0%"},
        {29.9, "accent", "29.9%"},   {30, "warning", "30.0%"},   {59.9, "warning", "59.9%"},
        {60, "danger", "60.0%"},     {150, "danger", "150.0%"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cpu);
        EXPECT_EQ(MonitorDisplay::cpuColor(c.cpu), QLatin1String(c.color));
        EXPECT_EQ(MonitorDisplay::percentDetail(c.cpu), QLatin1String(c.text));
    }
    // NaN is coloured danger.
    EXPECT_EQ(MonitorDisplay::cpuColor(std::nan("")), QStringLiteral("danger"));
    // The first three ranks are accent and later ones are textMuted.
    EXPECT_EQ(MonitorDisplay::rankColor(1), QStringLiteral("accent"));
    EXPECT_EQ(MonitorDisplay::rankColor(3), QStringLiteral("accent"));
    EXPECT_EQ(MonitorDisplay::rankColor(4), QStringLiteral("textMuted"));
    EXPECT_EQ(MonitorDisplay::rankColor(10), QStringLiteral("textMuted"));
    // Memory rounds to whole megabytes; count prints without digit grouping.
    EXPECT_EQ(MonitorDisplay::processMemory(1234.6), QStringLiteral("1235 MB"));
    EXPECT_EQ(MonitorDisplay::processMemory(0.4), QStringLiteral("0 MB"));
    EXPECT_EQ(MonitorDisplay::count(1234567), QStringLiteral("1234567"));
}

TEST(MonitorDisplay, MiniBarEdges)
{
    const struct
    {
        double value;
        double fill;
    } cases[] = {{0, 0}, {0.5, 0.5}, {1, 1}, {1.7, 1}, {-0.2, 0}, {std::nan(""), 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_DOUBLE_EQ(MonitorDisplay::miniBarFill(c.value), c.fill);
        EXPECT_DOUBLE_EQ(24 * MonitorDisplay::miniBarFill(c.value), 24 * c.fill);
    }
}

TEST(MonitorDisplay, HighestCpuTakesTheHeadOfTheList)
{
    // An empty list shows 0%.
    EXPECT_EQ(MonitorDisplay::highestCpu({}), QStringLiteral("0%"));
    QList<AppProcessInfo> list{AppProcessInfo(QStringLiteral("a"), 12.6, 100, 1),
                               AppProcessInfo(QStringLiteral("b"), 90, 50, 2)};
    // Only the first process counts, not the busiest, so b's 90 is ignored. a's 12.6 shows as 13%,
    // and 12.5 ties to even and shows 12%.
    EXPECT_EQ(MonitorDisplay::highestCpu(list), QStringLiteral("13%"));
    list.first() = AppProcessInfo(QStringLiteral("a"), 12.5, 100, 1);
    EXPECT_EQ(MonitorDisplay::highestCpu(list), QStringLiteral("12%"));
}

TEST(MonitorDisplay, InterfaceRowByActiveAlone)
{
    // Symbol and colour depend only on the active flag.
    EXPECT_EQ(MonitorDisplay::interfaceSymbol(true), QStringLiteral("wifi"));
    EXPECT_EQ(MonitorDisplay::interfaceColor(true), QStringLiteral("success"));
    EXPECT_EQ(MonitorDisplay::interfaceSymbol(false), QStringLiteral("wifi.slash"));
    EXPECT_EQ(MonitorDisplay::interfaceColor(false), QStringLiteral("textMuted"));
}

TEST(MonitorDisplay, StorageTextsAndBarSegments)
{
    EXPECT_EQ(MonitorDisplay::storageHeader(0, 0), QStringLiteral("0 GB / 0 GB"));
    // Both sides round to whole gigabytes, so 245.5 gives 246; storageWhole(12.5) gives 12, ties
    // to even.
    EXPECT_EQ(MonitorDisplay::storageHeader(245.5, 494.38), QStringLiteral("246 GB / 494 GB"));
    EXPECT_EQ(MonitorDisplay::storageLegend(12.34), QStringLiteral("12.3 GB"));
    EXPECT_EQ(MonitorDisplay::storageWhole(12.5), QStringLiteral("12 GB"));

    struct Case
    {
        const char *what;
        double width;
        QList<double> fractions;
        QList<double> xs;
        QList<double> widths;
    };
    // Six segments come back: five categories, then the remaining track. Each category is its
    // fraction times the width, and the next one starts 2 after the previous end. The track runs
    // from its x to the bar's end, never below 0. In "shares" at width 100 the widths are 10, 20,
    // 0, 30 and 10 at x 0, 12, 34, 36 and 68, so the track at 80 gets 100-80=20.
    const Case cases[] = {
        // Capacity 0: every fraction 0, zero-width segments with their gaps,
        // and the track takes the rest.
        {"capacity 0", 200, {0, 0, 0, 0, 0}, {0, 2, 4, 6, 8, 10}, {0, 0, 0, 0, 0, 190}},
        {"shares", 100, {0.1, 0.2, 0, 0.3, 0.1}, {0, 12, 34, 36, 68, 80}, {10, 20, 0, 30, 10, 20}},
        // The categories exceed the space: no clamping, the row runs past
        // the bar's end and the track has nothing left.
        {"over full", 100, {0.5, 0.3, 0.2, 0.1, 0.1}, {0, 52, 84, 106, 118, 130}, {50, 30, 20, 10, 10, 0}},
        // Missing fractions count as 0.
        {"short list", 50, {0.5}, {0, 27, 29, 31, 33, 35}, {25, 0, 0, 0, 0, 15}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QList<MonitorDisplay::Segment> segments = MonitorDisplay::storageSegments(c.width, c.fractions);
        // Always six entries, even for a short fraction list.
        ASSERT_EQ(segments.size(), 6);
        for (int i = 0; i < 6; ++i) {
            EXPECT_DOUBLE_EQ(segments[i].x, c.xs[i]) << i;
            EXPECT_DOUBLE_EQ(segments[i].width, c.widths[i]) << i;
        }
    }
    // Widening the bar widens every segment in proportion.
    const auto narrow = MonitorDisplay::storageSegments(100, {0.1, 0.2, 0.3, 0.1, 0.05});
    const auto wide = MonitorDisplay::storageSegments(300, {0.1, 0.2, 0.3, 0.1, 0.05});
    for (int i = 0; i < 5; ++i)
        EXPECT_DOUBLE_EQ(wide[i].width, 3 * narrow[i].width) << i;
}

} // namespace
