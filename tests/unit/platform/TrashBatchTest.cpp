#include "Platform/TrashBatch.h"

#include "PrivateMount.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

// A batch reads the mount table once and keeps it until the kernel reports a
// change: real mounts made in the middle of a batch, in a child of this
// binary in a mount namespace of its own, as the real root
// (TestSupport::runInPrivateMountsAsRoot); the DISABLED_ tests are the
// children's and run nowhere else.
using TestSupport::FixtureTree;
using TestSupport::PrivateMount;

namespace {

QString busyAt(const QString &where)
{
    return where + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(EBUSY));
}

void runBatchChildAsRoot(const char *test)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "needs the real root to mount in a namespace of its own";
    if (QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty())
        GTEST_SKIP() << "no unshare";
    const TestSupport::ChildRun child = TestSupport::runInPrivateMountsAsRoot(QLatin1String(test));
    if (child.output.startsWith("unshare:"))
        GTEST_SKIP() << "no mount namespace of our own here: " << child.output.toStdString();
    EXPECT_TRUE(child.passedOne()) << child.output.toStdString();
}

} // namespace

TEST(TrashBatch, AMountMadeBetweenTwoMovesIsRefused)
{
    runBatchChildAsRoot("TrashBatch.DISABLED_AMountMadeBetweenTwoMovesIsRefused");
}

