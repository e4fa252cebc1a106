/*
 * Keeps one table row per file category, with its raw name, icon, colour key and null-ended
 * extension list, and answers each lookup by indexing or scanning that table. Extension keys come
 * from a path's last component in lower case. They are matched against the lists in table order,
 * so classify returns the first category that holds a key, or Other when none does.
 */
#include "Models/FileCategory.h"

#include <array>
#include <cstddef>

namespace {

// The extension array is fixed in size, and aggregate initialisation zero-fills the unused slots.
// So every list, the empty ones of All and Other included, ends in a null pointer.
struct CategoryRow
{
    FileCategory category;
    const char *raw;
    const char *icon;
    const char *color;
    // Null-terminated; the longest set has 15 entries.
    const char *extensions[16];
};

// The kinds in declaration order; Videos to Archives are pairwise disjoint,
// so the first set holding a key is also the only one.
const std::array<CategoryRow, 7> kCategories = {{
    {FileCategory::All, "All Files", "folder.fill", "accent", {}},
    {FileCategory::Videos, "Videos", "film.fill", "purple",
     {"mp4", "mov", "avi", "mkv", "wmv", "flv", "webm", "m4v", "mpg", "mpeg", "3gp", "ts"}},
    {FileCategory::Audios, "Audio", "music.note", "pink",
     {"mp3", "wav", "aac", "flac", "m4a", "ogg", "wma", "aiff", "alac", "opus"}},
    {FileCategory::Images, "Images", "photo.fill", "success",
     {"jpg", "jpeg", "png", "gif", "bmp", "tiff", "tif", "webp", "heic", "heif", "svg", "ico", "raw", "cr2", "nef"}},
    {FileCategory::Documents, "Documents", "doc.fill", "warning",
     {"pdf", "doc", "docx", "xls", "xlsx", "ppt", "pptx", "txt", "rtf", "csv", "pages", "numbers", "keynote", "md"}},
    {FileCategory::Archives, "Archives", "doc.zipper", "yellow",
     {"zip", "rar", "7z", "tar", "gz", "bz2", "xz", "dmg", "iso", "pkg"}},
    {FileCategory::Other, "Other", "questionmark.folder.fill", "textMuted", {}},
}};

// Indexes by the enum's value, so the rows must stay in declaration order; a reordered row would
// return another kind's data.
const CategoryRow &row(FileCategory category)
{
    return kCategories[std::size_t(category)];
}

bool inSet(const CategoryRow &r, const QString &key)
{
    // Stops at the null slot. The comparison is exact, so the key must already be lower case.
    for (const char *const *extension = r.extensions; *extension; ++extension) {
        if (key == QLatin1String(*extension))
            return true;
    }
    return false;
}

} // namespace

QList<FileCategory> allFileCategories()
{
    QList<FileCategory> out;
    for (const CategoryRow &r : kCategories)
        out.append(r.category);
    return out;
}

QString rawValue(FileCategory category)
{
    return QString::fromLatin1(row(category).raw);
}

std::optional<FileCategory> fileCategoryFromRaw(const QString &raw)
{
    for (const CategoryRow &r : kCategories) {
        // Compares the whole string with letter case, so a near match such as "audio" returns
        // none.
        if (raw == QLatin1String(r.raw))
            return r.category;
    }
    return std::nullopt;
}

QStringList extensions(FileCategory category)
{
    QStringList out;
    for (const char *const *extension = row(category).extensions; *extension; ++extension)
        out.append(QString::fromLatin1(*extension));
    return out;
}

QString icon(FileCategory category)
{
    return QString::fromLatin1(row(category).icon);
}

QString colorKey(FileCategory category)
{
    return QString::fromLatin1(row(category).color);
}

QString extensionKey(QStringView path)
{
    // With no slash, lastIndexOf gives -1 and +1 makes the whole path the name. For "/a/b.tar.GZ"
    // the name is "b.tar.GZ", the last dot is at 5, and the key is "gz".
    const QStringView name = path.mid(path.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return {};
    return name.mid(dot + 1).toString().toLower();
}

FileCategory classify(const QString &key)
{
    // An empty key skips the scan and is Other at once. All's list is empty, so the scan never
    // returns All.
    if (!key.isEmpty()) {
        for (const CategoryRow &r : kCategories) {
            if (inSet(r, key))
                return r.category;
        }
    }
    return FileCategory::Other;
}

bool belongs(const QString &key, FileCategory category)
{
    switch (category) {
    case FileCategory::All:
        return true;
    case FileCategory::Other:
        // Other has no list of its own; it means no set matched, so the answer goes through
        // classify.
        return classify(key) == FileCategory::Other;
    default:
        // Checks only this kind's own list.
        return inSet(row(category), key);
    }
}
