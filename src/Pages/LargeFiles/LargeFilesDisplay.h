#pragma once

#include "Models/FileCategory.h"

#include <QDateTime>
#include <QString>

// The Large Files page's rules for what a row shows: its symbol, colour key,
// badge, size, date and folder. Pure functions: they read nothing but their
// arguments, never fail, and may be called on any thread.
namespace LargeFilesDisplay {

// The row's symbol by the lower-case extension of `path`, first match of
// the row table ("film.fill" for mp4 ... "terminal.fill" for py);
// "doc.fill" for any other extension and none.
QString typeIcon(const QString &path);
// The row's colour key by stored kind: "purple", "pink", "success",
// "warning", "yellow"; "accent" for Other (and All).
QString rowColorKey(FileCategory category);
// The extension of `path` in upper case; empty without one.
QString badge(const QString &path);
// `size` as a file-style byte count ("2.4 GB").
QString sizeText(qint64 size);
// The date of `modified` in local time, in the medium date style of an
// English system ("Mar 5, 2026"); empty for an invalid date.
QString dateText(const QDateTime &modified);
// True only above 1,000,000,000 bytes.
bool hasSizeBar(qint64 size);
// The folder holding `path`, as a path ("/" for a file at the root).
QString parentPath(const QString &path);

} // namespace LargeFilesDisplay
