#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The Data Usage chart as numbers: stacked bars, the y axis with its ticks and
// the cap rule, first in value space (megabytes of 10^6 bytes) and then in the
// pixels of a plot area, so the view only draws rectangles, lines and labels.
// Pure functions of their arguments; any thread.
namespace DataUsageChart {

enum class Series { Download, Upload };

// One bar of one series: the period's category and its megabytes.
struct UsagePoint
{
    QString label;
    double value = 0;
    friend bool operator==(const UsagePoint &, const UsagePoint &) = default;
};

// One stacked segment, in value space.
struct Bar
{
    int slot = 0;           // index of `label` in Layout::categories
    QString label;
    Series series = Series::Download;
    double value = 0;       // the point's megabytes
    double from = 0;        // bottom of the segment (the sum of the segments below)
    double to = 0;          // top: from + value (a value below 0 or not finite counts 0)
};

struct Tick
{
    double value = 0;       // megabytes
    QString label;          // formatValue(value)
};

struct Layout
{
    // Labels in the order first seen, downloads before uploads: the x axis.
    QStringList categories;
    // Every download point, then every upload point, in their list order;
    // points with the same label stack in that order.
    QList<Bar> bars;
    // From 0 up to `top`, evenly spaced, 0 and `top` included.
    QList<Tick> ticks;
    double top = 1;         // upper end of the y range (the lower end is 0)
    // The cap rule's level and text; absent when there is no rule.
    std::optional<double> capLevel;
    QString capText;        // "10 GB cap"
};

// Axis text of a megabyte value: below 1 (and not a number) "0 MB"; below
// 1024 "%.0f MB"; otherwise the value / 1024 as "%.1f GB". Always a decimal
// point, whatever the process locale.
QString formatValue(double megabytes);

// The y range and its ticks for values from 0 to `highest` (megabytes): about
// five steps (at most five), each a whole 1, 2 or 5 times a power of ten
// megabytes while the range stays within 1024, else 0.5, 1, 2 or 5 times a
// power of ten gigabytes of 1024 megabytes, so no two labels read alike. The
// top is at least one step and never below `highest`. A `highest` below 0 or
// not finite counts as 0.
QList<Tick> niceTicks(double highest, double *top);

// The chart for the two series and a cap in gigabytes (0 or absent: no rule).
// The cap level is the cap x 1024, annotated with the cap's whole number of
// gigabytes; the y range reaches a tenth above it so the rule and its
// annotation stay inside the plot, however small the bars. A cap that is not
// finite, or whose level is not, gets no rule.
Layout layout(const QList<UsagePoint> &download, const QList<UsagePoint> &upload, std::optional<double> capGB);

// --- Pixels ------------------------------------------------------------------

// Share of a slot's width a bar takes, and its widest.
inline constexpr double barFill = 0.6;
inline constexpr double maxBarWidth = 64;

struct Rect
{
    double x = 0, y = 0, width = 0, height = 0;
};

// The segment's rectangle in a plot of `width` x `height` pixels (y down),
// for a layout with `slotCount` categories and y range 0..`top`. A plot without
// area, or no slot, gives an empty rectangle at 0.
Rect barRect(const Bar &bar, int slotCount, double top, double width, double height);
// Pixel row of `value` from the top of a plot `height` high: 0 sits on the
// bottom edge, `top` on the top edge; values beyond stay on the edges.
double yPixel(double value, double top, double height);
// Centre of slot `slot` of `slotCount` in a plot `width` wide.
double slotCenter(int slot, int slotCount, double width);
// Every how many slots an x label is shown so that labels of about
// `longestLabel` characters do not overlap in a plot `width` wide (1 or more).
int labelStride(int slotCount, int longestLabel, double width);

} // namespace DataUsageChart
