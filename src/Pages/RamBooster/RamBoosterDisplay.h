#pragma once

#include "Models/MemoryModels.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>

// The Free Up RAM page's rules for what it shows: the words, colours and
// shapes worked out from the view model's figures. Pure functions: they read
// nothing but their arguments, never fail, and may be called on any thread.
namespace RamBoosterDisplay {

// A byte count in memory style ("16 GB"); counts beyond the signed range
// show as the largest.
QString memoryText(quint64 bytes);
// "%d%%" of a whole percentage ("42%").
QString percentText(int percent);

// The pressure badge: "Normal" green, "Moderate" yellow, "High" orange,
// "Critical" red (normal, warning, critical, urgent).
struct Badge
{
    QString text;
    QColor color;
};
Badge pressureBadge(MemoryPressureLevel level);

// How long ago, from the seconds elapsed: below 5 (negative included) "just
// now"; below 60 the whole seconds and "s ago"; else the whole minutes and
// "m ago", with no larger unit ("120m ago").
QString timeAgo(double elapsedSeconds);

// The header's subtitle: "Freeing memory..." while freeing; "Freed X!" while
// a non-zero result shows; otherwise "X Total • N% In Use".
QString headerSubtitle(bool isFreeing, bool showFreedResult, quint64 freedBytes, quint64 totalBytes,
                       int pressurePercent);

// The freed banner is shown exactly while a result shows and it is not 0.
bool showsFreedBanner(bool showFreedResult, quint64 freedBytes);
// The banner's first line: "+" and the count in memory style, then " freed".
QString freedText(quint64 freedBytes);

// The ring's three arcs as running ends along the circle, from 12 o'clock:
// active runs 0..ends[0], wired ends[0]..ends[1], compressed ends[1]..ends[2].
// Each figure is divided by the total (1 when the total is 0); every end is
// held to 0..1, so an arc past the full circle is cut there.
QList<double> ringArcEnds(const MemoryInfo &info);

// The history chart's points in a W x H box: oldest on the left edge, newest
// on the right; the smallest sample on the bottom edge and, when the samples
// spread by more than 0.01, the largest on the top edge (a smaller spread
// counts as 0.01). An empty history gives no points; one sample lies at x 0.
QList<QPointF> chartLine(const QList<double> &history, double width, double height);
// The filled area under that line: the line, then (W, H), (0, H), and back to
// its first point. No points for an empty history.
QList<QPointF> chartArea(const QList<double> &history, double width, double height);

// The share of physical memory: bytes / max(total, 1).
double memoryShare(quint64 bytes, quint64 totalBytes);
// That share as a percentage with one decimal ("12.3%").
QString shareText(quint64 bytes, quint64 totalBytes);

// The colours of an app's bar, by its share of physical memory: above 10 %
// Hot (orange to red), above 5 % Warm (accent to purple), else Faded (accent
// at 0.7 to 0.4). The comparisons are strict.
enum class BarTone { Faded = 0, Warm = 1, Hot = 2 };
BarTone barTone(quint64 bytes, quint64 totalBytes);

// "N apps" for every N, 0 and 1 included; "N processes".
QString appCountText(qsizetype count);
QString processCountText(int count);
// "PID N".
QString pidText(qint32 pid);

// The interval picker: segment 0 for 5 s, 1 for 10 s, 2 for anything else;
// and back: 5, 10, and 30 for any other segment.
int intervalSegment(double seconds);
double intervalOfSegment(int segment);

} // namespace RamBoosterDisplay
