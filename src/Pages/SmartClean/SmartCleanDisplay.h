#pragma once

#include "Models/CleanableFile.h"
#include "Models/CleanableItem.h"

#include <QList>

#include <QString>
#include <QtGlobal>

// The Smart Clean page's rules for the texts it shows: sizes, counts and
// percentages of the scan and the clean. Pure functions: they read nothing but
// their arguments, never fail, and may be called on any thread.
namespace SmartCleanDisplay {

// "%.0f%%" of fraction x 100, C rounding under any locale ("42%", 0.125 "12%").
QString percentText(double fraction);
// The file-style byte count of a size ("Zero KB", "1.5 MB").
QString sizeText(qint64 bytes);
// "%lld items", with no singular form ("1 items").
QString itemCountText(qint64 count);
// A file row's second line: the file's detail when it has one, else its path.
QString fileSecondLine(const CleanableFile &file);
// The clean button's title: "Clean (" and the size of the selection, then ")".
QString cleanButtonTitle(qint64 selectedBytes);
// The items the results' section of `level` lists ("Safe to Delete", "Use
// Caution", "Protected"): those whose dominant safety is `level`, in order.
QList<CleanableItem> section(const QList<CleanableItem> &items, SafetyLevel level);

} // namespace SmartCleanDisplay
