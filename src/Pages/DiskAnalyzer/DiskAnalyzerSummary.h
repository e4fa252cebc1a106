#pragma once

#include "Models/DiskItem.h"
#include "Pages/DiskAnalyzer/DiskAnalyzerSegment.h"

#include <QList>
#include <QString>

#include <vector>

// What the Disk Analyzer's results summary says of the top level of a scan:
// the total size, the number of folders and of files below them, and the
// nine-segment size distribution bar. Pure; any thread.
struct DiskAnalyzerSummary
{
    static constexpr double kBarWidth = 140;
    static constexpr double kSegmentGap = 1;
    static constexpr int kSegments = 9;

    using Segment = DiskAnalyzerSegment;

    qint64 totalBytes = 0;  // sizes of the items whose size is loaded
    int itemCount = 0;
    qint64 fileCount = 0;
    QString totalText;      // file-style byte count ("Zero KB" for none)
    QString itemsText;      // plain integers
    QString filesText;
    QList<Segment> segments; // the first nine loaded items, in list order

    static DiskAnalyzerSummary of(const std::vector<DiskItemPtr> &rootItems);

    // "N items found — X" under the scanning dial; empty without items.
    static QString foundText(const std::vector<DiskItemPtr> &rootItems);
    // "N selected — X" of the selection bar.
    static QString selectionText(qsizetype selectedIds, qint64 selectedBytes);
};
