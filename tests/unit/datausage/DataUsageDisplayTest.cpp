/*
 * Table tests for DataUsageDisplay's pure helpers. They cover the colour and fill of the cap bar
 * for a fraction of the cap, the used and limit texts, how byte text behaves beyond the signed
 * 64-bit range, the symbol chosen for an interface name, and the titles of the four ranges. Each
 * expected text uses a decimal point while the comma-decimal locale is active, so any
 * locale-dependent formatting would show up as a mismatch.
 */
#include "Pages/DataUsage/DataUsageDisplay.h"

#include "CommaLocaleTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Every rule runs under a comma-decimal C locale: the texts keep their points.
using DataUsageDisplayTest = TestSupport::CommaLocaleTest;

} // namespace

TEST_F(DataUsageDisplayTest, CapColourEdges)
{
    struct Case
    {
        double fraction;
        double fill;
        const char *color;
    };
    // Each band includes its upper edge: 0.7 is still success and 0.7001 is warning, and 0.9 is
    // warning while 0.9001 is danger. For 1.2 the fill stops at 1, while the colour stays danger.
    const Case cases[] = {
        {0, 0, "success"},       {0.7, 0.7, "success"},    {0.7001, 0.7001, "warning"},
        {0.9, 0.9, "warning"},   {0.9001, 0.9001, "danger"}, {1, 1, "danger"},
        {1.2, 1, "danger"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(DataUsageDisplay::capColor(c.fraction), QString::fromLatin1(c.color)) << c.fraction;
        EXPECT_DOUBLE_EQ(DataUsageDisplay::capFill(c.fraction), c.fill) << c.fraction;
    }
}

TEST_F(DataUsageDisplayTest, CapTexts)
{
    struct Case
    {
        quint64 total;
        std::optional<double> cap;
        const char *used;
        const char *limit;
    };
    // Used texts give gigabytes (1e9 bytes) with one decimal, so 1,500,000,000 reads 1.5. The
    // largest quint64, 18,446,744,073,709,551,615 bytes, reads 18446744073.7. No cap gives an
    // empty limit text, and a 0.5 GB cap reads "of 0 GB".
    const Case cases[] = {
        {0, std::nullopt, "0.0 GB used", ""},
        {1'500'000'000, 10.0, "1.5 GB used", "of 10 GB"},
        {1'549'999'999, 7.99, "1.5 GB used", "of 7 GB"},   // the cap's whole gigabytes, never rounded up
        {std::numeric_limits<quint64>::max(), 0.5, "18446744073.7 GB used", "of 0 GB"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(DataUsageDisplay::capUsedText(c.total), QString::fromLatin1(c.used)) << c.total;
        EXPECT_EQ(DataUsageDisplay::capLimitText(c.cap), QString::fromLatin1(c.limit)) << c.total;
    }
}

TEST_F(DataUsageDisplayTest, ByteTextSaturatesAboveTheSignedRange)
{
    // Any count above the largest qint64 renders the same text as the largest qint64, including
    // the largest quint64 itself.
    EXPECT_EQ(DataUsageDisplay::byteText(quint64(std::numeric_limits<qint64>::max()) + 1),
              DataUsageDisplay::byteText(quint64(std::numeric_limits<qint64>::max())));
    EXPECT_EQ(DataUsageDisplay::byteText(std::numeric_limits<quint64>::max()),
              DataUsageDisplay::byteText(quint64(std::numeric_limits<qint64>::max())));
    // 1,500,000 bytes must render with no comma at all, neither as a thousands separator nor as a
    // decimal comma from the locale.
    EXPECT_FALSE(DataUsageDisplay::byteText(1'500'000).contains(QLatin1Char(',')));
}

TEST_F(DataUsageDisplayTest, PillSymbolsAndRangeTitles)
{
    // "Ethernet 2" and "VPN (wg0)" show that a rule matches a rule word anywhere in the name. A
    // name that matches no rule, and the empty name, fall back to "network".
    const std::pair<const char *, const char *> symbols[] = {
        {"Wi-Fi", "wifi"},
        {"Ethernet 2", "cable.connector"},
        {"Cellular", "antenna.radiowaves.left.and.right"},
        {"VPN (wg0)", "shield.lefthalf.filled"},
        {"Wi-Fi VPN", "wifi"},   // the first rule found wins
        {"wi-fi", "network"},    // words match as written
        {"", "network"},
    };
    for (const auto &[name, symbol] : symbols)
        EXPECT_EQ(DataUsageDisplay::interfaceSymbol(QString::fromLatin1(name)), QString::fromLatin1(symbol)) << name;

    using Range = DataUsageViewModel::UsageRange;
    EXPECT_EQ(DataUsageDisplay::rangeTitle(Range::Day), QStringLiteral("Today"));
    EXPECT_EQ(DataUsageDisplay::rangeTitle(Range::Week), QStringLiteral("Last 7 Days"));
    EXPECT_EQ(DataUsageDisplay::rangeTitle(Range::Month), QStringLiteral("This Month"));
    EXPECT_EQ(DataUsageDisplay::rangeTitle(Range::Year), QStringLiteral("Last 12 Months"));
}
