#include "CleanerFixture.h"

#include "Platform/Log.h"
#include "Platform/Trash.h"
#include "PrivateMount.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

// What Smart Clean may take: never more than the entry chosen. A mount below
// it, a link's target, what lies in a trash, and the part of a tree a removal
// could not finish all stay where they are.
using namespace CleanerTest;

namespace {

// A cache entry holding a folder this user cannot empty, and a Trash that
// refuses it: the removal that takes the Trash's place must leave all of it.
void expectNothingOfALockedEntryGoes(Fixture &f, CleanerService::Environment env)
{
    const QString entry = f.tree.mkdir(QStringLiteral("home/.cache/app"));
    const QString first = f.file(QStringLiteral("home/.cache/app/a.bin"), 200000);
    const QString locked = f.file(QStringLiteral("home/.cache/app/locked/inner.bin"), 200000);
    env.moveToTrash = [](TrashBatch &, const QString &) { return failedMove(QStringLiteral("no trash here")); };
    CleanerService engine(env);
    const CleanableItem item(CleanCategory::SystemCache, f.cache, 0, {fileAt(entry, 1)});

    const CleanRun run = runClean(engine, idsOf({item}), {item});

    ASSERT_FALSE(run.result->isSuccess());
    EXPECT_EQ(run.result->error()->localizedDescription(), QStringLiteral("Failed to delete app: no trash here"));
    EXPECT_TRUE(QFile::exists(first));
    EXPECT_TRUE(QFile::exists(locked));
}

} // namespace

TEST(CleanerMounts, AFallbackRemovalTakesAllOfAnEntryOrNothing)
{
    Fixture f;
    CleanerService::Environment env = f.environment();
    // As root every folder is writable: the refusal is the probe's.
    env.removable = [](const FileRemoval::Candidate &c) {
        return c.path.endsWith("/app/locked/inner.bin") ? EACCES : 0;
    };
    expectNothingOfALockedEntryGoes(f, env);
}

TEST(CleanerMounts, AFolderTheUserCannotWriteKeepsItsWholeEntry)
{
    const TestSupport::ChildRun run = TestSupport::runAsUser(
        QStringLiteral("CleanerMounts.DISABLED_AFolderTheUserCannotWriteKeepsItsWholeEntry"));
    if (!run.unreachable.isEmpty())
        GTEST_SKIP() << run.unreachable.toStdString();
    EXPECT_TRUE(run.passedOne()) << run.output.toStdString();
}

TEST(CleanerMounts, DISABLED_AFolderTheUserCannotWriteKeepsItsWholeEntry)
{
    ASSERT_NE(::geteuid(), 0u) << "runs as a user, whose permissions hold";
    Fixture f;
    f.file(QStringLiteral("home/.cache/app/locked/inner.bin"), 10);
    const QByteArray locked = QFile::encodeName(f.cache + QStringLiteral("/app/locked"));
    ASSERT_EQ(::chmod(locked.constData(), 0555), 0);
    expectNothingOfALockedEntryGoes(f, f.environment());
    ::chmod(locked.constData(), 0755);
}

// A link in a cache is offered, and freed, as the link: its target is
// neither measured nor moved.
TEST(CleanerMounts, ALinkIsMeasuredAsTheLink)
{
    TrashFixture f;
    const QString target = f.file(QStringLiteral("home/Projects/big/data.bin"), 3000000);
    const QString link = f.tree.symlink(QFileInfo(target).path(), QStringLiteral("home/.cache/to-big"));
    f.file(QStringLiteral("home/.cache/real/data.bin"), 200000);
    for (const bool realWalks : {false, true}) {
        SCOPED_TRACE(realWalks ? "allocated-size walks" : "logical sizes");
        CleanerService::Environment env = f.environment();
        if (realWalks)
            env.measure = {};
        CleanerService engine(env);
        const ScanRun scan = runScan(engine, false);
        const CleanableItem *cache = findItem(scan.items, CleanCategory::SystemCache);
        ASSERT_TRUE(cache);
        EXPECT_EQ(fileNames(*cache), QStringList{QStringLiteral("real")});
    }

    CleanerService engine(f.environment());
    const CleanableItem item(CleanCategory::SystemCache, f.cache, 0, {fileAt(link, 3000000)});
    const CleanRun run = runClean(engine, idsOf({item}), {item});
    ASSERT_TRUE(run.result->isSuccess());
    EXPECT_EQ(run.result->bytesFreed(), qint64(QFile::encodeName(QFileInfo(target).path()).size()));
    EXPECT_TRUE(QFileInfo(f.trash + QStringLiteral("/to-big")).isSymLink());
    EXPECT_EQ(QFileInfo(target).size(), 3000000);
}

