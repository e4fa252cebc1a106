/*
 * Turns system readings into short menu-bar texts, bar fractions and colors. Most helpers are
 * static and delegate to Formatter, MonitorDisplay and StorageBarViewModel. Memory values are
 * divided in units of 2^30 bytes and storage values in units of 10^9, and the fraction lists are
 * meant for barLayout with matching color lists.
 */
#include "Pages/MenuBar/MenuBarDisplay.h"

#include "Platform/Format.h"
#include "Engine/Formatter.h"
#include "Pages/Monitor/MonitorDisplay.h"
#include "Engine/StorageBarViewModel.h"
#include "Platform/SystemColors.h"
#include "Utilities/TidewispPalette.h"

#include <algorithm>
#include <limits>

namespace {

constexpr double kGiB = 1073741824.0;
constexpr double kGB = 1e9;

// The capacity in units of 10^9, as the shares divide by it.
double capacityGB(qint64 capacity)
{
    return double(capacity) / kGB;
}

qint64 saturatingSum(std::initializer_list<qint64> values)
{
    qint64 sum = 0;
    for (qint64 v : values) {
        // On overflow the builtin has written a wrapped value, so the sum is clamped toward the
        // sign of the added value, and later values add to that clamp.
        if (__builtin_add_overflow(sum, v, &sum))
            sum = v > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    }
    return sum;
}

} // namespace

MenuBarDisplay::MenuBarDisplay(QObject *parent)
    : QObject(parent)
{
}

QString MenuBarDisplay::loadText(double cpuUsage)
{
    return Formatter::percentText(cpuUsage);
}

QString MenuBarDisplay::temperatureText(double celsius)
{
    return MonitorDisplay::temperatureValue(celsius);
}

QString MenuBarDisplay::fanText(int rpm)
{
    // Zero and negative readings show "N/A".
    if (rpm >= 1)
        return Format::printf("%d", rpm);
    return QStringLiteral("N/A");
}

QString MenuBarDisplay::freeMemoryText(const MemoryInfo &info)
{
    // For example, 8589934592 available bytes give "8.0".
    return Format::printf("%.1f", double(info.availableBytes()) / kGiB);
}

QString MenuBarDisplay::physicalMemoryText(quint64 bytes)
{
    // The shift truncates to whole units of 2^30, so 15.9 of them print "/ 15 GB".
    return Format::printf("/ %llu GB", static_cast<unsigned long long>(bytes >> 30));
}

QList<double> MenuBarDisplay::memoryFractions(const MemoryInfo &info)
{
    // A zero total returns zeros instead of dividing by zero.
    if (info.totalBytes == 0)
        return {0.0, 0.0};
    const double total = double(info.totalBytes);
    return {double(info.usedBytes()) / total, double(info.availableBytes()) / total};
}

QString MenuBarDisplay::appMemoryText(quint64 bytes)
{
    // byteCount takes qint64, so larger counts are clamped to its maximum first.
    QString text = Format::byteCount(qint64(std::min<quint64>(bytes, quint64(std::numeric_limits<qint64>::max()))),
                                     Format::ByteStyle::Memory);
    // This shortens a " GB" or " MB" unit to a single letter, for example "1.2 GB" to "1.2G".
    text.replace(QStringLiteral(" GB"), QStringLiteral("G"));
    text.replace(QStringLiteral(" MB"), QStringLiteral("M"));
    return text;
}

QString MenuBarDisplay::rateText(quint64 bytesPerSecond)
{
    return Formatter::rateText(bytesPerSecond);
}

double MenuBarDisplay::storagePercent(qint64 used, qint64 capacity)
{
    return StorageBarViewModel::percentOf(used, capacity);
}

QList<double> MenuBarDisplay::storageFractions(qint64 used, qint64 capacity, qint64 system, qint64 apps, qint64 docs,
                                               qint64 mail)
{
    const double total = capacityGB(capacity);
    // A zero or negative capacity gives five zeros, matching the five shares below.
    if (total <= 0)
        return {0.0, 0.0, 0.0, 0.0, 0.0};
    QList<double> out;
    for (qint64 category : {system, apps, docs, mail})
        out.append((double(category) / kGB) / total);
    const double categories = double(saturatingSum({system, apps, docs, mail})) / kGB;
    // The fifth share is used space outside the four kinds, floored at 0. For example, capacity
    // 500e9, used 300e9 and kinds totalling 250e9 give 50/500 = 0.1.
    out.append(std::max(double(used) / kGB - categories, 0.0) / total);
    return out;
}

QString MenuBarDisplay::freeSpaceText(qint64 used, qint64 capacity)
{
    // %.0f rounds, so 179.6 prints "180 GB free".
    return Format::printf("%.0f GB free", capacityGB(capacity) - double(used) / kGB);
}

bool MenuBarDisplay::freeSpaceWarns(qint64 used, qint64 capacity)
{
    return StorageBarViewModel::isCriticalPercent(storagePercent(used, capacity));
}

QList<MonitorBarSegment> MenuBarDisplay::barLayout(double width, const QList<double> &fractions, double gap) const
{
    return MonitorDisplay::rowSegments(width, fractions, gap);
}

namespace {
QColor themeColor(const char *key, float opacity = 1)
{
    // A key missing from the palette yields transparent, and opacity scales the alpha the color
    // already has.
    QColor color = TidewispPalette::find(QString::fromLatin1(key)).value_or(QColor(Qt::transparent));
    color.setAlphaF(color.alphaF() * opacity);
    return color;
}
} // namespace

QColor MenuBarDisplay::blue() const
{
    return QColor::fromRgbF(0.4f, 0.55f, 1.0f);
}

QColor MenuBarDisplay::green() const
{
    return QColor::fromRgbF(0.3f, 0.78f, 0.55f);
}

QList<QColor> MenuBarDisplay::memoryFills() const
{
    QColor available = green();
    // setAlphaF replaces the alpha outright, unlike themeColor's opacity, which multiplies it.
    available.setAlphaF(0.35f);
    return {green(), available, themeColor("fillSubtle")};
}

QList<QColor> MenuBarDisplay::storageColors() const
{
    const SystemColors::Color purple = SystemColors::purple();
    // Five colors in the same order as storageFractions' five shares, with danger kept at 70 % of
    // its palette alpha.
    return {themeColor("accent"), QColor::fromRgbF(0.4f, 0.6f, 1.0f), themeColor("warning"),
            QColor(purple.red, purple.green, purple.blue), themeColor("danger", 0.7f)};
}
