#pragma once

#include "Models/DiskItem.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <vector>

// What the Disk Analyzer's results summary says of the top level of a scan:
// the total size, the number of folders and of files below them, and the
// nine-segment size distribution bar. Pure; any thread.
struct DiskAnalyzerSummary
{
    static constexpr double kBarWidth = 140;
    static constexpr double kSegmentGap = 1;
    static constexpr int kSegments = 9;

    // One segment of the distribution bar, in points from the bar's leading
    // edge. Widths do not leave room for the gaps, so the segments can reach
    // past the bar's end; `visibleWidth` is what the bar's clip leaves.
    struct Segment
    {
        int index = 0;
        QString colorKey;     // SystemColors name: blue, teal, green, ...
        double share = 0;     // of the total, 0 when the total is 0
        double x = 0;
        double width = 0;     // max(share x 140, 1)
        double visibleWidth = 0;
    };

    qint64 totalBytes = 0;  // sizes of the items whose size is loaded
    int itemCount = 0;
    qint64 fileCount = 0;
    QString totalText;      // file-style byte count ("Zero KB" for none)
    QString itemsText;      // plain integers
    QString filesText;
    QList<Segment> segments; // the first nine loaded items, in list order

    static DiskAnalyzerSummary of(const std::vector<DiskItemPtr> &rootItems);
    // The segments as maps for QML (the member names as keys, plus `opacity` 0.7).
    QVariantList segmentList() const;

    // "N items found — X" under the scanning dial; empty without items.
    static QString foundText(const std::vector<DiskItemPtr> &rootItems);
    // "N selected — X" of the selection bar.
    static QString selectionText(qsizetype selectedIds, qint64 selectedBytes);
};
