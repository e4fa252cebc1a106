/*
 * Turns RAM Booster figures into what its page draws: byte and percent texts, the pressure badge,
 * elapsed-time text, the memory ring's arc ends, chart point lists, bar tones and the interval
 * picker's segments. Every function is pure and reads only its arguments, the formatter and the
 * system palette, so each can be called from any place the page needs it.
 */
#include "Pages/RamBooster/RamBoosterDisplay.h"

#include "Platform/Format.h"
#include "Platform/SystemColors.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace RamBoosterDisplay {

QString memoryText(quint64 bytes)
{
    // byteCount takes a signed count, so totals above the largest qint64 are clamped to it instead
    // of wrapping negative.
    return Format::byteCount(qint64(std::min<quint64>(bytes, quint64(std::numeric_limits<qint64>::max()))),
                             Format::ByteStyle::Memory);
}

QString percentText(int percent)
{
    return Format::printf("%d%%", percent);
}

namespace {

// A whole number of a double that may lie outside the range of long long.
long long wholeTowardZero(double value)
{
    const double cut = std::trunc(value);
    // 9.2e18 lies just below 2^63; values at or above it, and NaN, give the largest long long
    // instead of an out-of-range cast.
    if (!(cut < 9.2e18))
        return std::numeric_limits<long long>::max();
    return static_cast<long long>(cut);
}

// The palette's plain values as the colour QML reads.
QColor toColor(const SystemColors::Color &c)
{
    return QColor(c.red, c.green, c.blue);
}

} // namespace

Badge pressureBadge(MemoryPressureLevel level)
{
    switch (level) {
    case MemoryPressureLevel::Warning:
        return {QStringLiteral("Moderate"), toColor(SystemColors::yellow())};
    case MemoryPressureLevel::Critical:
        return {QStringLiteral("High"), toColor(SystemColors::orange())};
    case MemoryPressureLevel::Urgent:
        return {QStringLiteral("Critical"), toColor(SystemColors::red())};
    case MemoryPressureLevel::Normal:
        // Normal breaks to the shared return, so any level not listed also shows as Normal in
        // green.
        break;
    }
    return {QStringLiteral("Normal"), toColor(SystemColors::green())};
}

QString timeAgo(double elapsedSeconds)
{
    // NaN compares false everywhere: it reads as "just now" too.
    if (!(elapsedSeconds >= 5))
        return QStringLiteral("just now");
    if (elapsedSeconds < 60)
        return Format::printf("%llds ago", wholeTowardZero(elapsedSeconds));
    return Format::printf("%lldm ago", wholeTowardZero(elapsedSeconds / 60));
}

QString headerSubtitle(bool isFreeing, bool showFreedResult, quint64 freedBytes, quint64 totalBytes,
                       int pressurePercent)
{
    // Freeing wins over the freed result, which wins over the total and pressure line.
    if (isFreeing)
        return QStringLiteral("Freeing memory...");
    if (showFreedResult && freedBytes != 0)
        return QStringLiteral("Freed ") + memoryText(freedBytes) + QStringLiteral("!");
    return memoryText(totalBytes) + QStringLiteral(" Total \u2022 ") + Format::printf("%d", pressurePercent)
           + QStringLiteral("% In Use");
}

bool showsFreedBanner(bool showFreedResult, quint64 freedBytes)
{
    // Same condition as the subtitle's freed text, so the banner and the subtitle agree.
    return showFreedResult && freedBytes != 0;
}

QString freedText(quint64 freedBytes)
{
    return QStringLiteral("+") + memoryText(freedBytes) + QStringLiteral(" freed");
}

QList<double> ringArcEnds(const MemoryInfo &info)
{
    const double total = info.totalBytes == 0 ? 1.0 : double(info.totalBytes);
    // Each end adds the next share. Example: active 4, wired 2, compressed 1 of 16 GB gives 0.25,
    // 0.375, 0.4375. A zero total divides by 1, so any non-zero part clamps to 1.
    const double parts[3] = {double(info.activeBytes) / total, double(info.wiredBytes) / total,
                             double(info.compressedBytes) / total};
    QList<double> ends;
    double end = 0;
    for (double part : parts) {
        end += part;
        ends.append(std::clamp(end, 0.0, 1.0));
    }
    return ends;
}

QList<QPointF> chartLine(const QList<double> &history, double width, double height)
{
    QList<QPointF> points;
    if (history.isEmpty())
        return points;
    const auto [lo, hi] = std::minmax_element(history.begin(), history.end());
    double range = *hi - *lo;
    // A flat history would divide by zero; with 0.01 every point lies on the bottom edge.
    if (range <= 0.01)
        range = 0.01;
    const qsizetype n = history.size();
    points.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        const double x = n > 1 ? double(i) / double(n - 1) * width : 0.0;
        // The lowest value maps to the bottom and the highest to the top. Example: {2, 4, 3} at
        // 100 by 50 gives (0,50), (50,0), (100,25); a single value sits at x 0.
        const double y = height - (history[i] - *lo) / range * height;
        points.append(QPointF(x, y));
    }
    return points;
}

QList<QPointF> chartArea(const QList<double> &history, double width, double height)
{
    QList<QPointF> points = chartLine(history, width, height);
    if (points.isEmpty())
        return points;
    const QPointF first = points.first();
    // Closes the line into a polygon along the bottom edge, right to left, and back to its first
    // point.
    points.append(QPointF(width, height));
    points.append(QPointF(0, height));
    points.append(first);
    return points;
}

double memoryShare(quint64 bytes, quint64 totalBytes)
{
    return double(bytes) / double(std::max<quint64>(totalBytes, 1));
}

QString shareText(quint64 bytes, quint64 totalBytes)
{
    return Format::printf("%.1f%%", memoryShare(bytes, totalBytes) * 100.0);
}

BarTone barTone(quint64 bytes, quint64 totalBytes)
{
    const double share = memoryShare(bytes, totalBytes);
    // Strictly greater: a share of exactly 0.1 is Warm, and exactly 0.05 is Faded.
    if (share > 0.1)
        return BarTone::Hot;
    if (share > 0.05)
        return BarTone::Warm;
    return BarTone::Faded;
}

QString appCountText(qsizetype count)
{
    return Format::printf("%lld apps", static_cast<long long>(count));
}

QString processCountText(int count)
{
    return Format::printf("%d processes", count);
}

QString pidText(qint32 pid)
{
    return Format::printf("PID %d", pid);
}

int intervalSegment(double seconds)
{
    if (seconds == 5)
        return 0;
    if (seconds == 10)
        return 1;
    // Any other value maps to segment 2, which reads back as 30, so 15 seconds round-trips to 30.
    return 2;
}

double intervalOfSegment(int segment)
{
    switch (segment) {
    case 0:
        return 5;
    case 1:
        return 10;
    default:
        return 30;
    }
}

} // namespace RamBoosterDisplay
