#include "Platform/MountIdentity.h"
#include "Platform/MountTable.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

QByteArray fixture(const QString &name)
{
    QFile file(TestSupport::fixturePath(QStringLiteral("mounts/") + name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// A table captured in a namespace holding a bind mount whose source and mount
// point carry a space and a tab, and a tmpfs.
TEST(MountTable, ReadsACapturedTableWithItsEscapesDecoded)
{
    const MountTable table = MountTable::parse(fixture(QStringLiteral("mountinfo-bind")));
    ASSERT_EQ(table.mounts().size(), 21);
    const MountTable::Mount &first = table.mounts().first();
    EXPECT_EQ(first.id, 46u);
    EXPECT_EQ(first.parentId, 45u);
    EXPECT_EQ(first.mountPoint, "/");
    EXPECT_EQ(first.fileSystem, "ext4");
    const MountTable::Mount &bind = table.mounts().at(19);
    EXPECT_EQ(bind.id, 66u);
    EXPECT_EQ(bind.root, "/tmp/wt47/src dir");
    EXPECT_EQ(bind.mountPoint, "/tmp/wt47/home/u/.cache/bound\ttab");
    EXPECT_EQ(bind.fileSystem, "ext4");

    struct Case
    {
        QByteArray path;
        std::optional<QByteArray> atOrBelow;
        std::uint64_t id;
    };
    const Case cases[] = {
        {"/tmp/wt47/home/u/.cache", QByteArray("/tmp/wt47/home/u/.cache/bound\ttab"), 46},
        {"/tmp/wt47/home/u/.cache/bound\ttab", QByteArray("/tmp/wt47/home/u/.cache/bound\ttab"), 66},
        {"/tmp/wt47/home/u/.cache/bound\ttab/inner", std::nullopt, 66},
        {"/tmp/wt47/home/u/.cache/bound", std::nullopt, 46}, // a prefix of the name is not the folder
        {"/tmp/wt47/home/u/doc", std::nullopt, 46},
        {"/tmp/wt47/home/u/docs/a", std::nullopt, 67},
        {"/tmp/wt47/home", QByteArray("/tmp/wt47/home/u/.cache/bound\ttab"), 46},
        {"/dev/shm/x", std::nullopt, 63}, // stacked: the mount on top
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(table.mountAtOrBelow(c.path), c.atOrBelow);
        EXPECT_EQ(table.mountIdOf(c.path), c.id);
    }
}

TEST(MountTable, HostileLinesAreSkippedAndBadEscapesKeptAsWritten)
{
    const QByteArray hostile =
        "\n"
        "garbage\n"
        "1 2 3\n"                                                  // too short
        "x 1 0:1 / /not-a-number rw - ext4 a rw\n"                 // id not a number
        "5 1 0:1 / relative rw - ext4 a rw\n"                      // not absolute
        "6 1 0:1 / /no-dash rw shared:1 ext4 a rw\n"               // no separator
        "7 1 0:1 / /dash-last rw -\n"                              // no type after it
        "99999999999999999999 1 0:1 / /huge rw - ext4 a rw\n"      // id overflows
        "8 1 0:1 / /nul\\000here rw - ext4 a rw\n"                 // a NUL escape is no byte of a path
        "9 1 0:1 / /big\\777esc rw - ext4 a rw\n"                  // not a byte
        "10 1 0:1 / /short\\04 rw - ext4 a rw\n"                   // cut short
        "11 1 0:1 / /trail\\ rw - ext4 a rw\n"                     // a lone backslash
        "12 1 0:1 / /ok\\134slash/ rw master:3 shared:9 - tmpfs a rw\n"
        "13 1 0:1 / /no-newline rw - ext4 a rw";
    const MountTable table = MountTable::parse(hostile);
    QList<QByteArray> points;
    for (const MountTable::Mount &mount : table.mounts())
        points.append(mount.mountPoint);
    EXPECT_EQ(points, (QList<QByteArray>{"/nul\\000here", "/big\\777esc", "/short\\04", "/trail\\", "/ok\\slash",
                                         "/no-newline"}));
    EXPECT_EQ(table.mounts().at(4).fileSystem, "tmpfs");
    EXPECT_TRUE(MountTable::parse(QByteArray()).isEmpty());
    EXPECT_TRUE(MountTable::read("/nonexistent/mountinfo").isEmpty());
}

// Without a mount id from the kernel, the table tells the mount; the seams
// stand a fixture folder for a mount of its own.
TEST(MountIdentity, TheTableStandsInForTheKernelAndFakesAMount)
{
    TestSupport::FixtureTree tree;
    tree.write(QStringLiteral("entry/own.txt"), "o");
    tree.write(QStringLiteral("entry/sub/mnt/far.txt"), "f");
    tree.symlink(tree.filePath(QStringLiteral("entry")), QStringLiteral("link"));
    const QByteArray entry = QFile::encodeName(tree.filePath(QStringLiteral("entry")));
    const MountIdentity mounts = TestSupport::fakeMounts({tree.filePath(QStringLiteral("entry/sub/mnt"))});

    EXPECT_EQ(mounts.mountAtOrBelow(entry), entry + "/sub/mnt");
    EXPECT_EQ(mounts.mountAtOrBelow(entry + "/sub/mnt"), entry + "/sub/mnt");
    EXPECT_EQ(mounts.mountAtOrBelow(entry + "/own.txt"), std::nullopt);
    EXPECT_EQ(mounts.mountAtOrBelow(QFile::encodeName(tree.filePath(QStringLiteral("link")))), std::nullopt);
    EXPECT_EQ(mounts.mountAtOrBelow(entry + "/missing"), std::nullopt);

    // A 0 from the kernel: the fake table's line for the folder decides.
    EXPECT_NE(mounts.of(entry + "/sub/mnt/far.txt", 0), mounts.of(entry + "/own.txt", 0));
    EXPECT_EQ(mounts.of(entry + "/sub/mnt/far.txt", 0), mounts.of(entry + "/sub/mnt", 0));
    EXPECT_EQ(mounts.of(entry + "/sub", 0), mounts.of(entry + "/own.txt", 0));
    EXPECT_EQ(MountIdentity().of(QByteArray("/proc/self"), 0), MountTable::read().mountIdOf("/proc"));
}
