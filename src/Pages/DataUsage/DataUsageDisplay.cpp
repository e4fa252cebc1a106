/*
 * Turns the store's figures into the words, theme colour names and symbol names that the Data
 * Usage view shows. Two constant tables drive the choices: capColor scans kCapColorRules from the
 * highest threshold down, and interfaceSymbol scans kIconRules in order, taking the first word
 * found. The rest are single formatting steps through Format.
 */
#include "Pages/DataUsage/DataUsageDisplay.h"

#include "Platform/Format.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Decimal gigabytes, as the cap is set.
constexpr double kBytesPerGigabyte = 1'000'000'000;

// Cap bar colours by the least fraction strictly above which they apply.
struct CapColorRule
{
    double above;
    const char *color;
};
// Must stay sorted by descending `above`: capColor returns the first rule the fraction exceeds, so
// 0.95 gives "danger" only because 0.9 is checked before 0.7.
constexpr CapColorRule kCapColorRules[] = {
    {0.9, "danger"},
    {0.7, "warning"},
};

// Interface pill symbols by a word of the display name, first match wins.
struct IconRule
{
    const char *word;
    const char *symbol;
};
// Order matters for a name holding two words: "Wi-Fi VPN" matches "Wi-Fi" first and gets "wifi".
constexpr IconRule kIconRules[] = {
    {"Wi-Fi", "wifi"},
    {"Ethernet", "cable.connector"},
    {"Cellular", "antenna.radiowaves.left.and.right"},
    {"VPN", "shield.lefthalf.filled"},
};

} // namespace

namespace DataUsageDisplay {

QString byteText(quint64 bytes)
{
    // Clamps to the qint64 maximum before the signed cast, which would otherwise turn a huge count
    // negative.
    return Format::byteCount(qint64(std::min<quint64>(bytes, quint64(std::numeric_limits<qint64>::max()))));
}

double capFill(double fraction)
{
    // Written as !(fraction > 0) so that NaN, which fails every comparison, also lands here.
    if (!(fraction > 0))
        return 0;
    return std::min(fraction, 1.0);
}

QString capColor(double fraction)
{
    // NaN fails this test and every rule, so it falls through to "success".
    if (fraction >= 1)
        return QStringLiteral("danger");
    for (const CapColorRule &rule : kCapColorRules) {
        if (fraction > rule.above)
            return QString::fromLatin1(rule.color);
    }
    return QStringLiteral("success");
}

QString capUsedText(quint64 totalBytes)
{
    return Format::printf("%.1f GB used", double(totalBytes) / kBytesPerGigabyte);
}

QString capLimitText(std::optional<double> capGB)
{
    // std::trunc drops the fraction, so a cap of 9.9 reads "of 9 GB" instead of being rounded up
    // by %.0f.
    return capGB ? Format::printf("of %.0f GB", std::trunc(*capGB)) : QString();
}

QString interfaceSymbol(const QString &displayName)
{
    for (const IconRule &rule : kIconRules) {
        // QString::contains is case-sensitive by default, so "wi-fi" falls through to "network".
        if (displayName.contains(QLatin1String(rule.word)))
            return QString::fromLatin1(rule.symbol);
    }
    return QStringLiteral("network");
}

QString rangeTitle(DataUsageViewModel::UsageRange range)
{
    using UsageRange = DataUsageViewModel::UsageRange;
    switch (range) {
    case UsageRange::Day:
        return QStringLiteral("Today");
    case UsageRange::Week:
        return QStringLiteral("Last 7 Days");
    case UsageRange::Month:
        return QStringLiteral("This Month");
    case UsageRange::Year:
        return QStringLiteral("Last 12 Months");
    }
    // Only reached for a value outside the four cases, such as a cast int, and gives an empty
    // title.
    return {};
}

} // namespace DataUsageDisplay
