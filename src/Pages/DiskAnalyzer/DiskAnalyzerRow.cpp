/*
 * Turns one disk item and the scan's root total into a list row's texts and bar values. Two small
 * tables drive it: file extensions to symbols, and share bands to color keys. rootTotal computes
 * the denominator that callers pass to of, and fileIcon and sizeBarColor are the lookups of relies
 * on.
 */
#include "Pages/DiskAnalyzer/DiskAnalyzerRow.h"

#include "Models/FileCategory.h"
#include "Engine/Formatter.h"
#include "Platform/Format.h"

#include <algorithm>
#include <array>

namespace {

struct IconEntry
{
    const char *extensions; // separated by spaces
    const char *symbol;
};

// Searched in order and the first match wins, so an extension listed in two rows takes the earlier
// row's symbol.
constexpr std::array<IconEntry, 8> kIcons{{
    {"png jpg jpeg gif heic tiff bmp", "photo.fill"},
    {"mp4 mov avi mkv", "film.fill"},
    {"mp3 wav aac flac", "music.note"},
    {"pdf", "doc.fill"},
    {"zip tar gz rar 7z", "doc.zipper"},
    {"swift js py ts html css", "chevron.left.forwardslash.chevron.right"},
    {"dmg pkg app", "app.fill"},
    {"json xml yaml plist", "doc.text.fill"},
}};

struct Band
{
    double above; // the band holds shares strictly above this
    const char *colorKey;
};

// Checked in order; the first band whose floor the share passes wins.
constexpr std::array<Band, 3> kBands{{
    {0.3, "danger"},
    {0.15, "warning"},
    {0.05, "accent"},
}};

constexpr const char *kLowestBand = "teal";

} // namespace

DiskAnalyzerRow DiskAnalyzerRow::of(const DiskItem &item, qint64 rootTotal)
{
    DiskAnalyzerRow row;
    row.icon = item.isDirectory ? QStringLiteral("folder.fill") : fileIcon(item.name);
    if (item.isDirectory)
        row.countText = Formatter::itemCountText(qint64(item.children.size()));
    row.sizeText = Format::byteCount(item.size, Format::ByteStyle::File);
    // The divisor is at least 1, so a zero total prints 0.0% instead of dividing by zero. The text
    // uses the size even when it is not loaded, unlike share below.
    row.percentText = Format::printf("%.1f%%", double(item.size) / double(std::max<qint64>(rootTotal, 1)) * 100.0);
    row.share = item.isSizeLoaded && rootTotal > 0 ? double(item.size) / double(rootTotal) : 0.0;
    // Example: a share of 0.04 fills 40% of the bar; any share of 0.1 or more fills it.
    row.barFraction = std::min(row.share * 10.0, 1.0);
    row.barColorKey = sizeBarColor(row.share, rootTotal);
    return row;
}

qint64 DiskAnalyzerRow::rootTotal(const std::vector<DiskItemPtr> &rootItems)
{
    qint64 total = 0;
    for (const DiskItemPtr &item : rootItems) {
        if (item->isSizeLoaded)
            total += item->size;
    }
    return total;
}

QString DiskAnalyzerRow::fileIcon(const QString &name)
{
    // An empty extension skips the table and falls through to the default symbol.
    const QString extension = extensionKey(name);
    if (!extension.isEmpty()) {
        for (const IconEntry &entry : kIcons) {
            // Each row's space-separated list is split on the fly and compared exactly, e.g.
            // "jpeg" matches the first row.
            for (QLatin1StringView candidate : QLatin1StringView(entry.extensions).tokenize(QLatin1Char(' '))) {
                if (extension == candidate)
                    return QString::fromLatin1(entry.symbol);
            }
        }
    }
    return QStringLiteral("doc.fill");
}

QString DiskAnalyzerRow::sizeBarColor(double share, qint64 total)
{
    if (total > 0) {
        // Example: a share of 0.2 fails 0.3 and passes 0.15, so it gets "warning". A share of
        // exactly 0.05 passes no band and falls to the lowest.
        for (const Band &band : kBands) {
            if (share > band.above)
                return QString::fromLatin1(band.colorKey);
        }
    }
    return QString::fromLatin1(kLowestBand);
}
