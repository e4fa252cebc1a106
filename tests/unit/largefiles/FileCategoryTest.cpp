/*
 * Checks the FileCategory table and FoundFile. The table covers the order of allFileCategories and
 * each kind's raw text, icon, color key and extension list. It also covers the exact-text lookup
 * from raw text back to a kind, and how a path's extension key picks a kind. Extension lists are
 * lowercase, dotless and disjoint, and All and Other have none. FoundFile gets its name from the
 * path, a new id per object and a file URL that maps back to the path.
 */
#include "Models/FileCategory.h"
#include "Models/FoundFile.h"

#include <QSet>

#include <gtest/gtest.h>

TEST(FileCategory, KindsKeepTheirOrderTextsAndSymbols)
{
    struct Row
    {
        FileCategory category;
        const char *raw;
        const char *icon;
        const char *color;
        int extensions;
    };
    // Extension counts add up as 12 + 10 + 15 + 14 + 10 = 61, the total checked after the loop.
    const QList<Row> rows = {
        {FileCategory::All, "All Files", "folder.fill", "accent", 0},
        {FileCategory::Videos, "Videos", "film.fill", "purple", 12},
        {FileCategory::Audios, "Audio", "music.note", "pink", 10},
        {FileCategory::Images, "Images", "photo.fill", "success", 15},
        {FileCategory::Documents, "Documents", "doc.fill", "warning", 14},
        {FileCategory::Archives, "Archives", "doc.zipper", "yellow", 10},
        {FileCategory::Other, "Other", "questionmark.folder.fill", "textMuted", 0},
    };
    ASSERT_EQ(allFileCategories().size(), rows.size());
    // Collects every extension across all kinds, so one listed under two kinds is caught.
    QSet<QString> seen;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Row &row = rows.at(i);
        SCOPED_TRACE(row.raw);
        EXPECT_EQ(allFileCategories().at(i), row.category);
        EXPECT_EQ(rawValue(row.category), QLatin1String(row.raw));
        EXPECT_EQ(fileCategoryFromRaw(QLatin1String(row.raw)), row.category);
        EXPECT_EQ(icon(row.category), QLatin1String(row.icon));
        EXPECT_EQ(colorKey(row.category), QLatin1String(row.color));
        const QStringList exts = extensions(row.category);
        EXPECT_EQ(exts.size(), row.extensions);
        for (const QString &ext : exts) {
            EXPECT_EQ(ext, ext.toLower());
            EXPECT_FALSE(ext.contains(u'.'));
            EXPECT_FALSE(seen.contains(ext)) << qPrintable(ext) << " is in two sets";
            seen.insert(ext);
            // Every listed extension classifies into its own kind.
            EXPECT_EQ(classify(ext), row.category) << qPrintable(ext);
        }
    }
    EXPECT_EQ(seen.size(), 61);
    EXPECT_EQ(extensions(FileCategory::Videos).first(), QStringLiteral("mp4"));
    EXPECT_EQ(extensions(FileCategory::Images).last(), QStringLiteral("nef"));
}

TEST(FileCategory, OnlyTheExactRawValueNamesAKind)
{
    // Lookup is exact: a plural, a different case, "All" without "Files", a trailing space or
    // newline, or empty text names no kind.
    for (const char *text : {"Audios", "audio", "All", "all files", "Videos ", "", "Other\n"})
        EXPECT_EQ(fileCategoryFromRaw(QString::fromUtf8(text)), std::nullopt) << text;
    EXPECT_EQ(fileCategoryFromRaw(QStringLiteral("Audio")), FileCategory::Audios);
}

TEST(FileCategory, TheExtensionKeyDecidesTheKind)
{
    struct Case
    {
        const char *path;
        const char *key;
        FileCategory kind;
    };
    // The key is the lowercased text after the last dot of the file name only. "backup.tar.gz"
    // gives "gz", "Überblick.PDF" gives "pdf", and "/dir.mp4/Makefile" and a trailing dot give "".
    // "markdown" is unlisted and so Other, while "md" is a Document.
    const QList<Case> cases = {
        {"/m/clip.MOV", "mov", FileCategory::Videos},
        {"/m/backup.tar.gz", "gz", FileCategory::Archives},
        {"/m/notes.markdown", "markdown", FileCategory::Other},
        {"/m/notes.md", "md", FileCategory::Documents},
        {"/m/Makefile", "", FileCategory::Other},
        {"/m/trailing.", "", FileCategory::Other},
        {"/dir.mp4/Makefile", "", FileCategory::Other},
        {"/m/song.Opus", "opus", FileCategory::Audios},
        {"/m/raw.RAW", "raw", FileCategory::Images},
        {"/m/two\nlines.jpg", "jpg", FileCategory::Images},
        {"/m/Überblick.PDF", "pdf", FileCategory::Documents},
        {"relative.ts", "ts", FileCategory::Videos},
    };
    for (const Case &c : cases) {
        const QString path = QString::fromUtf8(c.path);
        SCOPED_TRACE(c.path);
        EXPECT_EQ(extensionKey(path), QString::fromUtf8(c.key));
        EXPECT_EQ(classify(extensionKey(path)), c.kind);
        // Membership agrees with the stored kind, and All holds everything.
        for (FileCategory category : allFileCategories()) {
            // A path belongs to All and to the one kind classify gave it, Other included: Makefile
            // belongs to All and Other only.
            const bool expected = category == FileCategory::All || category == c.kind;
            EXPECT_EQ(belongs(extensionKey(path), category), expected) << qPrintable(rawValue(category));
        }
    }
}

TEST(FoundFile, TakesItsNameFromThePathAndAFreshIdEachTime)
{
    // '#', '%' and '?' begin a fragment, an escape and a query in URLs, so the round trip below
    // shows they were kept as name characters.
    const QString path = QStringLiteral("/home/u/Videos/a #1 100%?.mkv");
    const FoundFile a(path, 5, QDateTime::fromSecsSinceEpoch(1), FileCategory::Videos);
    const FoundFile b(path, 5, QDateTime::fromSecsSinceEpoch(1), FileCategory::Videos);
    EXPECT_EQ(a.name, QStringLiteral("a #1 100%?.mkv"));
    // Two files built from the same arguments still get different ids.
    EXPECT_NE(a.id, b.id);
    // The URL round-trips to the very same path, characters URLs treat
    // specially included.
    EXPECT_EQ(a.url().toLocalFile(), path);
    EXPECT_EQ(a.url().scheme(), QStringLiteral("file"));
}
