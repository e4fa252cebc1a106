#pragma once

#include "Models/DiskVolume.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

// The Disk Analyzer page's rules for the texts of its volume cards, header
// and buttons. (A row's texts are DiskAnalyzerRow's, the summary's
// DiskAnalyzerSummary's, the dial's DiskAnalyzerDial's.) Pure functions: they
// read nothing but their arguments, never fail, and may be called on any thread.
namespace DiskAnalyzerDisplay {

// The file-style byte count ("1.5 MB").
QString sizeText(qint64 bytes);
// "%.0f%%" of fraction x 100, C rounding under any locale ("42%").
QString percentText(double fraction);
// The card of a volume as the target selection shows it: id, name, path,
// icon, isStartupDisk, fraction (used of total, 0 without a capacity),
// nearlyFull (a capacity above 0 and more than 85 % used), "X used", the
// total, the percentage and "X free".
QVariantMap volumeCard(const DiskVolume &volume);
// The results header: "Scan complete — N items found" at the top level,
// else the opened folders' names joined by " › ".
QString breadcrumb(const QStringList &openedNames, qsizetype topLevelCount);
// "Delete (" and the size of the selection, then ")".
QString deleteButtonTitle(qint64 selectedBytes);

} // namespace DiskAnalyzerDisplay