// A data folder inside a large-file root puts the home trash there: what it
// holds was thrown away already and is offered only as the Trash's own entry.
TEST(CleanerMounts, NothingInsideATrashIsOfferedAsALargeFile)
{
    Fixture f;
    f.variables.insert(QStringLiteral("XDG_DATA_HOME"), f.home + QStringLiteral("/Documents/data"));
    const QString trash = f.tree.mkdir(QStringLiteral("home/Documents/data/Trash/files"));
    f.tree.mkdir(QStringLiteral("home/Documents/data/Trash/info"));
    f.file(QStringLiteral("home/Documents/data/Trash/files/old.iso"), 600000000);
    f.file(QStringLiteral("home/Documents/data/Trash/info/huge.trashinfo"), 600000000);
    f.file(QStringLiteral("home/Documents/.Trash-1000/files/other.iso"), 600000000);
    f.file(QStringLiteral("home/Documents/movie.mkv"), 700000000);
    CleanerService engine(f.environment());

    const ScanRun scan = runScan(engine, false);

    const CleanableItem *large = findItem(scan.items, CleanCategory::LargeFiles);
    ASSERT_TRUE(large);
    EXPECT_EQ(fileNames(*large), QStringList{QStringLiteral("movie.mkv")});
    const CleanableItem *trashItem = findItem(scan.items, CleanCategory::Trash);
    ASSERT_TRUE(trashItem);
    EXPECT_EQ(trashItem->path, trash);
}

// A real bind mount below a cache entry (what a container runtime or an
// administrator may leave in a home), in a mount namespace of the test's own.
TEST(CleanerMounts, ABindMountBelowACacheEntryIsNeitherCountedNorTaken)
{
    const TestSupport::ChildRun run = TestSupport::runInPrivateMounts(
        QStringLiteral("CleanerMounts.DISABLED_ABindMountBelowACacheEntryIsNeitherCountedNorTaken"));
    EXPECT_TRUE(run.passedOne()) << run.output.toStdString();
}

TEST(CleanerMounts, DISABLED_ABindMountBelowACacheEntryIsNeitherCountedNorTaken)
{
    ASSERT_TRUE(TestSupport::enterPrivateMounts()) << "not in a mount namespace of its own: nothing is mounted";
    TrashFixture f;
    TestSupport::FixtureTree outside;
    outside.write(QStringLiteral("shared/work.db"), QByteArray(700000, 'w'));
    const QByteArray before = TestSupport::treeChecksum(outside.path());
    const QString own = f.tree.write(QStringLiteral("home/.cache/holder/own.bin"), QByteArray(150000, 'o'));
    const QString mountPoint = f.tree.mkdir(QStringLiteral("home/.cache/holder/mnt"));
    const QString trashedMount = f.tree.mkdir(QStringLiteral("home/.local/share/Trash/files/old/mnt"));
    f.file(QStringLiteral("home/.local/share/Trash/info/old.trashinfo"), 10);
    const TestSupport::PrivateMount bound =
        TestSupport::PrivateMount::bind(outside.filePath(QStringLiteral("shared")), mountPoint);
    const TestSupport::PrivateMount trashed =
        TestSupport::PrivateMount::bind(outside.filePath(QStringLiteral("shared")), trashedMount);
    ASSERT_TRUE(bound.ok() && trashed.ok());

    CleanerService::Environment env = f.environment();
    env.measure = {}; // the real walks, which stop at a mount point
    CleanerService engine(env);
    const ScanRun scan = runScan(engine, false);
    const CleanableItem *cache = findItem(scan.items, CleanCategory::SystemCache);
    const CleanableItem *trashItem = findItem(scan.items, CleanCategory::Trash);
    ASSERT_TRUE(cache && trashItem);
    ASSERT_EQ(fileNames(*cache), QStringList{QStringLiteral("holder")});
    EXPECT_GE(findFile(*cache, QStringLiteral("holder"))->size, 150000);
    EXPECT_LT(findFile(*cache, QStringLiteral("holder"))->size, 700000);
    EXPECT_LT(trashItem->size, 700000);

    Log::TestSink sink;
    const QList<CleanableItem> items = {*cache, *trashItem};
    const CleanRun run = runClean(engine, idsOf(items), items);

    // Neither the cache entry nor the Trash's one entry went: nothing freed.
    const QString busy = QString::fromLocal8Bit(std::strerror(EBUSY));
    ASSERT_FALSE(run.result->isSuccess());
    EXPECT_EQ(run.result->error()->localizedDescription(),
              QStringLiteral("Failed to delete holder: ") + mountPoint + QStringLiteral(": ") + busy
                  + QStringLiteral("\nFailed to delete old: ") + trashedMount + QStringLiteral(": ") + busy);
    EXPECT_TRUE(QFile::exists(own));
    EXPECT_TRUE(QFile::exists(trashedMount));
    QStringList errors;
    for (const Log::Record &record : sink.records()) {
        if (record.priority == 3)
            errors.append(record.message);
    }
    EXPECT_EQ(errors, (QStringList{QStringLiteral("Failed to delete holder: ") + mountPoint + QStringLiteral(": ") + busy,
                                   QStringLiteral("Could not delete old: ") + trashedMount + QStringLiteral(": ") + busy}));
    EXPECT_EQ(TestSupport::treeChecksum(outside.path()), before);
}

