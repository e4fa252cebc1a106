/*
 * Builds the results summary of a scan's top level in two passes. The first pass sums the loaded
 * sizes and every item's file count. The second lays out at most nine bar segments from the loaded
 * items in list order, advancing x by each width plus a one-point gap. foundText and selectionText
 * build the one-line totals for the scanning dial and the selection bar.
 */
#include "Pages/DiskAnalyzer/DiskAnalyzerSummary.h"

#include "Platform/Format.h"

#include <algorithm>

namespace {

const char *const kPalette[DiskAnalyzerSummary::kSegments] = {"blue",   "teal",   "green", "yellow", "orange",
                                                              "red",    "purple", "pink",  "cyan"};

} // namespace

DiskAnalyzerSummary DiskAnalyzerSummary::of(const std::vector<DiskItemPtr> &rootItems)
{
    DiskAnalyzerSummary s;
    for (const DiskItemPtr &item : rootItems) {
        if (item->isSizeLoaded)
            s.totalBytes += item->size;
        // File counts are added for every item, loaded or not.
        s.fileCount += item->fileCount;
    }
    s.itemCount = int(rootItems.size());
    s.totalText = Format::byteCount(s.totalBytes, Format::ByteStyle::File);
    s.itemsText = QString::number(s.itemCount);
    s.filesText = QString::number(s.fileCount);

    double x = 0;
    for (const DiskItemPtr &item : rootItems) {
        if (s.segments.size() == kSegments)
            break;
        if (!item->isSizeLoaded)
            continue;
        Segment segment;
        segment.index = int(s.segments.size());
        segment.colorKey = QString::fromLatin1(kPalette[segment.index % kSegments]);
        // Example: sizes 60 and 40 of a 100-byte total give shares 0.6 and 0.4 and widths 84 and
        // 56, at x 0 and 85. The second ends at 141, so its visible width is 140 - 85 = 55.
        segment.share = s.totalBytes >= 1 ? double(item->size) / double(s.totalBytes) : 0.0;
        segment.x = x;
        // Because of the one-point floor, several tiny items can push later segments past the
        // bar's end.
        segment.width = std::max(segment.share * kBarWidth, 1.0);
        segment.visibleWidth = std::clamp(kBarWidth - x, 0.0, segment.width);
        x += segment.width + kSegmentGap;
        s.segments.append(segment);
    }
    return s;
}

QString DiskAnalyzerSummary::foundText(const std::vector<DiskItemPtr> &rootItems)
{
    if (rootItems.empty())
        return {};
    qint64 total = 0;
    // Unlike of, this adds every size, loaded or not.
    for (const DiskItemPtr &item : rootItems)
        total += item->size;
    return QString::number(rootItems.size()) + QStringLiteral(" items found \u2014 ")
        + Format::byteCount(total, Format::ByteStyle::File);
}

QString DiskAnalyzerSummary::selectionText(qsizetype selectedIds, qint64 selectedBytes)
{
    return QString::number(selectedIds) + QStringLiteral(" selected \u2014 ")
        + Format::byteCount(selectedBytes, Format::ByteStyle::File);
}
