#include "Services/DiskAnalyzer/DiskDeletion.h"
#include "Services/DiskAnalyzer/DiskItemIndex.h"
#include "Services/DiskAnalyzer/DiskSelection.h"
#include "Pages/DiskAnalyzer/DiskAnalyzerViewModel.h"

#include "ManualFlowTimer.h"
#include "PrivateMount.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>

#include <unistd.h>
#include <vector>

// The Disk Analyzer maps mounts below the chosen folder, but moves none of
// them into the Trash, and nothing out of a trash: such a selected item stays
// listed with its size and counts as failed.
using TestSupport::FixtureTree;

TEST(DiskDeletionMounts, NothingThatIsOrHoldsAMountOrLiesInATrashMoves)
{
    FixtureTree tree;
    const QString trash = tree.mkdir(QStringLiteral("home/.local/share/Trash"));
    tree.mkdir(QStringLiteral("home/.local/share/Trash/files/thrown"));
    tree.mkdir(QStringLiteral("vol/.Trash-1000/files/thrown"));
    tree.mkdir(QStringLiteral("work/holder/mnt"));
    tree.mkdir(QStringLiteral("work/mounted"));
    tree.mkdir(QStringLiteral("work/plain"));
    const MountIdentity mounts =
        TestSupport::fakeMounts({tree.filePath(QStringLiteral("work/holder/mnt")), tree.filePath(QStringLiteral("work/mounted"))});
    struct Case
    {
        const char *what;
        QString path;
        bool moves;
    };
    const Case cases[] = {
        {"a plain folder", QStringLiteral("work/plain"), true},
        {"a folder holding a mount", QStringLiteral("work/holder"), false},
        {"a mount point", QStringLiteral("work/mounted"), false},
        {"inside the home trash", QStringLiteral("home/.local/share/Trash/files/thrown"), false},
        {"inside a topdir trash", QStringLiteral("vol/.Trash-1000/files/thrown"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        DiskItemIndex index;
        const auto item = std::make_shared<DiskItem>(QFile::encodeName(tree.filePath(c.path)), 700, true, 0);
        index.flattenItems({item});
        DiskSelection selection(index);
        selection.addSelection(*item);
        // The batch's own moves, into the fixture's home trash: a mount is
        // refused by the move users meet.
        QList<QByteArray> moved;
        DiskDeletion::Environment env;
        env.homeTrash = trash;
        env.mounts = mounts;
        env.moveToTrash = [&](TrashBatch &moves, const QByteArray &path) {
            const Trash::Result result = moves.moveBytes(path);
            if (result.ok)
                moved.append(path);
            return result;
        };
        const DiskDeletion::Outcome out = DiskDeletion::deleteSelected(selection, env);
        EXPECT_EQ(out.deleted, c.moves ? 1 : 0);
        EXPECT_EQ(out.failed, c.moves ? 0 : 1);
        EXPECT_EQ(out.freedBytes, c.moves ? 700 : 0);
        EXPECT_EQ(moved.size(), c.moves ? 1 : 0);
    }
}

TEST(DiskDeletionMounts, ARealMountBelowASelectedFolderIsRefusedAndNotCounted)
{
    const TestSupport::ChildRun run = TestSupport::runInPrivateMounts(
        QStringLiteral("DiskDeletionMounts.DISABLED_ARealMountBelowASelectedFolderIsRefusedAndNotCounted"));
    EXPECT_TRUE(run.passedOne()) << run.output.toStdString();
}

TEST(DiskDeletionMounts, DISABLED_ARealMountBelowASelectedFolderIsRefusedAndNotCounted)
{
    ASSERT_TRUE(TestSupport::enterPrivateMounts()) << "not in a mount namespace of its own: nothing is mounted";
    FixtureTree outside;
    outside.write(QStringLiteral("volume/film.mkv"), QByteArray(700, 'v'));
    const QByteArray before = TestSupport::treeChecksum(outside.path());
    FixtureTree tree;
    tree.write(QStringLiteral("root/Music/a"), QByteArray(300, 'x'));
    tree.write(QStringLiteral("root/Projects/notes"), QByteArray(30, 'x'));
    const QString mountPoint = tree.mkdir(QStringLiteral("root/Projects/mnt"));
    const QString trash = tree.mkdir(QStringLiteral("trash"));
    const TestSupport::PrivateMount bound =
        TestSupport::PrivateMount::bind(outside.filePath(QStringLiteral("volume")), mountPoint);
    ASSERT_TRUE(bound.ok());

    DiskAnalyzerViewModel::Environment env;
    env.timer = std::make_shared<ManualFlowTimer>();
    env.capacity = [](const QString &) { return std::optional<qint64>(1'000'000'000); };
    env.detectVolumes = [] { return QList<DiskVolume>{}; };
    env.deletion.homeTrash = trash; // the real Trash, in the fixture
    env.home.home = tree.filePath(QStringLiteral("home"));
    env.scanOptions.threads = 1;
    DiskAnalyzerViewModel vm(env);
    const QString root = tree.filePath(QStringLiteral("root"));
    std::optional<bool> found;
    vm.startScan(root, [&found](bool f) { found = f; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return found.has_value(); }));
    ASSERT_TRUE(vm.selectPath(root + QStringLiteral("/Music")));
    ASSERT_TRUE(vm.selectPath(root + QStringLiteral("/Projects")));

    vm.performDelete();

    EXPECT_EQ(vm.deleteMessage(),
              QStringLiteral("Deleted 1 items, freed 300 bytes Failed to delete 1 items. Make sure they are not in use."));
    QStringList listed;
    for (const DiskItemPtr &item : vm.rootItems())
        listed.append(item->name + QLatin1Char('=') + QString::number(item->size));
    EXPECT_EQ(listed, QStringList{QStringLiteral("Projects=730")}); // listed with the mount's bytes, as walked
    EXPECT_TRUE(TestSupport::entryExists(root + QStringLiteral("/Projects/notes")));
    EXPECT_TRUE(TestSupport::entryExists(trash + QStringLiteral("/files/Music/a")));
    EXPECT_EQ(TestSupport::treeChecksum(outside.path()), before);
}

// A deletion is one batch of moves: they share one reading of the mount
// table, however many items go.
TEST(DiskDeletionMounts, ADeletionReadsTheMountsOnce)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "needs the real root to mount in a namespace of its own";
    const TestSupport::ChildRun run = TestSupport::runInPrivateMountsAsRoot(
        QStringLiteral("DiskDeletionMounts.DISABLED_ADeletionReadsTheMountsOnce"));
    EXPECT_TRUE(run.passedOne()) << run.output.toStdString();
}

TEST(DiskDeletionMounts, DISABLED_ADeletionReadsTheMountsOnce)
{
    ASSERT_TRUE(TestSupport::enterPrivateMounts()) << "not in a mount namespace of its own: nothing is mounted";
    FixtureTree tree;
    DiskItemIndex index;
    std::vector<DiskItemPtr> items;
    for (int i = 0; i < 16; ++i) {
        const QString folder = tree.mkdir(QStringLiteral("work/%1").arg(i));
        tree.write(QStringLiteral("work/%1/data").arg(i), "d");
        items.push_back(std::make_shared<DiskItem>(QFile::encodeName(folder), 10, true, 1));
    }
    index.flattenItems(items);
    DiskSelection selection(index);
    for (const DiskItemPtr &item : items)
        selection.addSelection(*item);
    int reads = 0;
    DiskDeletion::Environment env;
    env.homeTrash = tree.mkdir(QStringLiteral("trash"));
    env.mounts = TestSupport::countedMountReads(reads);

    const DiskDeletion::Outcome out = DiskDeletion::deleteSelected(selection, env);

    EXPECT_EQ(out.deleted, 16);
    EXPECT_EQ(out.failed, 0);
    EXPECT_EQ(reads, 1);
}
