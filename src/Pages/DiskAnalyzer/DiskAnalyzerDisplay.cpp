/*
 * Builds the Disk Analyzer's display texts from plain values: the volume card, the results header,
 * the delete button title and the delete alert, with sizes and percentages from Formatter.
 */
#include "Pages/DiskAnalyzer/DiskAnalyzerDisplay.h"

#include "Engine/Formatter.h"
#include "Platform/Format.h"

namespace DiskAnalyzerDisplay {

QString sizeText(qint64 bytes)
{
    return Formatter::byteCountText(bytes);
}

DiskAnalyzerVolumeInfo volumeInfo(const DiskVolume &volume)
{
    DiskAnalyzerVolumeInfo info;
    info.id = volume.idString();
    info.name = volume.name;
    info.path = volume.path;
    info.icon = volume.icon;
    info.isStartupDisk = volume.isStartupDisk;
    // The guard keeps a zero capacity from dividing; 450 of 500 bytes used gives 0.9, which passes
    // the 0.85 bound below.
    info.fraction = volume.totalBytes >= 1 ? double(volume.usedBytes) / double(volume.totalBytes) : 0.0;
    // The bound is strict, so a card at the bound itself is not flagged.
    info.nearlyFull = volume.totalBytes > 0 && info.fraction > 0.85;
    info.usedText = sizeText(volume.usedBytes) + QStringLiteral(" used");
    info.totalText = sizeText(volume.totalBytes);
    info.percentText = Formatter::percentText(info.fraction);
    info.freeText = sizeText(volume.availableBytes) + QStringLiteral(" free");
    return info;
}

QString breadcrumb(const QStringList &openedNames, qsizetype topLevelCount)
{
    // An empty list means the top level is shown, so the item count stands in for a path.
    if (openedNames.isEmpty())
        return QStringLiteral("Scan complete \u2014 ") + QString::number(topLevelCount) + QStringLiteral(" items found");
    return openedNames.join(QStringLiteral(" \u203A "));
}

QString deleteButtonTitle(qint64 selectedBytes)
{
    return QStringLiteral("Delete (") + sizeText(selectedBytes) + QLatin1Char(')');
}

std::optional<QString> deleteMessage(int deleted, int failed, qint64 freedBytes)
{
    // Built up front because both the mixed message and the failure-only message use it.
    const QString failedText = Format::printf("Failed to delete %d items. Make sure they are not in use.", failed);
    if (deleted >= 1) {
        QString text = Format::printf("Deleted %d items, freed ", deleted) + sizeText(freedBytes);
        // A failure beside the moved items is still said: nothing that stayed
        // may pass for freed.
        if (failed > 0)
            text += QLatin1Char(' ') + failedText;
        return text;
    }
    if (failed > 0)
        return failedText;
    return std::nullopt;
}

} // namespace DiskAnalyzerDisplay
