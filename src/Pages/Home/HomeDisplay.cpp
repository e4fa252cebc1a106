/*
 * Turns the Home page's raw figures into the texts, colours, bar widths and card data QML shows. A
 * health score chooses a label, colour, gradient and a status message in English or Arabic.
 * Storage bytes become gigabytes in powers of 1000, and memory bytes become gigabytes in powers of
 * 1024. The quick-action table becomes QVariantMap cards worded in the chosen language. Rates,
 * percents, temperatures and storage shares come from the shared formatters, so the wording
 * matches the other pages.
 */
#include "HomeDisplay.h"

#include "AppState.h"
#include "Platform/Format.h"
#include "Platform/MemInfo.h"
#include "Engine/Formatter.h"
#include "Pages/Home/HomeTexts.h"
#include "Pages/Monitor/MonitorDisplay.h"
#include "Engine/StorageBarViewModel.h"

#include <QVariantMap>

#include <algorithm>
#include <cmath>

namespace {

// A score of 70 or more counts as healthy; 69 gives "Needs Attention" with the warning colour.
constexpr int kHealthyFrom = 70;

// The status message's bands, tried top to bottom; a score in none of them
// gets the critical message.
struct Band
{
    // Both bounds are inclusive.
    int from;
    int to;
    const char *english;
    const char *arabic;
};
// For example, 85 falls in the first band, 79 in the second and 45 in the third; 30, 101 and
// negative scores match none and get the critical message.
constexpr Band kBands[] = {
    {80, 100, "Your computer is in great shape! ✨", "جهازك بحالة ممتازة! ✨"},
    {60, 79, "Some cleaning recommended", "يُنصح ببعض التنظيف"},
    {40, 59, "Your computer needs attention", "جهازك يحتاج اهتمام"},
};
// Its bounds are never compared; it is only the fallback.
constexpr Band kCritical = {0, 0, "Critical — clean now!", "حرج — نظّف الآن!"};

constexpr double kGigabyte = 1e9;            // storage
constexpr double kGibibyte = 1073741824.0;   // memory, 2^30

double memoryGigabytes(double physicalBytes)
{
    return physicalBytes / kGibibyte;
}

} // namespace

HomeDisplay::HomeDisplay(QObject *parent)
    : QObject(parent)
{
}

bool HomeDisplay::isHealthy(int score)
{
    return score >= kHealthyFrom;
}

QString HomeDisplay::healthGradient(int score)
{
    return isHealthy(score) ? QStringLiteral("healthGoodGradient") : QStringLiteral("healthBadGradient");
}

QString HomeDisplay::healthColor(int score)
{
    return isHealthy(score) ? QStringLiteral("success") : QStringLiteral("warning");
}

QString HomeDisplay::statusLabel(int score)
{
    return isHealthy(score) ? QStringLiteral("System Healthy") : QStringLiteral("Needs Attention");
}

QString HomeDisplay::statusMessage(int score, bool arabic)
{
    const Band *band = &kCritical;
    for (const Band &b : kBands) {
        // The first band that holds the score wins.
        if (score >= b.from && score <= b.to) {
            band = &b;
            break;
        }
    }
    return QString::fromUtf8(arabic ? band->arabic : band->english);
}

QString HomeDisplay::scoreText(int score)
{
    return QString::number(score);
}

QString HomeDisplay::cleanedText(qint64 bytes)
{
    // For example, 2500000000 bytes give "Cleaned: 2.5 GB".
    return Format::printf("Cleaned: %.1f GB", double(bytes) / kGigabyte);
}

QString HomeDisplay::rateText(quint64 bytesPerSecond)
{
    return Formatter::rateText(bytesPerSecond);
}

QString HomeDisplay::cpuLoadText(double fraction)
{
    return Formatter::percentText(fraction);
}

QString HomeDisplay::temperatureText(double celsius)
{
    // The Monitor's temperature card words a reading the same way.
    return MonitorDisplay::temperatureValue(celsius);
}

