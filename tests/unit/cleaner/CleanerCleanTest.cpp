/*
 * Tests CleanerService's clean step with the CleanerTest fixtures. Each test lays out files in a
 * fixture tree and builds CleanableItems, by hand or from runScan. It then runs runClean with the
 * selected ids and checks the result, the progress pairs, what is left on disk and the "cleaner"
 * log lines that Log::TestSink captures. Environment hooks (moveToTrash, removePath,
 * removeTrashEntry, mounts, measure) are replaced to force failures, fake mount points or a cancel
 * mid-run. TrashFixture supplies a home Trash for the engine to move into; Fixture alone serves
 * tests that lay out or refuse the Trash themselves.
 */
#include "CleanerFixture.h"

#include "Platform/FileRemoval.h"
#include "Platform/Format.h"
#include "Platform/Log.h"
#include "Platform/Trash.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

using namespace CleanerTest;

namespace {

// Keeps only the cleaner category, checks the subsystem of each such record, and prefixes "E " for
// priority 3 and "I " for anything else. Expected lists can then mix errors and info in their
// logged order.
QStringList messages(const Log::TestSink &sink)
{
    QStringList lines;
    for (const Log::Record &record : sink.records()) {
        if (record.category == "cleaner") {
            EXPECT_EQ(record.subsystem, "com.quenthalory.tidewisp");
            lines.append(QString(record.priority == 3 ? "E " : "I ") + record.message);
        }
    }
    return lines;
}

// Formats sizes as the engine's log lines do, so the expected text matches whatever formatting
// Format applies.
QString bytes(qint64 n)
{
    return Format::byteCount(n, Format::ByteStyle::File);
}

// Expected messages embed the local strerror text, so they match on any locale.
QString errorText(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

} // namespace

// An empty selection and an id that matches no item both end in success with 0 bytes, no progress
// and no log lines, and the file stays.
TEST(CleanerClean, NothingSelectedEndsAtOnce)
{
    Fixture f;
    Log::TestSink sink;
    CleanerService engine(f.environment());
    const QList<CleanableItem> items = {
        CleanableItem(CleanCategory::Logs, f.home, 10, {fileAt(f.file("home/x.log", 10), 10)})};
    // Runs once with no ids and once with a fresh random id.
    for (const QSet<QUuid> &ids : {QSet<QUuid>{}, QSet<QUuid>{QUuid::createUuid()}}) {
        const CleanRun run = runClean(engine, ids, items);
        ASSERT_TRUE(run.result->isSuccess());
        EXPECT_EQ(run.result->bytesFreed(), 0);
        EXPECT_TRUE(run.progress.isEmpty());
    }
    EXPECT_TRUE(messages(sink).isEmpty());
    EXPECT_TRUE(QFile::exists(f.home + "/x.log"));
}

// Of four files, the Unsafe one is skipped without a log line, and the missing one logs "File not
// found" without counting as an error. Progress still steps over all four.
TEST(CleanerClean, TrashesSelectedFilesSkipsUnsafeOnesAndLogsEachStep)
{
    TrashFixture f;
    Log::TestSink sink;
    const QString a = f.file("home/.cache/a.bin", 300000);
    const QString keep = f.file("home/.cache/keychain.db", 200000);
    const QString gone = f.cache + "/gone.bin";
    const QString c = f.file("home/Library/Logs/c.log", 150000);
    const QList<CleanableItem> items = {
        CleanableItem(CleanCategory::SystemCache, f.cache, 0,
                      {fileAt(a, 1), fileAt(keep, 1, SafetyLevel::Unsafe), fileAt(gone, 1)}),
        CleanableItem(CleanCategory::Logs, f.home + "/Library/Logs", 0, {fileAt(c, 1)}),
    };
    CleanerService engine(f.environment());
    // Every file was listed with size 1, so the 450000 freed must come from measuring at clean
    // time.
    const CleanRun run = runClean(engine, idsOf(items), items);

    ASSERT_TRUE(run.result->isSuccess());
    // Sizes are measured again at clean time, not taken from the scan.
    EXPECT_EQ(run.result->bytesFreed(), 300000 + 150000);
    EXPECT_EQ(run.progress, (QList<std::pair<int, int>>{{1, 4}, {2, 4}, {3, 4}, {4, 4}}));
    EXPECT_FALSE(QFile::exists(a));
    EXPECT_FALSE(QFile::exists(c));
    EXPECT_TRUE(QFile::exists(keep));
    EXPECT_TRUE(QFile::exists(f.trash + "/a.bin"));
    EXPECT_TRUE(QFile::exists(f.trash + "/c.log"));
    EXPECT_EQ(messages(sink), (QStringList{
                                  "I Trashed: a.bin (" + bytes(300000) + ")",
                                  "E File not found: " + gone,
                                  "I Trashed: c.log (" + bytes(150000) + ")",
                                  "I Clean complete: " + bytes(450000) + " cleaned, 0 errors",
                              }));
}

// The Trash refuses everything, so each file falls back to removePath, which removes only c. When
// nothing is freed, the result is a failure whose description joins the error lines with newlines.
// Once anything is freed, the run succeeds and the errors are only counted in the log.
TEST(CleanerClean, RemovesWhatCannotBeTrashedAndReportsFailuresOnlyWhenNothingWasFreed)
{
    Fixture f;
    Log::TestSink sink;
    const QString a = f.file("home/a.bin", 1000);
    const QString b = f.file("home/b.bin", 2000);
    const QString c = f.file("home/c.bin", 4000);
    CleanerService::Environment env = f.environment();
    // Every move fails, so each file goes to the removePath hook below.
    env.moveToTrash = [](TrashBatch &, const QString &) { return failedMove("no trash here"); };
    env.removePath = [&](const QString &path, QString *error) {
        if (path == c) {
            QFile::remove(path);
            return true;
        }
        *error = "Permission denied (" + QFileInfo(path).fileName() + ")";
        return false;
    };
    CleanerService engine(env);
    const CleanableItem failing(CleanCategory::Logs, f.home, 0, {fileAt(a, 1), fileAt(b, 1)});

    const CleanRun run = runClean(engine, idsOf({failing}), {failing});
    ASSERT_FALSE(run.result->isSuccess());
    EXPECT_EQ(run.result->error()->localizedDescription(),
              "Failed to delete a.bin: Permission denied (a.bin)\nFailed to delete b.bin: Permission denied (b.bin)");
    EXPECT_EQ(run.progress.size(), 2);
    EXPECT_EQ(messages(sink), (QStringList{
                                  "E Failed to delete a.bin: Permission denied (a.bin)",
                                  "E Failed to delete b.bin: Permission denied (b.bin)",
                                  "I Clean complete: " + bytes(0) + " cleaned, 2 errors",
                              }));

    sink.clear();
    const CleanableItem mixed(CleanCategory::Logs, f.home, 0, {fileAt(a, 1), fileAt(c, 1)});
    // A run of its own: assigning over the first run's optional result
    // draws a false -Wmaybe-uninitialized from GCC at -O2.
    const CleanRun mixedRun = runClean(engine, idsOf({mixed}), {mixed});
    ASSERT_TRUE(mixedRun.result->isSuccess());
    EXPECT_EQ(mixedRun.result->bytesFreed(), 4000);
    EXPECT_EQ(messages(sink), (QStringList{
                                  "E Failed to delete a.bin: Permission denied (a.bin)",
                                  "I Removed: c.bin",
                                  "I Clean complete: " + bytes(4000) + " cleaned, 1 errors",
                              }));
}

// Runs once with the Trash working and once with it refusing. Either way the link itself goes and
// the folder it points to keeps every entry. Only a working Trash ends up holding the link.
TEST(CleanerClean, ASelectedLinkGoesAndItsTargetStaysWhole)
{
    for (const bool trashWorks : {true, false}) {
        SCOPED_TRACE(trashWorks ? "moved to the Trash" : "removed");
        TrashFixture f;
        f.file("elsewhere/keep/data.bin", 300000);
        const QStringList before = snapshot(f.tree.filePath("elsewhere"));
        const QString link = f.tree.symlink(f.tree.filePath("elsewhere"), "home/.cache/linked");

        CleanerService::Environment env = f.environment();
        if (!trashWorks)
            env.moveToTrash = [](TrashBatch &, const QString &) { return failedMove("refused"); };
        CleanerService engine(env);
        // Chosen by hand: a scan measures the link as the link and offers
        // nothing that small.
        const CleanableItem caches(CleanCategory::SystemCache, f.cache, 300000, {fileAt(link, 300000)});

        const CleanRun run = runClean(engine, idsOf({caches}), {caches});
        ASSERT_TRUE(run.result->isSuccess());
        EXPECT_FALSE(QFileInfo(link).isSymLink() || QFileInfo::exists(link));
        EXPECT_EQ(snapshot(f.tree.filePath("elsewhere")), before);
        EXPECT_EQ(QFileInfo(f.trash + "/linked").isSymLink(), trashWorks);
    }
}

// Three entries are moved to the Trash first: two files and a link to a folder holding 400000
// bytes. Emptying frees 1000 + 2000 plus the link's own size, removes each info record and leaves
// the link's target whole. The one Trash item gives one progress step.
TEST(CleanerClean, EmptiesTheTrashEntryByEntryWithItsInfoFiles)
{
    TrashFixture f;
    Log::TestSink sink;
    f.file("elsewhere/precious.bin", 400000);
    for (const QString &path : {f.file("home/one.bin", 1000), f.file("home/folder/two.bin", 2000),
                                f.tree.symlink(f.tree.filePath("elsewhere"), "home/link")})
        ASSERT_TRUE(Trash::moveToTrash(path).ok);
    ASSERT_EQ(QDir(f.data + "/Trash/info").entryList(QDir::Files).size(), 3);

    // The link entry's size as logicalSize measures it here; it must be non-zero so the total
    // shows the link was counted.
    const qint64 linkBytes = logicalSize(f.trash + "/link", false);
    ASSERT_GT(linkBytes, 0);

    CleanerService engine(f.environment());
    const ScanRun scan = runScan(engine, false);
    const CleanableItem *trash = findItem(scan.items, CleanCategory::Trash);
    ASSERT_NE(trash, nullptr);
    sink.clear();
    const CleanRun run = runClean(engine, idsOf({*trash}), {*trash});

    ASSERT_TRUE(run.result->isSuccess());
    // Each entry as measured when the clean began; the link as the link.
    const qint64 freed = 3000 + linkBytes;
    EXPECT_EQ(run.result->bytesFreed(), freed);
    EXPECT_EQ(run.progress, (QList<std::pair<int, int>>{{1, 1}}));
    EXPECT_TRUE(QDir(f.trash).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    EXPECT_TRUE(QDir(f.data + "/Trash/info").isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    EXPECT_EQ(QFileInfo(f.tree.filePath("elsewhere/precious.bin")).size(), 400000);
    EXPECT_EQ(messages(sink), (QStringList{
                                  "I Emptied 3 trash items",
                                  "I Clean complete: " + bytes(freed) + " cleaned, 0 errors",
                              }));
}

// The first item names Documents as its Trash and is refused with a log line, touching nothing and
// adding no error. In the real Trash, stuck.bin fails and counts as the one error, fine.bin frees
// 700, and "Emptied 2 trash items" counts both entries.
TEST(CleanerClean, ATrashEntryThatStaysFreesNothingAndIsAnError)
{
    Fixture f;
    Log::TestSink sink;
    f.file("home/.local/share/Trash/files/stuck.bin", 500);
    f.file("home/.local/share/Trash/files/fine.bin", 700);
    CleanerService::Environment env = f.environment();
    // Fails only for stuck.bin with a fixed message and removes anything else with QFile::remove.
    env.removeTrashEntry = [](const QString &path, QString *error) {
        if (path.endsWith("stuck.bin")) {
            *error = "Device busy";
            return false;
        }
        return QFile::remove(path);
    };
    CleanerService engine(env);
    // A Trash entry that names anything but the Trash empties nothing.
    const CleanableItem notTrash(CleanCategory::Trash, f.home, 1,
                                 {CleanableFile("Trash Items", f.tree.mkdir("home/Documents"), 1, SafetyLevel::Safe)});
    f.file("home/Documents/thesis.txt", 100);
    const CleanableItem trash(CleanCategory::Trash, f.trash, 1200,
                              {CleanableFile("Trash Items", f.trash, 1200, SafetyLevel::Safe)});
    const CleanRun run = runClean(engine, idsOf({notTrash, trash}), {notTrash, trash});

    ASSERT_TRUE(run.result->isSuccess());
    EXPECT_EQ(run.result->bytesFreed(), 700);
    EXPECT_TRUE(QFile::exists(f.home + "/Documents/thesis.txt"));
    EXPECT_TRUE(QFile::exists(f.trash + "/stuck.bin"));
    EXPECT_EQ(messages(sink), (QStringList{
                                  "E Could not read trash contents at " + f.home + "/Documents",
                                  "E Could not delete stuck.bin: Device busy",
                                  "I Emptied 2 trash items",
                                  "I Clean complete: " + bytes(700) + " cleaned, 1 errors",
                              }));
}

// A trashed folder holds a faked mount, so deleting it fails with EBUSY. The folder and its
// .trashinfo stay, and the mount's data keeps its size. Beside a second entry the run succeeds
// with that entry's 700 bytes; alone, nothing is freed, so the result is a failure carrying the
// same text.
TEST(CleanerClean, ATrashEntryHoldingAMountStaysWithItsRecordAndCountsAsAnError)
{
    for (const bool besideAnother : {true, false}) {
        SCOPED_TRACE(besideAnother ? "beside an entry that goes" : "alone");
        Fixture f;
        Log::TestSink sink;
        const QString homeTrash = f.data + "/Trash";
        f.file("home/held/mnt/volume.bin", 300000);
        f.file("home/held/own.bin", 100);
        ASSERT_TRUE(Trash::moveToTrash(f.home + "/held", homeTrash).ok);
        if (besideAnother) {
            ASSERT_TRUE(Trash::moveToTrash(f.file("home/fine.bin", 700), homeTrash).ok);
        }
        const QString mount = f.trash + "/held/mnt";
        CleanerService::Environment env = f.environment();
        // Marks the folder inside the trashed entry as a mount point for the engine.
        env.mounts = TestSupport::fakeMounts({mount});
        CleanerService engine(env);
        const ScanRun scan = runScan(engine, false);
        const CleanableItem *trash = findItem(scan.items, CleanCategory::Trash);
        ASSERT_NE(trash, nullptr);
        sink.clear();

        const CleanRun run = runClean(engine, idsOf({*trash}), {*trash});

        const QString failure = "Failed to delete held: " + mount + ": " + errorText(EBUSY);
        ASSERT_TRUE(run.result.has_value());
        if (besideAnother) {
            ASSERT_TRUE(run.result->isSuccess());
            EXPECT_EQ(run.result->bytesFreed(), 700);
        } else {
            ASSERT_FALSE(run.result->isSuccess());
            EXPECT_EQ(run.result->error()->localizedDescription(), failure);
        }
        EXPECT_EQ(QFileInfo(mount + "/volume.bin").size(), 300000);
        EXPECT_TRUE(QFile::exists(homeTrash + "/info/held.trashinfo"));
        EXPECT_FALSE(QFile::exists(f.trash + "/fine.bin"));
        EXPECT_FALSE(QFile::exists(homeTrash + "/info/fine.bin.trashinfo"));
        EXPECT_EQ(messages(sink), (QStringList{
                                      "E Could not delete held: " + mount + ": " + errorText(EBUSY),
                                      QString("I Emptied %1 trash items").arg(besideAnother ? 2 : 1),
                                      "I Clean complete: " + bytes(besideAnother ? 700 : 0) + " cleaned, 1 errors",
                                  }));
    }
}

// The hook cancels during the third move, which still completes. Cancel is checked between files,
// so f4 and f5 stay, progress stops at 3 of 5, the result keeps the 6000 bytes freed and no "Clean
// complete" line is logged.
TEST(CleanerClean, CancelTakesEffectBetweenFiles)
{
    TrashFixture f;
    Log::TestSink sink;
    QList<CleanableFile> files;
    for (int i = 1; i <= 5; ++i)
        files.append(fileAt(f.file(QString("home/f%1.bin").arg(i), i * 1000), 1));
    const CleanableItem item(CleanCategory::Logs, f.home, 0, files);

    // The hook needs the engine, which exists only after env is passed to it, so a pointer is
    // filled in after construction.
    CleanerService *engine = nullptr;
    int trashed = 0;
    CleanerService::Environment env = f.environment();
    env.moveToTrash = [&](TrashBatch &moves, const QString &path) {
        if (++trashed == 3)
            engine->cancelOperation();
        return moves.move(path);
    };
    CleanerService service(env);
    engine = &service;
    const CleanRun run = runClean(service, idsOf({item}), {item});

    ASSERT_TRUE(run.result->isSuccess());
    EXPECT_EQ(run.result->bytesFreed(), 1000 + 2000 + 3000);
    EXPECT_EQ(run.progress, (QList<std::pair<int, int>>{{1, 5}, {2, 5}, {3, 5}}));
    EXPECT_FALSE(QFile::exists(f.home + "/f3.bin"));
    EXPECT_TRUE(QFile::exists(f.home + "/f4.bin"));
    EXPECT_TRUE(QFile::exists(f.home + "/f5.bin"));
    EXPECT_FALSE(messages(sink).join('\n').contains("Clean complete"));
}

// The download appears in two items and the browser cache folder in two more, five files in all.
// The first item to reach a path frees it. Later sightings log "File not found" but are not
// counted as errors, so 600000000 + 500000 is freed once.
TEST(CleanerClean, BytesListedTwiceAreFreedOnceByTheFirstItem)
{
    TrashFixture f;
    Log::TestSink sink;
    const QString download = f.file("home/Downloads/disk.img", 600000000);
    f.setAge(download, 60 * 24h);
    const QString safari = f.cache + "/com.apple.Safari";
    f.file("home/.cache/com.apple.Safari/one.db", 200000);
    f.file("home/.cache/com.apple.Safari/two.db", 300000);

    CleanerService engine(f.environment());
    const ScanRun scan = runScan(engine, true);
    // The download is in Old Downloads and Large Files; the Safari folder in
    // System Cache and, entry by entry, in the first browser target.
    QStringList order;
    for (const CleanableItem &item : scan.items)
        order.append(item.path);
    // Scan order: old downloads, an item with an empty path holding the large file, the system
    // cache, then the browser folder.
    ASSERT_EQ(order, (QStringList{f.home + "/Downloads", QString(), f.cache, safari}));
    sink.clear();

    const CleanRun run = runClean(engine, idsOf(scan.items), scan.items);
    ASSERT_TRUE(run.result->isSuccess());
    EXPECT_EQ(run.result->bytesFreed(), 600000000 + 500000);
    EXPECT_EQ(run.progress.size(), 5);
    EXPECT_EQ(run.progress.last(), std::make_pair(5, 5));
    EXPECT_TRUE(QFile::exists(f.trash + "/disk.img"));
    EXPECT_TRUE(QFile::exists(f.trash + "/com.apple.Safari/two.db"));
    EXPECT_EQ(messages(sink), (QStringList{
                                  "I Trashed: disk.img (" + bytes(600000000) + ")",
                                  "E File not found: " + download,
                                  "I Trashed: com.apple.Safari (" + bytes(500000) + ")",
                                  "E File not found: " + safari + "/two.db",
                                  "E File not found: " + safari + "/one.db",
                                  "I Clean complete: " + bytes(600500000) + " cleaned, 0 errors",
                              }));
}

// The system cache item comes before the Trash item, so the cache goes to the Trash first.
// Emptying then removes only old.bin, which the Trash held when the clean began. The freshly
// trashed folder stays with an info record naming its original absolute path, so it can be put
// back.
TEST(CleanerClean, TheTrashStepEmptiesOnlyWhatTheTrashHeldWhenTheCleanBegan)
{
    TrashFixture f;
    Log::TestSink sink;
    const QString cache = f.cache + "/app";
    f.file("home/.cache/app/cache.db", 300000);
    ASSERT_TRUE(Trash::moveToTrash(f.file("home/old.bin", 1000)).ok);

    CleanerService engine(f.environment());
    const ScanRun scan = runScan(engine, false);
    // The plan follows the results, largest first: the caches go to the Trash
    // before the Trash is emptied.
    ASSERT_EQ(scan.items.size(), 2);
    ASSERT_EQ(scan.items[0].category, CleanCategory::SystemCache);
    ASSERT_EQ(scan.items[1].category, CleanCategory::Trash);
    ASSERT_EQ(scan.items[0].files.first().safetyLevel, SafetyLevel::Safe);
    sink.clear();

    const CleanRun run = runClean(engine, idsOf(scan.items), scan.items);

    ASSERT_TRUE(run.result->isSuccess());
    EXPECT_EQ(run.result->bytesFreed(), 300000 + 1000);
    EXPECT_FALSE(QFile::exists(f.trash + "/old.bin"));
    EXPECT_FALSE(QFile::exists(f.data + "/Trash/info/old.bin.trashinfo"));
    // What this clean moved to the Trash can still be put back.
    EXPECT_EQ(QFileInfo(f.trash + "/app/cache.db").size(), 300000);
    const std::optional<Trash::Info> info = Trash::readInfo(f.data + "/Trash/info/app.trashinfo");
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->path, QFileInfo(cache).absoluteFilePath());
    EXPECT_EQ(messages(sink), (QStringList{
                                  "I Trashed: app (" + bytes(300000) + ")",
                                  "I Emptied 1 trash items",
                                  "I Clean complete: " + bytes(301000) + " cleaned, 0 errors",
                              }));
}

// Runs once with the Trash taking entries and once refusing them. Three mounts are faked: one
// inside holder, mounted itself, and one inside a trashed folder. The scan lists holder with only
// local.bin's allocated blocks. The clean refuses all three with EBUSY and leaves the cache as it
// was. It still empties junk.bin, so the run succeeds, with 3 errors in the log.
TEST(CleanerClean, NeverMeasuresTrashesOrRemovesAcrossAnotherFileSystem)
{
    for (const bool trashWorks : {true, false}) {
        SCOPED_TRACE(trashWorks ? "the Trash takes it" : "the Trash refuses it");
        TrashFixture f;
        Log::TestSink sink;
        const QString caches = f.cache;
        const QString local = f.tree.write("home/.cache/holder/local.bin", QByteArray(200000, 'x'));
        f.tree.write("home/.cache/holder/mnt/volume.bin", QByteArray(1000000, 'v'));
        f.tree.write("home/.cache/mounted/volume.bin", QByteArray(300000, 'v'));
        f.tree.write("home/old/mnt/volume.bin", QByteArray(1000, 'v'));
        ASSERT_TRUE(Trash::moveToTrash(f.home + "/old").ok);
        // Real blocks: the clean frees something beside what it must refuse.
        ASSERT_TRUE(Trash::moveToTrash(f.tree.write("home/junk.bin", QByteArray(5000, 'j'))).ok);
        // Everything of the home but its Trash, which the clean empties.
        const QStringList cacheBefore = snapshot(f.cache);
        const QString trashedMount = f.trash + "/old/mnt";

        CleanerService::Environment env = f.environment();
        // Clearing measure makes the engine use the real allocated-size walks, so the holder size
        // can be checked against st_blocks.
        env.measure = {}; // the real allocated-size walks
        env.mounts = TestSupport::fakeMounts({caches + "/holder/mnt", caches + "/mounted", trashedMount});
        // The Trash takes it: the batch's own move refuses the mounts. The
        // Trash refuses everything: the removal in its place refuses them.
        if (!trashWorks)
            env.moveToTrash = [](TrashBatch &, const QString &) { return failedMove("no trash here"); };
        CleanerService engine(env);
        const ScanRun scan = runScan(engine, false);
        const CleanableItem *cacheItem = findItem(scan.items, CleanCategory::SystemCache);
        const CleanableItem *trashItem = findItem(scan.items, CleanCategory::Trash);
        ASSERT_TRUE(cacheItem && trashItem);
        ASSERT_EQ(fileNames(*cacheItem), (QStringList{"mounted", "holder"}));
        // The mount below "holder" is not counted; "mounted" is measured on its own file system.
        struct stat st;
        // st_blocks counts 512-byte units, the allocated size the real measure is expected to
        // report for holder.
        ASSERT_EQ(::lstat(QFile::encodeName(local).constData(), &st), 0);
        EXPECT_EQ(findFile(*cacheItem, "holder")->size, qint64(st.st_blocks) * 512);
        sink.clear();

        const QList<CleanableItem> items = {*cacheItem, *trashItem};
        const CleanRun run = runClean(engine, idsOf(items), items);

        ASSERT_TRUE(run.result->isSuccess());
        EXPECT_EQ(snapshot(f.cache), cacheBefore);
        EXPECT_EQ(QFileInfo(trashedMount + "/volume.bin").size(), 1000);
        EXPECT_FALSE(QFile::exists(f.trash + "/junk.bin"));
        const QString busy = errorText(EBUSY);
        const QStringList lines = messages(sink);
        ASSERT_EQ(lines.size(), 5) << lines.join('\n').toStdString();
        EXPECT_EQ(lines[0], "E Failed to delete mounted: " + caches + "/mounted: " + busy);
        EXPECT_EQ(lines[1], "E Failed to delete holder: " + caches + "/holder/mnt: " + busy);
        EXPECT_EQ(lines[2], "E Could not delete old: " + trashedMount + ": " + busy);
        EXPECT_EQ(lines[3], "I Emptied 2 trash items");
        EXPECT_TRUE(lines[4].endsWith(" cleaned, 3 errors")) << lines[4].toStdString();
    }
}

// The rename hook refuses the one rename of the locked folder with EACCES. The folder and
// everything under it stay unchanged and the Trash stays empty. With nothing freed, the result
// fails with a message naming the folder and the EACCES text.
TEST(CleanerClean, AnEntryThatCannotLeaveItsFolderIsNotTouched)
{
    TrashFixture f;
    Log::TestSink sink;
    const QString folder = f.cache + "/locked";
    f.file("home/.cache/locked/a.bin", 300000);
    f.file("home/.cache/locked/sub/b.bin", 200000);
    const QStringList before = snapshot(folder);
    // Running as root, the folder holding the entry is made unwritable by
    // refusing the one change the Trash makes to it.
    const Trash::Rename rename = [](const QByteArray &from, const QByteArray &) {
        if (from.endsWith("/.cache/locked")) {
            errno = EACCES;
            return -1;
        }
        return 0;
    };
    CleanerService::Environment env = f.environment();
    // Moves straight into the home Trash with the refusing rename and leaves the batch unused.
    env.moveToTrash = [homeTrash = HomeFolders(env.home).homeTrash(), rename](TrashBatch &, const QString &path) {
        return Trash::moveToTrash(path, homeTrash, {}, rename);
    };
    const CleanableItem item(CleanCategory::SystemCache, f.cache, 0, {fileAt(folder, 1)});
    CleanerService engine(env);

    const CleanRun run = runClean(engine, idsOf({item}), {item});

    ASSERT_FALSE(run.result->isSuccess());
    const QString message = run.result->error()->localizedDescription();
    EXPECT_TRUE(message.startsWith("Failed to delete locked: ")) << message.toStdString();
    EXPECT_TRUE(message.endsWith("/.cache/locked: " + errorText(EACCES))) << message.toStdString();
    EXPECT_EQ(snapshot(folder), before);
    EXPECT_TRUE(QDir(f.trash).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
}

// Two 1000-byte entries with records are laid out, one with a name that is not UTF-8. That Trash
// is emptied by raw bytes, freeing 2000. Swapping files or info for a link, or giving files
// another owner, makes the engine refuse the whole Trash: one "Could not read" line, 0 bytes, 0
// errors and an unchanged tree.
TEST(CleanerClean, TheTrashIsEmptiedByTheNamesBytesAndOnlyWhenItIsTheUsersOwnFolder)
{
    struct Case
    {
        const char *name;
        // Lays out the Trash; returns false when the case cannot be made here.
        std::function<bool(Fixture &)> setUp;
        bool emptied;
    };
    // Renames the folder elsewhere and leaves a symlink at the old path, so the Trash is reached
    // through a link.
    const auto moveFolder = [](Fixture &f, const QString &from, const QString &to) {
        f.tree.mkdir(QFileInfo(to).path());
        return QDir().rename(f.tree.filePath(from), f.tree.filePath(to))
            && ::symlink(QFile::encodeName(f.tree.filePath(to)).constData(),
                         QFile::encodeName(f.tree.filePath(from)).constData()) == 0;
    };
    const QList<Case> cases = {
        {"a name that is not UTF-8", [](Fixture &) { return true; }, true},
        {"files is a link", [&](Fixture &f) { return moveFolder(f, "home/.local/share/Trash/files", "elsewhere/files"); }, false},
        {"info is a link", [&](Fixture &f) { return moveFolder(f, "home/.local/share/Trash/info", "elsewhere/info"); }, false},
        {"files belongs to another user",
         [](Fixture &f) { return ::lchown(QFile::encodeName(f.trash).constData(), ::getuid() + 4242, -1) == 0; },
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        Log::TestSink sink;
        const QByteArray files = QFile::encodeName(f.trash);
        const QByteArray info = QFile::encodeName(f.data + "/Trash/info");
        // The lone high byte makes this name invalid UTF-8.
        const QByteArray odd = "caf\xe9.bin";
        for (const QByteArray &name : {odd, QByteArray("plain.bin")}) {
            const QByteArray entry = files + '/' + name;
            const QByteArray record = info + '/' + name + ".trashinfo";
            // Each entry gets an empty record and is truncated to 1000 bytes, so the two entries
            // total 2000.
            ASSERT_EQ(::close(::open(record.constData(), O_WRONLY | O_CREAT, 0600)), 0);
            ASSERT_EQ(::close(::open(entry.constData(), O_WRONLY | O_CREAT, 0600)), 0);
            ASSERT_EQ(::truncate(entry.constData(), 1000), 0);
        }
        if (!c.setUp(f)) {
            ADD_FAILURE() << "cannot lay out the case here";
            continue;
        }
        const QStringList before = snapshot(f.tree.path());
        const CleanableItem trash(CleanCategory::Trash, f.trash, 2000,
                                  {CleanableFile("Trash Items", f.trash, 2000, SafetyLevel::Safe)});
        CleanerService engine(f.environment());

        const CleanRun run = runClean(engine, idsOf({trash}), {trash});

        ASSERT_TRUE(run.result->isSuccess());
        if (c.emptied) {
            EXPECT_EQ(run.result->bytesFreed(), 2000);
            EXPECT_TRUE(QDir(f.trash).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
            EXPECT_TRUE(QDir(f.data + "/Trash/info").isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
            EXPECT_EQ(messages(sink), (QStringList{
                                          "I Emptied 2 trash items",
                                          "I Clean complete: " + bytes(2000) + " cleaned, 0 errors",
                                      }));
        } else {
            EXPECT_EQ(run.result->bytesFreed(), 0);
            EXPECT_EQ(snapshot(f.tree.path()), before);
            EXPECT_EQ(messages(sink), (QStringList{
                                          "E Could not read trash contents at " + f.trash,
                                          "I Clean complete: " + bytes(0) + " cleaned, 0 errors",
                                      }));
        }
        // The temporary folder cannot remove a name that is not UTF-8 itself.
        for (const char *folder : {"home", "elsewhere"})
            FileRemoval::removePath(f.tree.filePath(folder), nullptr);
    }
}
