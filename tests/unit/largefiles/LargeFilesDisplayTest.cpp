/*
 * Checks the large-files page's display helpers against fixed tables: the icon, badge and row
 * colour for a path, size text, the size-bar threshold, date text and the parent folder. The
 * fixture runs every check under a comma-decimal C locale, so sizes must still print with a
 * decimal point.
 */
#include "Pages/LargeFiles/LargeFilesDisplay.h"

#include "CommaLocaleTest.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// The sizes keep their decimal points under a comma-decimal C locale.
using LargeFilesDisplayTest = TestSupport::CommaLocaleTest;

} // namespace

TEST_F(LargeFilesDisplayTest, RowTextsFollowTheRowTables)
{
    // One path with the icon, badge and colour key expected for it; an empty badge stands for a
    // name with no extension.
    struct Case
    {
        const char *path;
        const char *icon;
        const char *badge;
        const char *color;
    };
    // The table covers an upper-case extension (clip.MP4 gets the film icon, so the lookup ignores
    // case), a double extension where only the last part counts (backup.tar.gz gives GZ), a name
    // with no extension (Makefile), and kinds whose colour has nothing to do with their folder.
    const Case cases[] = {
        {"/h/Movies/clip.MP4", "film.fill", "MP4", "purple"},
        {"/h/Movies/talk.webm", "doc.fill", "WEBM", "purple"}, // a video without a video icon
        {"/h/Music/a.mp3", "music.note", "MP3", "pink"},
        {"/h/Music/b.wav", "waveform", "WAV", "pink"},
        {"/h/Music/c.aiff", "waveform", "AIFF", "pink"},
        {"/h/Music/d.flac", "music.note", "FLAC", "pink"},
        {"/h/Pictures/e.heic", "photo.fill", "HEIC", "success"},
        {"/h/Pictures/f.tiff", "doc.fill", "TIFF", "success"},
        {"/h/Documents/g.pdf", "doc.fill", "PDF", "warning"},
        {"/h/Documents/h.csv", "chart.bar.doc.fill", "CSV", "warning"},
        {"/h/Documents/i.pptx", "doc.richtext.fill", "PPTX", "warning"},
        {"/h/Documents/j.key", "doc.richtext.fill", "KEY", "accent"},
        {"/h/Documents/k.md", "doc.plaintext.fill", "MD", "warning"},
        {"/h/Documents/l.pages", "doc.fill", "PAGES", "warning"},
        {"/h/Documents/m.numbers", "chart.bar.doc.fill", "NUMBERS", "warning"},
        {"/h/Downloads/n.zip", "doc.zipper", "ZIP", "yellow"},
        {"/h/Downloads/o.dmg", "internaldrive", "DMG", "yellow"},
        {"/h/Downloads/backup.tar.gz", "doc.zipper", "GZ", "yellow"},
        {"/h/Downloads/p.iso", "doc.fill", "ISO", "yellow"},
        {"/h/Code/q.xcodeproj", "hammer.fill", "XCODEPROJ", "accent"},
        {"/h/Code/r.swift", "swift", "SWIFT", "accent"},
        {"/h/Code/s.ts", "curlybraces", "TS", "purple"}, // ts is a video kind
        {"/h/Code/t.js", "curlybraces", "JS", "accent"},
        {"/h/Code/u.py", "terminal.fill", "PY", "accent"},
        {"/h/Code/Makefile", "doc.fill", "", "accent"},
        {"/h/Code/notes.markdown", "doc.fill", "MARKDOWN", "accent"},
    };
    // Each failed expectation prints its path, so a failing row of the table can be found.
    for (const Case &c : cases) {
        const QString path = QString::fromUtf8(c.path);
        EXPECT_EQ(LargeFilesDisplay::typeIcon(path), QString::fromUtf8(c.icon)) << c.path;
        EXPECT_EQ(LargeFilesDisplay::badge(path), QString::fromUtf8(c.badge)) << c.path;
        // The colour comes from the category that classify(extensionKey(path)) gives, never from
        // the folder: j.key under Documents is accent, and s.ts under Code is purple.
        EXPECT_EQ(LargeFilesDisplay::rowColorKey(classify(extensionKey(path))), QString::fromUtf8(c.color)) << c.path;
    }
    // All, which no path classifies to, also maps to accent.
    EXPECT_EQ(LargeFilesDisplay::rowColorKey(FileCategory::All), QStringLiteral("accent"));

    // Sizes use decimal units with at most one decimal: 1'000'000'000 prints as "1 GB" with no
    // ".0", and 104'857'600 (100 MiB) prints as 104.9 MB.
    const std::pair<qint64, const char *> sizes[] = {
        {1'000'000'000, "1 GB"}, {2'400'000'000, "2.4 GB"}, {104'857'600, "104.9 MB"}, {52'428'800, "52.4 MB"}};
    for (const auto &[size, text] : sizes)
        EXPECT_EQ(LargeFilesDisplay::sizeText(size), QString::fromUtf8(text)) << size;
    // The bar appears only above the limit: exactly 1'000'000'000 bytes has none, and one byte
    // more has one.
    EXPECT_FALSE(LargeFilesDisplay::hasSizeBar(1'000'000'000));
    EXPECT_TRUE(LargeFilesDisplay::hasSizeBar(1'000'000'001));

    // Noon UTC is the same day in every zone a machine is likely set to.
    const QTimeZone utc = QTimeZone::utc();
    // The date is an abbreviated month, the day without a leading zero, a comma and the year.
    EXPECT_EQ(LargeFilesDisplay::dateText(QDateTime(QDate(2026, 3, 5), QTime(12, 0), utc)), QStringLiteral("Mar 5, 2026"));
    EXPECT_EQ(LargeFilesDisplay::dateText(QDateTime(QDate(2025, 12, 24), QTime(12, 0), utc)), QStringLiteral("Dec 24, 2025"));
    // An invalid QDateTime gives an empty string, not a placeholder date.
    EXPECT_EQ(LargeFilesDisplay::dateText(QDateTime()), QString());

    EXPECT_EQ(LargeFilesDisplay::parentPath(QStringLiteral("/h/Movies/clip.mp4")), QStringLiteral("/h/Movies"));
    // For a file at the root the parent is "/", not an empty string.
    EXPECT_EQ(LargeFilesDisplay::parentPath(QStringLiteral("/clip.mp4")), QStringLiteral("/"));
}