QString HomeDisplay::ramUsedText(double physicalBytes, double fraction)
{
    // Used memory is the total in GiB times the fraction; for example, 16 GiB at 0.5 gives "8.0".
    return Format::printf("%.1f", memoryGigabytes(physicalBytes) * fraction);
}

// For example, 15.5 GiB gives "/ 16 GB".
QString HomeDisplay::ramTotalText(double physicalBytes)
{
    // std::llround rounds halves away from zero, unlike "%.0f".
    return Format::printf("/ %lld GB", static_cast<long long>(std::llround(memoryGigabytes(physicalBytes))));
}

QList<double> HomeDisplay::memorySegments(double width, double fraction)
{
    // `fraction > 0` is false for NaN as well.
    const double u = fraction > 0 ? std::min(fraction, 1.0) : 0.0;
    // The fraction is clamped to 0..1 and split 70/30; for example, a width of 200 at 0.5 gives 70
    // and 30.
    return {width * u * 0.7, width * u * 0.3};
}

double HomeDisplay::storagePercent(qint64 used, qint64 capacity)
{
    return StorageBarViewModel::percentOf(used, capacity);
}

QString HomeDisplay::storageUsedText(qint64 used)
{
    return Format::printf("%.1f GB", double(used) / kGigabyte);
}

QString HomeDisplay::storageCapacityText(qint64 capacity)
{
    // The capacity is rounded to whole gigabytes by "%.0f".
    return Format::printf("%.0f GB", double(capacity) / kGigabyte);
}

QString HomeDisplay::storagePercentText(double share)
{
    return Formatter::percentText(share);
}

QString HomeDisplay::storagePercentColor(double share)
{
    return StorageBarViewModel::isCriticalPercent(share) ? QStringLiteral("warning") : QStringLiteral("accent");
}

QList<double> HomeDisplay::storageSegments(double width, double share)
{
    // The share is not clamped here; the three parts always add up to width × share.
    return {width * share * 0.35, width * share * 0.4, width * share * 0.25};
}

QList<HomeDisplay::QuickAction> HomeDisplay::quickActions()
{
    // The first card names a theme gradient and leaves its colours empty; the other two leave the
    // gradient name empty and give explicit start and end colours.
    return {
        {"sparkles", AppState::SmartClean, "accentGradient", {}, {}, HomeTexts::SmartCleanTitle,
         HomeTexts::SmartCleanSubtitle},
        {"archivebox.fill", AppState::AppUninstaller, "", QColor::fromRgbF(1.0f, 0.55f, 0.15f),
         QColor::fromRgbF(1.0f, 0.75f, 0.25f), HomeTexts::AppsTitle, HomeTexts::AppsSubtitle},
        {"chart.bar.fill", AppState::SystemMonitor, "", QColor::fromRgbF(0.5f, 0.25f, 0.95f),
         QColor::fromRgbF(0.3f, 0.5f, 1.0f), HomeTexts::MonitorTitle, HomeTexts::MonitorSubtitle},
    };
}

QVariantList HomeDisplay::quickActionCards(bool arabic)
{
    const auto table = HomeTexts::table();
    // Picks the Arabic or English column of the text table for a key.
    const auto word = [&](int key) {
        return QString::fromUtf8(arabic ? table[key].arabic : table[key].english);
    };
    QVariantList cards;
    for (const QuickAction &action : quickActions()) {
        cards.append(QVariantMap{
            {QStringLiteral("icon"), QString::fromLatin1(action.icon)},
            {QStringLiteral("page"), action.page},
            {QStringLiteral("title"), word(action.titleKey)},
            {QStringLiteral("subtitle"), word(action.subtitleKey)},
            {QStringLiteral("themeGradient"), QString::fromLatin1(action.themeGradient)},
            {QStringLiteral("gradientStart"), action.gradientStart},
            {QStringLiteral("gradientEnd"), action.gradientEnd},
        });
    }
    return cards;
}

double HomeDisplay::physicalMemoryBytes()
{
    const auto counters = MemInfo::readCounters();
    // Without readable counters the total is 0, so the memory texts then show zero.
    return counters ? double(counters->total) : 0.0;
}