TEST(TrashBatch, DISABLED_AMountMadeBetweenTwoMovesIsRefused)
{
    ASSERT_TRUE(TestSupport::enterPrivateMounts()) << "not in a mount namespace of its own: nothing is mounted";
    // The item itself made a mount point (its own mount id tells it), and a
    // mount made below it (only the mount table tells it).
    for (const char *mountAt : {"cache/holder", "cache/holder/sub/bound"}) {
        SCOPED_TRACE(mountAt);
        FixtureTree outside;
        FixtureTree home;
        const QString source = outside.mkdir(QStringLiteral("someone-elses"));
        outside.write(QStringLiteral("someone-elses/thesis.txt"), QByteArray(7000, 't'));
        const QByteArray before = TestSupport::treeChecksum(outside.path());
        const QString trash = home.mkdir(QStringLiteral("Trash"));
        const QString first = home.write(QStringLiteral("cache/first.bin"), "1");
        home.mkdir(QStringLiteral("cache/holder/sub/bound"));
        home.write(QStringLiteral("cache/holder/own.bin"), "o");
        const QString last = home.write(QStringLiteral("cache/last.bin"), "l");
        const QString mountPoint = home.filePath(QLatin1String(mountAt));

        // The mount is made by the first move, just before its rename: the
        // batch has read the mount table by then.
        std::optional<PrivateMount> bound;
        TrashBatch moves(trash, {}, [&](const QByteArray &, const QByteArray &) {
            if (!bound)
                bound.emplace(PrivateMount::bind(source, mountPoint));
            return 0;
        });

        ASSERT_TRUE(moves.move(first).ok);
        ASSERT_TRUE(bound && bound->ok()) << std::strerror(errno);
        const Trash::Result refused = moves.move(home.filePath(QStringLiteral("cache/holder")));
        EXPECT_FALSE(refused.ok);
        EXPECT_EQ(refused.error, busyAt(mountPoint));
        EXPECT_EQ(refused.mountPoint, mountPoint);
        EXPECT_TRUE(refused.stuckInFolder);
        EXPECT_TRUE(moves.move(last).ok);
        EXPECT_EQ(QDir(trash + QStringLiteral("/files")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
                  (QStringList{QStringLiteral("first.bin"), QStringLiteral("last.bin")}));
        EXPECT_EQ(TestSupport::treeChecksum(outside.path()), before);
        bound.reset();
        EXPECT_TRUE(TestSupport::entryExists(home.filePath(QStringLiteral("cache/holder/own.bin"))));
    }
}

TEST(TrashBatch, ReadsTheMountTableOnceAndAgainOnlyAfterAChange)
{
    runBatchChildAsRoot("TrashBatch.DISABLED_ReadsTheMountTableOnceAndAgainOnlyAfterAChange");
}

TEST(TrashBatch, DISABLED_ReadsTheMountTableOnceAndAgainOnlyAfterAChange)
{
    ASSERT_TRUE(TestSupport::enterPrivateMounts()) << "not in a mount namespace of its own: nothing is mounted";
    FixtureTree home;
    const QString trash = home.mkdir(QStringLiteral("Trash"));
    const QString elsewhere = home.mkdir(QStringLiteral("elsewhere"));
    QStringList items;
    for (int i = 0; i < 60; ++i)
        items << home.write(QStringLiteral("items/%1/same.bin").arg(i), QByteArray::number(i));
    int reads = 0;
    TrashBatch moves(trash, TestSupport::countedMountReads(reads));
    EXPECT_EQ(reads, 0) << "a batch reads nothing until its first move";

    for (int i = 0; i < 30; ++i) {
        ASSERT_TRUE(moves.move(items[i]).ok) << i;
        ASSERT_EQ(moves.mountAtOrBelow(QFile::encodeName(elsewhere)), std::nullopt);
    }
    EXPECT_EQ(reads, 1);

    const PrivateMount made = PrivateMount::tmpfs(elsewhere);
    ASSERT_TRUE(made.ok()) << std::strerror(errno);
    EXPECT_EQ(moves.mountAtOrBelow(QFile::encodeName(elsewhere)), QFile::encodeName(elsewhere));
    for (int i = 30; i < 60; ++i)
        ASSERT_TRUE(moves.move(items[i]).ok) << i;
    EXPECT_EQ(reads, 2);
}

// Items of one name in a batch take the names a trash gives clashes, in
// order, each with its own information file, and never a taken one.
TEST(TrashBatch, ItemsOfOneNameGetTheNextFreeNames)
{
    FixtureTree home;
    const QString trash = home.mkdir(QStringLiteral("Trash"));
    home.write(QStringLiteral("Trash/files/report.txt"), "older");
    home.write(QStringLiteral("Trash/info/report.txt.trashinfo"), "[Trash Info]\nPath=/old/report.txt\n");
    home.write(QStringLiteral("Trash/files/report.3.txt"), "left without its information file");
    TrashBatch moves(trash);
    QStringList got;
    for (const char *folder : {"a", "b", "c"}) {
        const QString item = home.write(QStringLiteral("%1/report.txt").arg(QLatin1String(folder)), folder);
        const Trash::Result r = moves.move(item);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        got.append(QFileInfo(r.trashedPath).fileName());
        QFile info(r.infoPath);
        ASSERT_TRUE(info.open(QIODevice::ReadOnly));
        EXPECT_TRUE(info.readAll().contains("\nPath=" + QFile::encodeName(item).toPercentEncoding("/") + '\n'));
        QFile moved(r.trashedPath);
        ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
        EXPECT_EQ(moved.readAll(), QByteArray(folder));
    }
    EXPECT_EQ(got, (QStringList{QStringLiteral("report.2.txt"), QStringLiteral("report.4.txt"),
                                QStringLiteral("report.5.txt")}));
}

// Another user who may rename a folder of the user's trash (a volume's top
// others may write; a shared .Trash they own) swaps it between two moves of
// a batch for a link to a folder of theirs that holds files/ and info/. The
// batch holds its trash by descriptors and sees the name lead elsewhere: the
// later items stay where they are, and nothing reaches the link's target.
TEST(TrashBatch, ATrashFolderSwappedForALinkDuringTheBatchTakesNoMoreItems)
{
    const QString uid = QString::number(::getuid());
    struct Case
    {
        const char *what;
        const char *items; // where the batch's items lie
        const char *swapped; // the folder renamed away, the link put in its place
        const char *trash; // the trash the refusals name
        bool sharedTrash; // the volume has a sticky .Trash
    };
    const Case cases[] = {
        {"the volume's .Trash-<uid>", "vol/items", "vol/.Trash-<uid>", "vol/.Trash-<uid>", false},
        {".Trash/<uid> inside a sticky .Trash", "vol/items", "vol/.Trash/<uid>", "vol/.Trash/<uid>", true},
        {"the home Trash's files", "home/items", "home/Trash/files", "home/Trash", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FixtureTree tree;
        const QString trash = tree.mkdir(QStringLiteral("home/Trash"));
        const QString volume = tree.mkdir(QStringLiteral("vol"));
        if (c.sharedTrash)
            ASSERT_EQ(::chmod(QFile::encodeName(tree.mkdir(QStringLiteral("vol/.Trash"))).constData(), 01777), 0);
        tree.mkdir(QStringLiteral("theirs/files"));
        tree.mkdir(QStringLiteral("theirs/info"));
        const QString theirsTop = tree.filePath(QStringLiteral("theirs"));
        const QByteArray theirsBefore = TestSupport::treeChecksum(theirsTop);
        QStringList items;
        for (int i = 0; i < 3; ++i)
            items << tree.write(QStringLiteral("%1/item%2.txt").arg(QLatin1String(c.items)).arg(i), "mine");
        TrashBatch moves(trash, TestSupport::fakeMounts({volume}));

        const Trash::Result first = moves.move(items[0]);
        ASSERT_TRUE(first.ok) << first.error.toStdString();
        const auto at = [&](const char *relative) {
            return tree.filePath(QString::fromLatin1(relative).replace(QLatin1String("<uid>"), uid));
        };
        const QString swapped = at(c.swapped);
        const QString renamed = tree.filePath(QStringLiteral("moved-away"));
        ASSERT_EQ(::rename(QFile::encodeName(swapped).constData(), QFile::encodeName(renamed).constData()), 0);
        tree.symlink(theirsTop, swapped.mid(tree.path().size() + 1));

        for (int i = 1; i < 3; ++i) {
            const Trash::Result later = moves.move(items[i]);
            EXPECT_FALSE(later.ok) << i;
            EXPECT_EQ(later.error, at(c.trash) + QStringLiteral(": the Trash folder was moved during the deletion"));
            EXPECT_TRUE(TestSupport::entryExists(items[i])) << i;
        }
        EXPECT_EQ(TestSupport::treeChecksum(theirsTop), theirsBefore);
        QString firstNow = first.trashedPath;
        EXPECT_TRUE(TestSupport::entryExists(firstNow.replace(swapped, renamed)))
            << "the first item stays in the user's own folder, where it went";
    }
}
