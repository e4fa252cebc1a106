#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// The kinds Large Files sorts its hits into, decided by the name's extension
// alone (never by contents or type metadata).
namespace LargeFiles {
Q_NAMESPACE

// In declaration order (see allFileCategories); QML reads them as
// FileCategory.All ... FileCategory.Other.
enum class FileCategory { All, Videos, Audios, Images, Documents, Archives, Other };
Q_ENUM_NS(FileCategory)

} // namespace LargeFiles

using LargeFiles::FileCategory;

// The seven kinds in declaration order: All, Videos, Audios, Images,
// Documents, Archives, Other. Pure; any thread.
QList<FileCategory> allFileCategories();

// The raw value, which is also the display text: "All Files", "Videos",
// "Audio" (singular), "Images", "Documents", "Archives", "Other". Pure.
QString rawValue(FileCategory category);

// The kind whose raw value is exactly `raw` (whole text, letter case
// included): "Audio" gives Audios; "Audios", "audio" and "All" give none.
// Pure.
std::optional<FileCategory> fileCategoryFromRaw(const QString &raw);

// The kind's lower-case extensions without a dot, in their stored order;
// empty for All and Other. Pure.
QStringList extensions(FileCategory category);

// The kind's symbol name ("film.fill", ...). Pure.
QString icon(FileCategory category);

// The kind's colour as a key the page resolves: a theme colour ("accent",
// "success", "warning", "textMuted") or a system colour ("purple", "pink",
// "yellow"). Pure.
QString colorKey(FileCategory category);

// The extension key of a path or name: the text after the last dot of the
// last path component, in lower case; empty when that component has no dot
// or ends with one. Pure.
QString extensionKey(QStringView path);

// The kind of an extension key: the first of Videos, Audios, Images,
// Documents, Archives whose set holds it, else Other. Never All. Pure.
FileCategory classify(const QString &key);

// Whether a file with extension key `key` belongs to `category`: All holds
// every file, Other the files whose key is in no set (an empty key
// included), the rest those whose key is in their set. Pure.
bool belongs(const QString &key, FileCategory category);
