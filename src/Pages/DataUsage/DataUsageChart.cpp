#include "Pages/DataUsage/DataUsageChart.h"

#include "Platform/Format.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace DataUsageChart {

namespace {

// The axis labels divide megabytes by 1024 from 1024 on.
constexpr double kMegabytesPerGigabyte = 1024;
constexpr int kDesiredSteps = 5;
// Room above the cap rule for its annotation, as a share of the level.
constexpr double kCapHeadroom = 1.1;
// A 9 pt label: about this many pixels per character, plus a gap.
constexpr double kLabelCharWidth = 5.5;
constexpr double kLabelGap = 6;

// The smallest of 1, 2 and 5 times a power of ten that is at least `x` (x > 0).
double ceilToOneTwoFive(double x)
{
    const double power = std::pow(10.0, std::floor(std::log10(x)));
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        if (m * power >= x * (1 - 1e-12))
            return m * power;
    }
    return 10 * power;
}

// Whole steps of `step` that reach `highest`, at least one.
double stepsToReach(double highest, double step)
{
    return std::max(1.0, std::ceil(highest / step - 1e-9));
}

double contribution(double value)
{
    return std::isfinite(value) && value > 0 ? value : 0;
}

} // namespace

QString formatValue(double megabytes)
{
    if (!(megabytes >= 1))
        return QStringLiteral("0 MB");
    if (megabytes < kMegabytesPerGigabyte)
        return Format::printf("%.0f MB", megabytes);
    return Format::printf("%.1f GB", megabytes / kMegabytesPerGigabyte);
}

QList<Tick> niceTicks(double highest, double *top)
{
    const double h = std::isfinite(highest) && highest > 0 ? highest : 0;

    // Whole megabytes while the range stays within one gigabyte: labels below
    // 1 MB would all read "0 MB".
    double step = h > 0 ? std::max(1.0, ceilToOneTwoFive(h / kDesiredSteps)) : 1.0;
    double steps = stepsToReach(h, step);
    if (steps * step > kMegabytesPerGigabyte) {
        // Gigabyte labels carry one decimal: half a gigabyte is the finest
        // step whose labels never repeat or drift (0.2 GB would read "205 MB").
        const double rawGB = h / kMegabytesPerGigabyte / kDesiredSteps;
        const double stepGB = rawGB <= 0.5 ? 0.5 : ceilToOneTwoFive(rawGB);
        step = stepGB * kMegabytesPerGigabyte;
        steps = stepsToReach(h, step);
    }

    const double end = steps * step;
    if (top)
        *top = end;
    QList<Tick> ticks;
    for (int i = 0; i <= int(steps); ++i) {
        const double value = i * step;
        ticks.append(Tick{value, formatValue(value)});
    }
    return ticks;
}

Layout layout(const QList<UsagePoint> &download, const QList<UsagePoint> &upload, std::optional<double> capGB)
{
    Layout out;
    QHash<QString, int> slotOf;
    QList<double> stacked;

    auto add = [&](const QList<UsagePoint> &points, Series series) {
        for (const UsagePoint &p : points) {
            auto found = slotOf.constFind(p.label);
            if (found == slotOf.cend()) {
                found = slotOf.insert(p.label, int(out.categories.size()));
                out.categories.append(p.label);
                stacked.append(0);
            }
            Bar bar;
            bar.slot = *found;
            bar.label = p.label;
            bar.series = series;
            bar.value = p.value;
            bar.from = stacked[bar.slot];
            bar.to = bar.from + contribution(p.value);
            stacked[bar.slot] = bar.to;
            out.bars.append(bar);
        }
    };
    add(download, Series::Download);
    add(upload, Series::Upload);

    double highest = 0;
    for (double sum : stacked)
        highest = std::max(highest, sum);

    if (capGB && std::isfinite(*capGB) && *capGB > 0) {
        const double level = *capGB * kMegabytesPerGigabyte;
        if (std::isfinite(level * kCapHeadroom)) {
            out.capLevel = level;
            out.capText = Format::printf("%.0f GB cap", std::trunc(level / kMegabytesPerGigabyte));
            highest = std::max(highest, level * kCapHeadroom);
        }
    }

    out.ticks = niceTicks(highest, &out.top);
    return out;
}

double yPixel(double value, double top, double height)
{
    if (!(top > 0) || !(height > 0))
        return 0;
    return height - std::clamp(value / top, 0.0, 1.0) * height;
}

double slotCenter(int slot, int slotCount, double width)
{
    if (slotCount <= 0 || !(width > 0))
        return 0;
    return (slot + 0.5) * width / slotCount;
}

Rect barRect(const Bar &bar, int slotCount, double top, double width, double height)
{
    if (slotCount <= 0 || !(width > 0) || !(height > 0) || !(top > 0))
        return {};
    const double barWidth = std::min(width / slotCount * barFill, maxBarWidth);
    const double upper = yPixel(bar.to, top, height);
    const double lower = yPixel(bar.from, top, height);
    return Rect{slotCenter(bar.slot, slotCount, width) - barWidth / 2, upper, barWidth, lower - upper};
}

int labelStride(int slotCount, int longestLabel, double width)
{
    if (slotCount <= 0 || !(width > 0))
        return 1;
    const double needed = std::max(1, longestLabel) * kLabelCharWidth + kLabelGap;
    return std::max(1, int(std::ceil(needed / (width / slotCount))));
}

} // namespace DataUsageChart
