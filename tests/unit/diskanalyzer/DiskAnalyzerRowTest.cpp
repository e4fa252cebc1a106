/*
 * Checks how DiskAnalyzerRow turns a DiskItem and a total into display fields: the icon taken from
 * a file name, the bar colour, percentage and bar length from the item's share, and the count,
 * size and icon texts of folder and file rows. Each test runs literal cases through
 * DiskAnalyzerRow::of or its static helpers and compares single fields.
 */
#include "Pages/DiskAnalyzer/DiskAnalyzerRow.h"

#include <gtest/gtest.h>

TEST(DiskAnalyzerRow, FileIconByLowerCasedLastExtension)
{
    struct Case
    {
        const char *name;
        const char *icon;
    };
    // The icon follows the last extension after lowercasing, so "Photo.JPG" matches like "jpg" and
    // "backup.tar.gz" is judged by "gz". Names with no extension, a trailing dot, or a dot only in
    // a folder part ("dir.zip/Makefile") fall back to doc.fill.
    for (const Case &c : {Case{"Photo.JPG", "photo.fill"}, Case{"backup.tar.gz", "doc.zipper"},
                          Case{"Makefile", "doc.fill"}, Case{"notes.txt", "doc.fill"},
                          Case{"Info.plist", "doc.text.fill"}, Case{"clip.MKV", "film.fill"},
                          Case{"song.flac", "music.note"}, Case{"page.html", "chevron.left.forwardslash.chevron.right"},
                          Case{"Setup.dmg", "app.fill"}, Case{"manual.pdf", "doc.fill"}, Case{"trailing.", "doc.fill"},
                          Case{"dir.zip/Makefile", "doc.fill"}}) {
        // The name is streamed into the failure message so a failing case names itself.
        EXPECT_EQ(DiskAnalyzerRow::fileIcon(QString::fromUtf8(c.name)), QLatin1String(c.icon)) << c.name;
    }
}

TEST(DiskAnalyzerRow, SharesOfTheWholeScanWithBandsTakingTheLowerSideOfAnEdge)
{
    struct Case
    {
        qint64 size;
        qint64 total;
        const char *color;
        const char *percent;
        double bar;
    };
    // Sizes out of 1,000,000 bytes, so shares land exactly on the edges.
    for (const Case &c : {Case{300'001, 1'000'000, "danger", "30.0%", 1.0},
                          Case{300'000, 1'000'000, "warning", "30.0%", 1.0},
                          Case{150'000, 1'000'000, "accent", "15.0%", 1.0},
                          Case{120'000, 1'000'000, "accent", "12.0%", 1.0},
                          Case{50'000, 1'000'000, "teal", "5.0%", 0.5},
                          Case{30'000, 1'000'000, "teal", "3.0%", 0.3},
                          Case{0, 1'000'000, "teal", "0.0%", 0.0},
                          Case{0, 0, "teal", "0.0%", 0.0}}) {
        // Each case uses a folder item whose size is the case's size. The expected bar lengths fit
        // ten times the share, capped at 1: 5% gives 0.5, 3% gives 0.3, and 12% is already full. A
        // total of 0 gives 0.0% and an empty bar rather than a division fault.
        const DiskItem item("/r/a", c.size, true, 1);
        const DiskAnalyzerRow row = DiskAnalyzerRow::of(item, c.total);
        EXPECT_EQ(row.barColorKey, QLatin1String(c.color)) << c.size << " of " << c.total;
        EXPECT_EQ(row.percentText, QLatin1String(c.percent)) << c.size << " of " << c.total;
        // A tolerance of 1e-9 absorbs floating rounding in size / total.
        EXPECT_NEAR(row.barFraction, c.bar, 1e-9) << c.size << " of " << c.total;
    }
}

TEST(DiskAnalyzerRow, FolderAndFileRows)
{
    const DiskItemPtr child = std::make_shared<const DiskItem>("/r/a/b", 10, true, 1);
    const DiskItem empty("/r/a", 10, true, 1);
    const DiskItem one("/r/a", 10, true, 1, {child});
    // The count text counts the folder's children, not its files, and keeps "items" even for one.
    EXPECT_EQ(DiskAnalyzerRow::of(empty, 100).countText, QStringLiteral("0 items"));
    EXPECT_EQ(DiskAnalyzerRow::of(one, 100).countText, QStringLiteral("1 items"));
    EXPECT_EQ(DiskAnalyzerRow::of(one, 100).icon, QStringLiteral("folder.fill"));

    // The third argument false makes this a file row. A file row gets its icon from the name and
    // no count text, and its size is written in decimal units: 2,000,000 bytes is "2 MB".
    const DiskItem file("/r/Photo.JPG", 2'000'000, false, 1);
    const DiskAnalyzerRow row = DiskAnalyzerRow::of(file, 4'000'000);
    EXPECT_EQ(row.icon, QStringLiteral("photo.fill"));
    EXPECT_TRUE(row.countText.isEmpty());
    EXPECT_EQ(row.sizeText, QStringLiteral("2 MB"));

    // An item whose size is not loaded has no share, whatever its size.
    DiskItem unloaded("/r/u", 900, true, 1);
    // An item whose size is not loaded contributes no share.
    unloaded.isSizeLoaded = false;
    EXPECT_EQ(DiskAnalyzerRow::of(unloaded, 1000).barFraction, 0.0);
    // rootTotal skips the unloaded 900 bytes and adds only the child's 10.
    EXPECT_EQ(DiskAnalyzerRow::rootTotal({std::make_shared<const DiskItem>(unloaded), child}), 10);
}
