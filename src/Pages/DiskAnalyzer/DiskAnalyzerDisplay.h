#pragma once

#include "Models/DiskVolume.h"
#include "Pages/DiskAnalyzer/DiskAnalyzerVolumeInfo.h"

#include <QString>
#include <QStringList>

#include <optional>

// The Disk Analyzer page's rules for the texts of its volume cards, header,
// buttons and delete alert. (A row's texts are DiskAnalyzerRow's, the
// summary's DiskAnalyzerSummary's, the dial's DiskAnalyzerDial's.) Pure
// functions: they read nothing but their arguments, never fail, and may be
// called on any thread.
namespace DiskAnalyzerDisplay {

// The file-style byte count ("1.5 MB").
QString sizeText(qint64 bytes);
// The card of a volume as the target selection shows it: fraction (used of
// total, 0 without a capacity), nearlyFull (a capacity above 0 and more than
// 85 % used), "X used", the total, the percentage and "X free".
DiskAnalyzerVolumeInfo volumeInfo(const DiskVolume &volume);
// The results header: "Scan complete — N items found" at the top level,
// else the opened folders' names joined by " › ".
QString breadcrumb(const QStringList &openedNames, qsizetype topLevelCount);
// "Delete (" and the size of the selection, then ")".
QString deleteButtonTitle(qint64 selectedBytes);
// The delete alert after `deleted` items moved (freeing `freedBytes`) and
// `failed` did not: "Deleted N items, freed X", followed by " Failed to
// delete M items. Make sure they are not in use." when some failed; that
// failure text alone when none moved; nullopt when nothing was tried (the
// alert keeps its previous text).
std::optional<QString> deleteMessage(int deleted, int failed, qint64 freedBytes);

} // namespace DiskAnalyzerDisplay