// A clean is one batch of moves: the mount table is read once for all of
// them, and again when a mount made during the clean changes it, so that
// mount is refused as it would be at the start.
TEST(CleanerMounts, ACleanReadsTheMountsOnceAndAgainWhenAMountIsMadeDuringIt)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "needs the real root to mount in a namespace of its own";
    const TestSupport::ChildRun run = TestSupport::runInPrivateMountsAsRoot(
        QStringLiteral("CleanerMounts.DISABLED_ACleanReadsTheMountsOnceAndAgainWhenAMountIsMadeDuringIt"));
    EXPECT_TRUE(run.passedOne()) << run.output.toStdString();
}

TEST(CleanerMounts, DISABLED_ACleanReadsTheMountsOnceAndAgainWhenAMountIsMadeDuringIt)
{
    ASSERT_TRUE(TestSupport::enterPrivateMounts()) << "not in a mount namespace of its own: nothing is mounted";
    TrashFixture f;
    TestSupport::FixtureTree outside;
    outside.write(QStringLiteral("shared/work.db"), QByteArray(7000, 'w'));
    const QByteArray before = TestSupport::treeChecksum(outside.path());
    QList<CleanableFile> files;
    for (int i = 0; i < 24; ++i)
        files.append(fileAt(f.file(QStringLiteral("home/.cache/app/%1.bin").arg(i), 1000), 1));
    const QString own = f.tree.write(QStringLiteral("home/.cache/holder/own.bin"), QByteArray(500, 'o'));
    const QString mountPoint = f.tree.mkdir(QStringLiteral("home/.cache/holder/sub/mnt"));
    files.insert(12, fileAt(f.tree.filePath(QStringLiteral("home/.cache/holder")), 1));
    const CleanableItem item(CleanCategory::SystemCache, f.cache, 0, files);

    int reads = 0;
    std::optional<TestSupport::PrivateMount> bound;
    CleanerService::Environment env = f.environment();
    env.mounts = TestSupport::countedMountReads(reads);
    // Each entry is measured just before it moves: the mount comes between
    // the fifth move and the sixth.
    int measured = 0;
    env.measure = [&](const QByteArray &path, bool isFolder) {
        if (++measured == 6)
            bound.emplace(TestSupport::PrivateMount::bind(outside.filePath(QStringLiteral("shared")), mountPoint));
        return logicalSize(path, isFolder);
    };
    CleanerService engine(env);
    Log::TestSink sink;
    const CleanRun run = runClean(engine, idsOf({item}), {item});

    ASSERT_TRUE(bound && bound->ok());
    ASSERT_TRUE(run.result->isSuccess());
    EXPECT_EQ(run.result->bytesFreed(), 24 * 1000);
    EXPECT_EQ(reads, 2);
    EXPECT_TRUE(QFile::exists(own));
    EXPECT_EQ(QDir(f.trash).entryList(QDir::Files).size(), 24);
    QStringList errors;
    for (const Log::Record &record : sink.records()) {
        if (record.priority == 3)
            errors.append(record.message);
    }
    EXPECT_EQ(errors, QStringList{QStringLiteral("Failed to delete holder: ") + mountPoint + QStringLiteral(": ")
                                  + QString::fromLocal8Bit(std::strerror(EBUSY))});
    EXPECT_EQ(TestSupport::treeChecksum(outside.path()), before);
}
