#include "Platform/RegularFile.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using RegularFile::Failure;

// Whatever lies at the path, the reader answers at once and reads only a
// regular file, no more than it holds and never past the cap.
TEST(RegularFile, ReadsARegularFileOnlyAndOnlyWhatItHolds)
{
    TestSupport::FixtureTree tree;
    const QByteArray small(300, 's');
    const QString file = tree.write(QStringLiteral("list.plist"), small);
    tree.write(QStringLiteral("empty"));
    tree.write(QStringLiteral("at-cap"), QByteArray(1024, 'c'));
    tree.write(QStringLiteral("over-cap"), QByteArray(1025, 'c'));
    tree.mkdir(QStringLiteral("folder"));
    tree.symlink(file, QStringLiteral("link"));
    tree.symlink(tree.filePath(QStringLiteral("nowhere")), QStringLiteral("dangling"));
    const QString fifo = tree.fifo(QStringLiteral("fifo"));

    struct Case {
        QString path;
        Failure failure;
        QByteArray bytes;
    } const cases[] = {
        {file, Failure::None, small},
        {tree.filePath(QStringLiteral("link")), Failure::None, small},
        {tree.filePath(QStringLiteral("empty")), Failure::None, {}},
        {tree.filePath(QStringLiteral("at-cap")), Failure::None, QByteArray(1024, 'c')},
        {tree.filePath(QStringLiteral("over-cap")), Failure::TooLarge, {}},
        {tree.filePath(QStringLiteral("folder")), Failure::NotRegular, {}},
        {fifo, Failure::NotRegular, {}},
        {QStringLiteral("/dev/zero"), Failure::NotRegular, {}},
        {tree.filePath(QStringLiteral("dangling")), Failure::CannotOpen, {}},
        {tree.filePath(QStringLiteral("missing")), Failure::CannotOpen, {}},
        {QString(), Failure::CannotOpen, {}},
    };
    for (const Case &c : cases) {
        RegularFile::Contents contents;
        EXPECT_TRUE(TestSupport::returnsWithoutAWriter({fifo}, [&] { contents = RegularFile::read(c.path, 1024); }))
            << qPrintable(c.path);
        EXPECT_EQ(contents.failure, c.failure) << qPrintable(c.path);
        EXPECT_EQ(contents.bytes, c.bytes) << qPrintable(c.path);
    }
    // A list of a few hundred bytes costs a few hundred bytes, whatever the cap.
    const RegularFile::Contents read = RegularFile::read(file, 64 * 1024 * 1024);
    EXPECT_EQ(read.bytes, small);
    EXPECT_LT(read.bytes.capacity(), 1024);
}
