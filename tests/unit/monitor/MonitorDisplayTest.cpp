#include "ViewModels/MonitorDisplay.h"
#include "ViewModels/MonitorTab.h"
#include "ViewModels/MonitorTexts.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct TemperatureCase
{
    double t;
    const char *value;
    const char *subtitle;
    const char *color;
};

TEST(MonitorDisplay, TemperatureCardAcrossItsEdges)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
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
    TestSupport::CommaLocale comma;
    EXPECT_EQ(MonitorDisplay::fanValue(12345), QStringLiteral("12345 RPM"));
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
    EXPECT_EQ(MonitorDisplay::gaugeNumber(45.6), QStringLiteral("46"));
    EXPECT_EQ(MonitorDisplay::gaugeNumber(12.5), QStringLiteral("12"));
    EXPECT_EQ(MonitorDisplay::gaugeNumber(130), QStringLiteral("130"));
    EXPECT_DOUBLE_EQ(MonitorDisplay::gaugeProgress(45.6, 100), 0.456);
    EXPECT_DOUBLE_EQ(MonitorDisplay::gaugeProgress(130, 100), 1.0);
    EXPECT_DOUBLE_EQ(MonitorDisplay::gaugeProgress(100, 100), 1.0);
    EXPECT_DOUBLE_EQ(MonitorDisplay::gaugeProgress(0, 100), 0.0);
    // No positive scale: an empty ring, never a division by zero.
    EXPECT_DOUBLE_EQ(MonitorDisplay::gaugeProgress(50, 0), 0.0);
    EXPECT_DOUBLE_EQ(MonitorDisplay::gaugeProgress(50, -10), 0.0);
    EXPECT_DOUBLE_EQ(MonitorDisplay::gaugeProgress(std::nan(""), 100), 0.0);
    EXPECT_EQ(MonitorDisplay::coresBadge(8), QStringLiteral("8 cores"));
    EXPECT_EQ(MonitorDisplay::percentDetail(62.5), QStringLiteral("62.5%"));
    EXPECT_EQ(MonitorDisplay::gigabyteDetail(3.04), QStringLiteral("3.0 GB"));
    EXPECT_EQ(MonitorDisplay::availableLabel(9.96), QStringLiteral("10.0 GB available"));
}

TEST(MonitorTab, RawValuesSymbolsAndOrder)
{
    MonitorTab tabs;
    const QVariantList all = tabs.property("allCases").toList();
    ASSERT_EQ(all.size(), MonitorTab::kCount);
    const char *labels[] = {"Overview", "Processes", "Network", "Data", "Storage"};
    const char *symbols[] = {"gauge.with.dots.needle.bottom.50percent", "list.bullet.rectangle", "network",
                             "chart.bar.xaxis", "internaldrive"};
    for (int i = 0; i < MonitorTab::kCount; ++i) {
        EXPECT_EQ(all[i].toInt(), i);
        const auto tab = static_cast<MonitorTab::Tab>(i);
        EXPECT_EQ(MonitorTab::rawValue(tab), QLatin1String(labels[i]));
        EXPECT_EQ(MonitorTab::symbol(tab), QLatin1String(symbols[i]));
        EXPECT_EQ(MonitorTab::fromRawValue(QLatin1String(labels[i])), tab);
        EXPECT_EQ(tabs.fromRaw(QLatin1String(labels[i])), i);
    }
    EXPECT_EQ(MonitorTab::fromRawValue(QStringLiteral("Data")), MonitorTab::DataUsage);
    EXPECT_EQ(tabs.label(-1), QString());
    EXPECT_EQ(tabs.label(5), QString());
    EXPECT_EQ(tabs.symbolName(5), QString());
}

TEST(MonitorTab, RefusesAnyOtherText)
{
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
    for (int key = 0; key < Tidewisp::MonitorTexts::KeyCount; ++key) {
        EXPECT_FALSE(texts.text(key, false).isEmpty()) << key;
        EXPECT_EQ(texts.text(key, true), texts.text(key, false)) << key;
    }
}

} // namespace
