#include "Pages/DiskAnalyzer/DiskAnalyzerDisplay.h"

#include "Platform/Format.h"

namespace DiskAnalyzerDisplay {

QString sizeText(qint64 bytes)
{
    return Format::byteCount(bytes, Format::ByteStyle::File);
}

QString percentText(double fraction)
{
    return Format::printf("%.0f%%", fraction * 100.0);
}

QVariantMap volumeCard(const DiskVolume &volume)
{
    const double fraction = volume.totalBytes >= 1 ? double(volume.usedBytes) / double(volume.totalBytes) : 0.0;
    const bool nearlyFull = volume.totalBytes > 0 && fraction > 0.85;
    return {
        {QStringLiteral("id"), volume.idString()},
        {QStringLiteral("name"), volume.name},
        {QStringLiteral("path"), volume.path},
        {QStringLiteral("icon"), volume.icon},
        {QStringLiteral("isStartupDisk"), volume.isStartupDisk},
        {QStringLiteral("fraction"), fraction},
        {QStringLiteral("nearlyFull"), nearlyFull},
        {QStringLiteral("usedText"), sizeText(volume.usedBytes) + QStringLiteral(" used")},
        {QStringLiteral("totalText"), sizeText(volume.totalBytes)},
        {QStringLiteral("percentText"), percentText(fraction)},
        {QStringLiteral("freeText"), sizeText(volume.availableBytes) + QStringLiteral(" free")},
    };
}

QString breadcrumb(const QStringList &openedNames, qsizetype topLevelCount)
{
    if (openedNames.isEmpty())
        return QStringLiteral("Scan complete \u2014 ") + QString::number(topLevelCount) + QStringLiteral(" items found");
    return openedNames.join(QStringLiteral(" \u203A "));
}

QString deleteButtonTitle(qint64 selectedBytes)
{
    return QStringLiteral("Delete (") + sizeText(selectedBytes) + QLatin1Char(')');
}

} // namespace DiskAnalyzerDisplay
