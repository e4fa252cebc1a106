/*
 * Formats the Smart Clean page's numbers and labels by delegating to Formatter. It also filters
 * cleanable items into per-safety sections.
 */
#include "Pages/SmartClean/SmartCleanDisplay.h"

#include "Engine/Formatter.h"

namespace SmartCleanDisplay {

QString percentText(double fraction)
{
    return Formatter::percentText(fraction);
}

QString sizeText(qint64 bytes)
{
    return Formatter::byteCountText(bytes);
}

QString itemCountText(qint64 count)
{
    return Formatter::itemCountText(count);
}

QString fileSecondLine(const CleanableFile &file)
{
    // Shows the detail when present; otherwise it falls back to the file's path.
    return file.detail.value_or(file.path);
}

QString cleanButtonTitle(qint64 selectedBytes)
{
    // Wraps the formatted size in "Clean (" and ")".
    return QStringLiteral("Clean (") + sizeText(selectedBytes) + QLatin1Char(')');
}

// Keeps input order. Each item lands only in the section of its dominant safety, so the sections
// never overlap.
QList<CleanableItem> section(const QList<CleanableItem> &items, SafetyLevel level)
{
    QList<CleanableItem> out;
    for (const CleanableItem &item : items)
        if (item.dominantSafety() == level)
            out.append(item);
    return out;
}

} // namespace SmartCleanDisplay
