/*
 * Drives DiskAnalyzerViewModel through an injected Environment: a walk, a capacity reader, volume
 * detection, a path probe, a trash mover and a timer. Scans, progress, the page flow, navigation,
 * selection and deletion can then be checked on fakes or on a small fixture tree. Harness gives
 * each test defaults that it overrides. FakeWalk reports progress and may block at a Gate, so a
 * test can start a newer scan or destroy the model while a walk is still running. Walks and
 * capacity reads run off the main thread and arrive as posted events, so the tests poll with
 * waitUntil. The ManualFlowTimer only moves when the test advances it. Volume cards, quick targets
 * and the list model's row signals are covered as well.
 */
#include "Pages/DiskAnalyzer/DiskAnalyzerViewModel.h"
#include "Pages/DiskAnalyzer/DiskAnalyzerDisplay.h"
#include "Pages/DiskAnalyzer/DiskAnalyzerListModel.h"
#include "Pages/DiskAnalyzer/DiskAnalyzerQuickTarget.h"
#include "Platform/Trash.h"

#include "FakeTrashMove.h"
#include "ManualFlowTimer.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

#include "Gate.h"

#include <condition_variable>
#include <mutex>

using TestSupport::FixtureTree;
using TestSupport::waitUntil;

namespace {

// A walk that reports `files` counted files in steps of 2,000 from `folder`,
// then waits at its gate (when given) and returns `result`.
struct FakeWalk
{
    // The final count the walk leaves in the counter.
    qint64 files = 0;
    // The folder path sent with every progress report, later read back as currentScanPath.
    QByteArray folder = "/fake/folder";
    ScanMaps result;
    // When set, the walk stops here after counting and waits until the test opens the gate.
    std::shared_ptr<Gate> gate;
    // The flag is held behind a shared pointer, so every copy of this FakeWalk, including the one
    // stored in env.walk, sets the same flag the test reads.
    std::shared_ptr<std::atomic<bool>> sawCancel = std::make_shared<std::atomic<bool>>(false);

    DiskDeepScan::Outcome operator()(const QByteArray &, const DiskDeepScan::Options &options) const
    {
        // There is one report per full step of kProgressEvery. 4,000 files give reports at 2,000
        // and 4,000, and 60,000 files give 30 reports. The counter is stored before each report,
        // so a reader never sees less than the reported n.
        for (qint64 n = DiskDeepScan::kProgressEvery; n <= files; n += DiskDeepScan::kProgressEvery) {
            options.counter->store(n);
            options.progress(n, folder);
        }
        // The final store covers a remainder below a full step. With 0 files no report is sent at
        // all.
        options.counter->store(files);
        // The walk blocks only after all counts are posted, so the test can check mid-scan figures
        // while the walk is held.
        if (gate)
            gate->pass();
        // The cancel flag is read after the gate, so a cancel raised while the walk was held is
        // seen. policy.cancel may be null.
        sawCancel->store(options.policy.cancel && options.policy.cancel->load());
        return {ScanResult::fromMaps(result), files, sawCancel->load()};
    }
};

// A cache for `root` with sub-folders of the given sizes (paths root/<name>).
ScanMaps cacheOf(const QByteArray &root, const QList<std::pair<QByteArray, qint64>> &folders)
{
    // Each name becomes a child of root with the given size and one file. Deeper levels exist only
    // if a test adds them to the maps.
    ScanMaps r;
    for (const auto &[name, size] : folders) {
        const QByteArray path = root + "/" + name;
        r.dirChildren[root].append(path);
        r.dirSizes.insert(path, size);
        r.dirFileCounts.insert(path, 1);
    }
    return r;
}

// Every path exists as a folder.
PathProbe anyFolder(const QByteArray &)
{
    // Every probed path reports as a folder of size 0, so nothing ever looks missing.
    return {PathProbe::Kind::Folder, 0};
}

struct Harness
{
    // The timer is shared with env, so the test advances the same timer the model uses.
    std::shared_ptr<ManualFlowTimer> timer = std::make_shared<ManualFlowTimer>();
    DiskAnalyzerViewModel::Environment env;

    Harness()
    {
        env.timer = timer;
        // The estimate is the capacity divided by 200,000 with a floor of 50,000 files. This
        // 1,000,000,000-byte capacity therefore gives the floor.
        env.capacity = [](const QString &) { return std::optional<qint64>(1'000'000'000); }; // 50,000 files
        env.detectVolumes = [] { return QList<DiskVolume>{}; };
        // The trash path does not exist and the mover always fails, so a test that does not
        // override them moves nothing.
        env.deletion.homeTrash = QStringLiteral("/nonexistent-trash");
        env.deletion.moveToTrash = [](TrashBatch &, const QByteArray &) { return fakeTrashMove(false); };
        env.home.home = QStringLiteral("/nonexistent-home");
        env.scanOptions.threads = 1;
    }
};

// Starts a scan and waits for its completion; returns what it was given.
std::optional<bool> scanAndWait(DiskAnalyzerViewModel &vm, const QString &path)
{
    // If waitUntil times out, found stays empty and the caller's comparison fails instead of
    // hanging.
    std::optional<bool> found;
    vm.startScan(path, [&found](bool f) { found = f; });
    waitUntil([&] { return found.has_value(); });
    return found;
}

QStringList names(const std::vector<DiskItemPtr> &items)
{
    QStringList out;
    for (const DiskItemPtr &item : items)
        out.append(item->name);
    return out;
}

} // namespace

TEST(DiskAnalyzerViewModel, EstimateAndWalkProgress)
{
    struct Case
    {
        qint64 capacity;
        qint64 estimate;
    };
    // The cases follow capacity / 200,000 with a floor of 50,000. 500,000,000,000 gives 2,500,000,
    // 10,000,200,000 gives 50,001, and both 0 and 4,000,000,000 give the floor.
    for (const Case &c : {Case{500'000'000'000, 2'500'000}, Case{4'000'000'000, 50'000}, Case{0, 50'000},
                          Case{10'000'000'000, 50'000}, Case{10'000'200'000, 50'001}}) {
        EXPECT_EQ(DiskAnalyzerScanRun::estimatedFilesFor(c.capacity), c.estimate) << c.capacity;
    }
    // Without an estimate there is no walk progress to report.
    EXPECT_FALSE(DiskAnalyzerScanRun::walkProgress(2000, 0).has_value());
    EXPECT_DOUBLE_EQ(*DiskAnalyzerScanRun::walkProgress(2000, 50'000), 2000.0 / 50'000 * 0.92);
    EXPECT_DOUBLE_EQ(*DiskAnalyzerScanRun::walkProgress(50'000, 50'000), 0.92);
    EXPECT_DOUBLE_EQ(*DiskAnalyzerScanRun::walkProgress(80'000, 50'000), 0.92);
}

TEST(DiskAnalyzerViewModel, CapacityGivesTheEstimateAndProgressFollowsTheWalk)
{
    struct Case
    {
        std::optional<qint64> capacity;
        qint64 estimate;
    };
    // A capacity that cannot be read gives no estimate: the progress holds at 0.
    const QList<Case> cases = {{500'000'000'000, 2'500'000}, {4'000'000'000, 50'000}, {std::nullopt, 0}};
    for (const Case &c : cases) {
        // Each case gets a fresh harness and model, since the capacity reader captures the case.
        Harness h;
        h.env.capacity = [&c](const QString &) { return c.capacity; };
        FakeWalk walk;
        walk.files = 4000;
        walk.result = cacheOf("/r", {{"a", 10}});
        h.env.walk = walk;
        h.env.probe = anyFolder;
        DiskAnalyzerViewModel vm(h.env);
        QList<double> seen;
        QObject::connect(&vm, &DiskAnalyzerViewModel::scanProgressChanged, [&] { seen.append(vm.scanProgress()); });

        EXPECT_EQ(scanAndWait(vm, QStringLiteral("/r")), true);
        EXPECT_EQ(vm.estimatedTotalFiles(), c.estimate);
        // Reset, one value per post (the count when it runs), the end.
        ASSERT_EQ(seen.size(), c.estimate > 0 ? 4 : 2);
        EXPECT_EQ(seen.front(), 0.0);
        EXPECT_EQ(seen.back(), 1.0);
        if (c.estimate > 0) {
            // The first post reads the counter when it runs, which may already be 4,000, so only a
            // lower bound holds.
            EXPECT_GE(seen.at(1), 2000.0 / double(c.estimate) * 0.92);
            EXPECT_DOUBLE_EQ(seen.at(2), 4000.0 / double(c.estimate) * 0.92);
        }
        EXPECT_EQ(vm.filesScanned(), 4000);
        EXPECT_EQ(vm.currentScanPath(), QStringLiteral("/fake/folder"));
        // On a fresh model an unreadable capacity leaves 0.
        EXPECT_EQ(vm.totalCapacityBytes(), c.capacity.value_or(0));
    }
}

TEST(DiskAnalyzerViewModel, ResetsInOrderAndAFailedCapacityKeepsTheLastOne)
{
    Harness h;
    // The capacity is held outside the lambda, so the test can make a later read fail.
    std::optional<qint64> capacity = 7'000'000'000;
    h.env.capacity = [&capacity](const QString &) { return capacity; };
    h.env.walk = FakeWalk{0, "/x", cacheOf("/r", {{"a", 10}}), nullptr};
    h.env.probe = anyFolder;
    DiskAnalyzerViewModel vm(h.env);
    ASSERT_EQ(scanAndWait(vm, QStringLiteral("/r")), true);
    vm.selectPath(QStringLiteral("/r/a"));
    ASSERT_TRUE(vm.hasSelection());

    QStringList order;
    // A name is appended only on its first emission, so the list shows the order in which the
    // reset first raises each signal.
    const auto record = [&](auto signal, const char *name) {
        QObject::connect(&vm, signal, [&order, name] {
            if (!order.contains(QLatin1String(name)))
                order.append(QLatin1String(name));
        });
    };
    record(&DiskAnalyzerViewModel::isScanningChanged, "isScanning");
    record(&DiskAnalyzerViewModel::rootItemsChanged, "rootItems");
    record(&DiskAnalyzerViewModel::selectionChanged, "selection");
    record(&DiskAnalyzerViewModel::indexChanged, "index");
    record(&DiskAnalyzerViewModel::totalUsedBytesChanged, "totalUsedBytes");
    record(&DiskAnalyzerViewModel::scanProgressChanged, "scanProgress");
    record(&DiskAnalyzerViewModel::filesScannedChanged, "filesScanned");
    record(&DiskAnalyzerViewModel::estimatedTotalFilesChanged, "estimatedTotalFiles");
    record(&DiskAnalyzerViewModel::currentScanPathChanged, "currentScanPath");

    // The next capacity read now gives no value.
    capacity.reset();
    vm.startScan(QStringLiteral("/r"), {});
    // startScan performs the whole reset before it returns, in this fixed order of signals, and
    // shows "Preparing..." as the path.
    EXPECT_EQ(order, (QStringList{"isScanning", "rootItems", "selection", "index", "totalUsedBytes", "scanProgress",
                                  "filesScanned", "estimatedTotalFiles", "currentScanPath"}));
    EXPECT_EQ(vm.currentScanPath(), QStringLiteral("Preparing..."));
    EXPECT_TRUE(vm.isScanning());
    EXPECT_TRUE(vm.rootItems().empty());
    EXPECT_FALSE(vm.hasSelection());
    EXPECT_EQ(vm.index().size(), 0);
    EXPECT_EQ(vm.estimatedTotalFiles(), 0);
    // A failed read keeps the capacity from the scan before, while the estimate still drops to 0.
    EXPECT_EQ(vm.totalCapacityBytes(), 7'000'000'000); // kept from the scan before
    EXPECT_EQ(vm.scannedRootPath(), QStringLiteral("/r"));
    // Waits for this scan to finish before the model and its harness go out of scope.
    waitUntil([&] { return !vm.isScanning(); });
}

TEST(DiskAnalyzerViewModel, ANewerScanDropsTheOlderOnesPostsAndResult)
{
    Harness h;
    auto firstGate = std::make_shared<Gate>();
    // The first walk's 60,000 files make 30 progress reports. The second walk finds two folders
    // worth 50 bytes in total.
    FakeWalk first{60'000, "/first/deep", cacheOf("/first", {{"old", 5}}), firstGate};
    FakeWalk second{2'000, "/second/inner", cacheOf("/second", {{"b", 20}, {"c", 30}}), nullptr};
    std::atomic<int> firstPosts = 0;
    // For "/first" the progress callback is wrapped to count the reports. The walk then blocks at
    // the gate before reporting anything, so all 30 reports happen after the second scan has
    // finished. The copy without a gate keeps the walk from blocking a second time.
    h.env.walk = [&](const QByteArray &root, const DiskDeepScan::Options &options) {
        if (root == "/first") {
            // Its reports come after the second scan has started.
            DiskDeepScan::Options late = options;
            late.progress = [&, progress = options.progress](qint64 n, const QByteArray &folder) {
                ++firstPosts;
                progress(n, folder);
            };
            firstGate->pass();
            FakeWalk unblocked = first;
            unblocked.gate = nullptr;
            return unblocked(root, late);
        }
        return second(root, options);
    };
    h.env.probe = anyFolder;
    DiskAnalyzerViewModel vm(h.env);

    std::optional<bool> firstFound;
    std::optional<bool> secondFound;
    vm.startScan(QStringLiteral("/first"), [&](bool f) { firstFound = f; });
    // Starting a second scan at once makes the first one the older, superseded scan.
    vm.startScan(QStringLiteral("/second"), [&](bool f) { secondFound = f; });
    ASSERT_TRUE(waitUntil([&] { return secondFound.has_value(); }));
    EXPECT_TRUE(*secondFound);

    // The spies are created only after the second scan ends, so they record only what the released
    // first walk causes.
    QSignalSpy files(&vm, &DiskAnalyzerViewModel::filesScannedChanged);
    QSignalSpy path(&vm, &DiskAnalyzerViewModel::currentScanPathChanged);
    QSignalSpy progress(&vm, &DiskAnalyzerViewModel::scanProgressChanged);
    QSignalSpy roots(&vm, &DiskAnalyzerViewModel::rootItemsChanged);
    firstGate->open();
    ASSERT_TRUE(waitUntil([&] { return firstFound.has_value(); }));
    EXPECT_FALSE(*firstFound);
    // All 30 reports ran on the walk's side, yet none of them changed any figure, and the older
    // scan completes with false.
    EXPECT_EQ(firstPosts.load(), 30);
    EXPECT_EQ(files.count(), 0);
    EXPECT_EQ(path.count(), 0);
    EXPECT_EQ(progress.count(), 0);
    EXPECT_EQ(roots.count(), 0);
    EXPECT_EQ(vm.filesScanned(), 2'000);
    EXPECT_EQ(vm.currentScanPath(), QStringLiteral("/second/inner"));
    // The shown items are the second scan's, largest first: c (30) before b (20).
    EXPECT_EQ(names(vm.rootItems()), (QStringList{"c", "b"}));
    EXPECT_EQ(vm.totalUsedBytes(), 50);
    EXPECT_EQ(vm.scannedRootPath(), QStringLiteral("/second"));
    EXPECT_DOUBLE_EQ(vm.scanProgress(), 1.0);
}

TEST(DiskAnalyzerViewModel, TheOlderWalkIsToldToStop)
{
    Harness h;
    auto gate = std::make_shared<Gate>();
    std::atomic<bool> stopped = false;
    h.env.walk = [&](const QByteArray &root, const DiskDeepScan::Options &options) {
        if (root == "/first") {
            gate->pass();
            // The walk records whether its cancel flag was raised by the time the gate let it
            // through.
            stopped = options.policy.cancel && options.policy.cancel->load();
        }
        // An empty outcome has no folders, so the second scan reports false.
        return DiskDeepScan::Outcome{};
    };
    DiskAnalyzerViewModel vm(h.env);
    std::optional<bool> firstFound;
    vm.startScan(QStringLiteral("/first"), [&](bool f) { firstFound = f; });
    EXPECT_EQ(scanAndWait(vm, QStringLiteral("/second")), false);
    gate->open();
    ASSERT_TRUE(waitUntil([&] { return firstFound.has_value(); }));
    EXPECT_TRUE(stopped.load());
    EXPECT_FALSE(*firstFound);
}

// The chosen folder's volume is read on the pool: a volume that does not
// answer (a hung network mount) holds up its scan, never the window, and a
// read that ends after a newer scan began never sets that scan's figures.
TEST(DiskAnalyzerViewModel, TheVolumeIsReadOffTheMainThread)
{
    Harness h;
    const QThread *mainThread = QCoreApplication::instance()->thread();
    std::atomic<bool> readOnMain = false;
    auto hung = std::make_shared<Gate>();
    // A read on the main thread is flagged and answered at once rather than blocking. A read for
    // "/slow" blocks at the hung gate, and any other path answers 20,000,000,000.
    h.env.capacity = [&readOnMain, mainThread, hung](const QString &path) -> std::optional<qint64> {
        if (QThread::currentThread() == mainThread) {
            readOnMain = true;
            return std::nullopt; // a test that would hang fails instead
        }
        if (path == QLatin1String("/slow"))
            hung->pass();
        return path == QLatin1String("/slow") ? 900'000'000'000 : 20'000'000'000;
    };
    h.env.walk = FakeWalk{4000, "/x", cacheOf("/r", {{"a", 10}}), nullptr};
    h.env.probe = anyFolder;
    DiskAnalyzerViewModel vm(h.env);

    std::optional<bool> slowFound;
    vm.startScan(QStringLiteral("/slow"), [&](bool f) { slowFound = f; });
    // startScan returned without reading the capacity on the main thread, and the scan is already
    // running.
    EXPECT_FALSE(readOnMain.load());
    EXPECT_TRUE(vm.isScanning());
    // entered() == 1 shows the slow read is now blocked off the main thread.
    ASSERT_TRUE(waitUntil([&] { return hung->entered() == 1; }));
    QCoreApplication::processEvents(); // the window turns while the read hangs
    // While the read hangs, no capacity and no estimate have been set.
    EXPECT_EQ(vm.totalCapacityBytes(), 0);
    EXPECT_EQ(vm.estimatedTotalFiles(), 0);

    // A newer scan reads its own volume; the hung one's answer comes late.
    EXPECT_EQ(scanAndWait(vm, QStringLiteral("/r")), true);
    EXPECT_EQ(vm.totalCapacityBytes(), 20'000'000'000);
    // 20,000,000,000 / 200,000 gives an estimate of 100,000 files.
    EXPECT_EQ(vm.estimatedTotalFiles(), 100'000);
    EXPECT_DOUBLE_EQ(vm.scanProgress(), 1.0);
    hung->open();
    ASSERT_TRUE(waitUntil([&] { return slowFound.has_value(); }));
    EXPECT_FALSE(*slowFound);
    // Waits for all pool work, including the late answer for "/slow", and then delivers the posted
    // events, so any late post would have landed before the checks.
    ASSERT_TRUE(Dispatch::waitForGlobalQueues(10000));
    QCoreApplication::processEvents();
    EXPECT_EQ(vm.totalCapacityBytes(), 20'000'000'000);
    EXPECT_EQ(vm.estimatedTotalFiles(), 100'000);
    EXPECT_FALSE(readOnMain.load());
}

TEST(DiskAnalyzerViewModel, RealWalkOfFixtureTree)
{
    FixtureTree tree;
    // Music holds 300 + 100 bytes, including the nested Live folder; Docs holds 50 and Empty
    // nothing. loose.bin lies directly in the root and d lies in a hidden folder.
    tree.write(QStringLiteral("root/Music/a.mp3"), QByteArray(300, 'x'));
    tree.write(QStringLiteral("root/Music/Live/b.mp3"), QByteArray(100, 'x'));
    tree.write(QStringLiteral("root/Docs/c.txt"), QByteArray(50, 'x'));
    tree.mkdir(QStringLiteral("root/Empty"));
    tree.write(QStringLiteral("root/loose.bin"), QByteArray(1000, 'x'));
    tree.write(QStringLiteral("root/.hidden/d"), QByteArray(70, 'x'));
    tree.write(QStringLiteral("flat/one"), QByteArray(10, 'x'));
    tree.write(QStringLiteral("file"), QByteArray(10, 'x'));

    Harness h;
    // An empty walk function makes the model use the real walk.
    h.env.walk = {}; // the real one
    DiskAnalyzerViewModel vm(h.env);
    EXPECT_EQ(scanAndWait(vm, tree.filePath(QStringLiteral("root"))), true);
    // The items are ordered by size, Music (400), Docs (50), Empty (0). The hidden folder does not
    // appear.
    EXPECT_EQ(names(vm.rootItems()), (QStringList{"Music", "Docs", "Empty"}));
    EXPECT_EQ(vm.totalUsedBytes(), 450); // files directly in the root are no item's
    // The count takes in a.mp3, b.mp3, c.txt and loose.bin, but not the hidden d.
    EXPECT_EQ(vm.filesScanned(), 4);
    EXPECT_TRUE(vm.hasScanned());
    EXPECT_FALSE(vm.isScanning());
    // The index holds every folder below the root, nested ones included.
    EXPECT_EQ(vm.index().size(), 4); // Music, Music/Live, Docs, Empty
    ASSERT_NE(vm.scanResult(), nullptr);

    // Roots that give no top-level folder: the list empties, the scan still
    // counts as done.
    for (const QString &root : {tree.filePath(QStringLiteral("missing")), tree.filePath(QStringLiteral("file")),
                                tree.filePath(QStringLiteral("flat")), tree.filePath(QStringLiteral("root")) + "/"}) {
        EXPECT_EQ(scanAndWait(vm, root), false) << root.toStdString();
        EXPECT_TRUE(vm.rootItems().empty());
        EXPECT_EQ(vm.totalUsedBytes(), 0);
        EXPECT_TRUE(vm.hasScanned());
        EXPECT_FALSE(vm.isScanning());
        // Even a scan that found nothing ends at 1.0 progress.
        EXPECT_DOUBLE_EQ(vm.scanProgress(), 1.0);
    }
}

TEST(DiskAnalyzerViewModel, DestroyedMidScanDeliversNothing)
{
    Harness h;
    auto gate = std::make_shared<Gate>();
    FakeWalk walk{4000, "/r/x", cacheOf("/r", {{"a", 1}}), gate};
    h.env.walk = walk;
    h.env.probe = anyFolder;
    bool called = false;
    {
        DiskAnalyzerViewModel vm(h.env);
        // scanTarget starts the page flow and its poll. startScan then starts another walk of the
        // same fake, and both walks block at the shared gate.
        vm.scanTarget(QStringLiteral("/r"), QStringLiteral("r"));
        vm.startScan(QStringLiteral("/r"), [&called](bool) { called = true; });
        QCoreApplication::processEvents(); // the first walk's posts arrive
    }
    // The gate opens only after the model is gone, so the walks finish with no receiver left.
    gate->open();
    ASSERT_TRUE(Dispatch::waitForGlobalQueues(10000));
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(called);
    // The walk's cancel flag was raised, and since the flag is shared, the test's copy sees it.
    EXPECT_TRUE(walk.sawCancel->load());
    // With the model gone, advancing the timer finds no pending steps.
    h.timer->advance(1000); // the page's steps died with it
    EXPECT_EQ(h.timer->pending(), 0);
}

TEST(DiskAnalyzerViewModel, PageFlowSamplesEveryPollAndHandsOffAfterTheEnd)
{
    struct Case
    {
        ScanMaps result;
        DiskAnalyzerState after;
    };
    // A result with a folder hands off to Results; an empty result goes back to SelectTarget.
    for (const Case &c : {Case{cacheOf("/r", {{"a", 1}}), DiskAnalyzerState::Results},
                          Case{ScanMaps{}, DiskAnalyzerState::SelectTarget}}) {
        Harness h;
        auto gate = std::make_shared<Gate>();
        h.env.walk = FakeWalk{10'000, "/r/sub", c.result, gate};
        h.env.probe = anyFolder;
        DiskAnalyzerViewModel vm(h.env);

        vm.scanTarget(QStringLiteral("/r"), QStringLiteral("r"));
        EXPECT_EQ(vm.pageState(), DiskAnalyzerState::Scanning);
        EXPECT_DOUBLE_EQ(vm.shownProgress(), 0);
        ASSERT_TRUE(waitUntil([&] { return vm.filesScanned() == 10'000; }));
        // 10,000 of the 50,000 estimate, times 0.92, is 0.184.
        const double walked = 10'000.0 / 50'000 * 0.92;
        EXPECT_DOUBLE_EQ(vm.scanProgress(), walked);

        // The shown progress is sampled at a 150 ms poll: after 149 ms nothing is sampled, and one
        // more millisecond takes the sample.
        h.timer->advance(149);
        EXPECT_DOUBLE_EQ(vm.shownProgress(), 0); // sampled only at the poll
        h.timer->advance(1);
        EXPECT_DOUBLE_EQ(vm.shownProgress(), walked);
        // A mid-walk sample sets the value without a spring.
        EXPECT_FALSE(vm.shownProgressSprings());

        gate->open();
        ASSERT_TRUE(waitUntil([&] { return !vm.isScanning(); }));
        // At the end the shown value becomes 1.0 with a spring, but the page stays on Scanning for
        // another 300 ms.
        EXPECT_DOUBLE_EQ(vm.shownProgress(), 1.0);
        EXPECT_TRUE(vm.shownProgressSprings());
        EXPECT_EQ(vm.pageState(), DiskAnalyzerState::Scanning);
        h.timer->advance(299);
        EXPECT_EQ(vm.pageState(), DiskAnalyzerState::Scanning);
        // Re-sampling an unchanged value does not cancel the spring.
        EXPECT_TRUE(vm.shownProgressSprings()); // a sample of the same figure keeps the spring
        h.timer->advance(1);
        EXPECT_EQ(vm.pageState(), c.after);
        h.timer->advance(1000);
        // Leaving the scanning screen also stops the poll, so no timer step is left pending.
        EXPECT_EQ(h.timer->pending(), 0); // the poll ended with the screen
    }
}

TEST(DiskAnalyzerViewModel, ScanAgainThenANewTargetStartsFromZero)
{
    Harness h;
    h.env.walk = FakeWalk{0, "/r", cacheOf("/r", {{"a", 1}}), nullptr};
    h.env.probe = anyFolder;
    DiskAnalyzerViewModel vm(h.env);
    vm.scanTarget(QStringLiteral("/r"), {});
    ASSERT_TRUE(waitUntil([&] { return !vm.isScanning(); }));
    // The 300 ms hand-off moves the page from Scanning to Results.
    h.timer->advance(300);
    ASSERT_EQ(vm.pageState(), DiskAnalyzerState::Results);
    ASSERT_TRUE(vm.navigateInto(QStringLiteral("/r/a")));
    EXPECT_EQ(vm.breadcrumb(), QStringLiteral("a"));

    // scanAgain returns to target selection but keeps the results shown.
    vm.scanAgain();
    EXPECT_EQ(vm.pageState(), DiskAnalyzerState::SelectTarget);
    EXPECT_EQ(vm.rootItems().size(), 1u); // the results stay until the next scan
    vm.scanTarget(QStringLiteral("/r"), {});
    // A new target restarts the shown progress at 0 as a jump rather than an animation, and clears
    // the opened levels.
    EXPECT_DOUBLE_EQ(vm.shownProgress(), 0);
    EXPECT_TRUE(vm.shownProgressJumps());
    EXPECT_TRUE(vm.navigationPath().empty());
    ASSERT_TRUE(waitUntil([&] { return !vm.isScanning(); }));
    h.timer->advance(300);
}

TEST(DiskAnalyzerViewModel, BreadcrumbAndDeleteButtonTexts)
{
    Harness h;
    // Library (3,000,000) holds Caches (2,000,000), and b has 1,500,000.
    ScanMaps cache = cacheOf("/r", {{"Library", 3'000'000}, {"b", 1'500'000}});
    cache.dirChildren["/r/Library"] = {"/r/Library/Caches"};
    cache.dirSizes.insert("/r/Library/Caches", 2'000'000);
    h.env.walk = FakeWalk{0, "/r", cache, nullptr};
    h.env.probe = anyFolder;
    DiskAnalyzerViewModel vm(h.env);
    ASSERT_EQ(scanAndWait(vm, QStringLiteral("/r")), true);
    // At the top level the breadcrumb is the found text.
    EXPECT_EQ(vm.breadcrumb(), QStringLiteral("Scan complete \u2014 2 items found"));
    ASSERT_TRUE(vm.navigateInto(QStringLiteral("/r/Library")));
    ASSERT_TRUE(vm.navigateInto(QStringLiteral("/r/Library/Caches")));
    // Opened levels are joined with "›". navigateTo(0) returns to the top.
    EXPECT_EQ(vm.breadcrumb(), QStringLiteral("Library \u203A Caches"));
    vm.navigateTo(0);
    EXPECT_EQ(vm.breadcrumb(), QStringLiteral("Scan complete \u2014 2 items found"));

    EXPECT_FALSE(vm.hasSelection());
    vm.selectPath(QStringLiteral("/r/Library"));
    EXPECT_EQ(vm.deleteButtonTitle(), QStringLiteral("Delete (3 MB)"));
    vm.selectPath(QStringLiteral("/r/b"));
    // Selections add up: 3 MB plus 1.5 MB gives 4.5 MB.
    EXPECT_EQ(vm.deleteButtonTitle(), QStringLiteral("Delete (4.5 MB)"));
    vm.deselectAll();
    EXPECT_FALSE(vm.hasSelection());

    // Select All after levels were opened: every indexed folder once in the
    // count, the top-level folders alone in the size.
    vm.selectAll();
    // Library, b and the opened Caches make three indexed folders. The size adds only Library and
    // b, because Caches already lies inside Library.
    EXPECT_EQ(vm.selectedCount(), 3);
    EXPECT_EQ(vm.selectionSummaryText(), QStringLiteral("3 selected \u2014 4.5 MB"));
    EXPECT_EQ(vm.deleteButtonTitle(), QStringLiteral("Delete (4.5 MB)"));
}

TEST(DiskAnalyzerViewModel, DeleteWordsTheResultAndRebuildsTheShownList)
{
    struct Case
    {
        const char *name;
        QStringList select;
        QStringList failing; // names whose move fails
        QString message;
        QStringList listed;  // the top level after the rebuild
    };
    const QList<Case> cases = {
        {"all moved", {"Music", "Movies"}, {}, "Deleted 2 items, freed 500 bytes", {"Docs"}},
        {"some failed", {"Music", "Movies"}, {"Movies"},
         "Deleted 1 items, freed 300 bytes Failed to delete 1 items. Make sure they are not in use.", {"Movies", "Docs"}},
        {"all failed", {"Music", "Movies"}, {"Music", "Movies"},
         "Failed to delete 2 items. Make sure they are not in use.", {"Music", "Movies", "Docs"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FixtureTree tree;
        tree.write(QStringLiteral("root/Music/a"), QByteArray(300, 'x'));
        tree.write(QStringLiteral("root/Movies/b"), QByteArray(200, 'x'));
        tree.write(QStringLiteral("root/Docs/c"), QByteArray(50, 'x'));
        const QString trash = tree.mkdir(QStringLiteral("trash"));
        Harness h;
        h.env.walk = {};
        // The fake mover renames the folder into the trash folder unless the case lists it as
        // failing, so the rescan sees the real disk state.
        h.env.deletion.moveToTrash = [&](TrashBatch &, const QByteArray &path) {
            const QString p = QFile::decodeName(path);
            const QString name = p.section(QLatin1Char('/'), -1);
            return fakeTrashMove(!c.failing.contains(name) && QDir().rename(p, trash + QLatin1Char('/') + name));
        };
        DiskAnalyzerViewModel vm(h.env);
        const QString root = tree.filePath(QStringLiteral("root"));
        ASSERT_EQ(scanAndWait(vm, root), true);
        // Only the first case also checks a delete with nothing selected.
        if (&c == &cases.front()) {
            // Nothing selected and no earlier text: the alert is asked for
            // but has nothing to say.
            vm.performDelete();
            EXPECT_TRUE(vm.showDeleteAlert());
            EXPECT_FALSE(vm.deleteAlertShown());
            EXPECT_EQ(names(vm.rootItems()), (QStringList{"Music", "Movies", "Docs"}));
            vm.dismissDeleteAlert();
        }
        for (const QString &name : c.select)
            ASSERT_TRUE(vm.selectPath(root + QLatin1Char('/') + name));
        vm.performDelete();
        EXPECT_EQ(vm.deleteMessage(), c.message);
        EXPECT_TRUE(vm.deleteAlertShown());
        EXPECT_FALSE(vm.hasSelection());
        EXPECT_EQ(names(vm.rootItems()), c.listed);
        // Deletion rebuilds the list but leaves the scan's total unchanged.
        EXPECT_EQ(vm.totalUsedBytes(), 550); // the scan's figures stand
        // Only top-level folders were indexed, so the index holds exactly the folders still
        // listed.
        EXPECT_EQ(vm.index().size(), qsizetype(c.listed.size()));
        vm.dismissDeleteAlert();
        EXPECT_FALSE(vm.deleteAlertShown());

        // A later delete with nothing selected keeps the text and asks again.
        vm.performDelete();
        // The earlier message is kept and shown again.
        EXPECT_EQ(vm.deleteMessage(), c.message);
        EXPECT_TRUE(vm.deleteAlertShown());
    }
}

TEST(DiskAnalyzerViewModel, NothingOfTheTrashMovesWhenTheDataFolderIsReachedThroughALink)
{
    // The walk lists the real folders; the home trash is named through the
    // link. Every trashed item must keep its record.
    struct Case
    {
        const char *selected; // below the data folder
        bool moves;
    };
    const QList<Case> cases = {
        {"Trash/info", false},
        {"Trash/files/old", false},
        {"Trash", false},
        {"Music", true}, // what the trash does not hold still goes
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.selected);
        FixtureTree tree;
        const QString home = tree.mkdir(QStringLiteral("home"));
        const QString data = tree.mkdir(QStringLiteral("home/data"));
        tree.symlink(data, QStringLiteral("home/datalink"));
        // The home trash is named through the link, while the walk of data sees the real path of
        // data/Trash.
        const QString homeTrash = home + QStringLiteral("/datalink/Trash");
        // Two items are trashed first, so the trash holds both files and info records.
        for (const QString &path : {QFileInfo(tree.write(QStringLiteral("home/old/a.bin"), QByteArray(184, 'o'))).path(),
                                    tree.write(QStringLiteral("home/other.bin"), QByteArray(50, 'x'))})
            ASSERT_TRUE(Trash::moveToTrash(path, homeTrash).ok) << path.toStdString();
        tree.write(QStringLiteral("home/data/Music/song.mp3"), QByteArray(300, 'm'));
        const auto records = [&] {
            QStringList entries = QDir(data + QStringLiteral("/Trash/files")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
            QStringList named;
            for (const QString &name : QDir(data + QStringLiteral("/Trash/info")).entryList(QDir::Files))
                named.append(name.chopped(int(qstrlen(".trashinfo"))));
            entries.sort();
            named.sort();
            return std::pair{entries, named};
        };
        ASSERT_EQ(records().first, (QStringList{"old", "other.bin"}));
        ASSERT_EQ(records().second, records().first);

        Harness h;
        h.env.walk = {};
        // An empty deletion environment uses the real Trash. XDG_DATA_HOME points through the
        // link.
        h.env.deletion = {}; // the real Trash, of the home below
        h.env.home = {home, {{QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/datalink")}}};
        DiskAnalyzerViewModel vm(h.env);
        ASSERT_EQ(scanAndWait(vm, data), true);
        ASSERT_TRUE(vm.selectPath(data + QLatin1Char('/') + c.selected));
        vm.performDelete();

        // Selecting Trash or anything inside it fails, and the trash keeps its contents and
        // records. Music is outside the trash and is still moved.
        EXPECT_EQ(vm.deleteMessage(), c.moves ? QStringLiteral("Deleted 1 items, freed 300 bytes")
                                              : QStringLiteral("Failed to delete 1 items. Make sure they are not in use."));
        const QStringList held = c.moves ? QStringList{"Music", "old", "other.bin"} : QStringList{"old", "other.bin"};
        EXPECT_EQ(records().first, held) << "what the Trash holds";
        EXPECT_EQ(records().second, records().first) << "a record for every trashed item, and no other";
    }
}

TEST(DiskAnalyzerViewModel, DeleteInsideAnOpenedFolderReplacesItsList)
{
    FixtureTree tree;
    tree.write(QStringLiteral("root/Work/Alpha/a"), QByteArray(300, 'x'));
    tree.write(QStringLiteral("root/Work/Beta/b"), QByteArray(200, 'x'));
    const QString trash = tree.mkdir(QStringLiteral("trash"));
    Harness h;
    h.env.walk = {};
    h.env.deletion.moveToTrash = [&](TrashBatch &, const QByteArray &path) {
        return fakeTrashMove(QDir().rename(QFile::decodeName(path), trash + QStringLiteral("/moved")));
    };
    DiskAnalyzerViewModel vm(h.env);
    const QString root = tree.filePath(QStringLiteral("root"));
    ASSERT_EQ(scanAndWait(vm, root), true);
    // Work's own id is kept, to check that the rebuilt level replaces it under the same id.
    ASSERT_TRUE(vm.navigateInto(root + QStringLiteral("/Work")));
    const QUuid openedId = vm.navigationPath().back()->id;
    ASSERT_TRUE(vm.selectPath(root + QStringLiteral("/Work/Alpha")));
    vm.performDelete();
    EXPECT_EQ(vm.deleteMessage(), QStringLiteral("Deleted 1 items, freed 300 bytes"));
    // The opened level survives the delete under the same id and with its scanned size of 500.
    // Only its children are rebuilt, without the 300-byte Alpha.
    ASSERT_EQ(vm.navigationPath().size(), 1u);
    const DiskItemPtr opened = vm.navigationPath().back();
    EXPECT_EQ(opened->id, openedId);
    EXPECT_EQ(opened->name, QStringLiteral("Work"));
    EXPECT_EQ(opened->size, 500);
    EXPECT_EQ(names(opened->children), QStringList{"Beta"});
    EXPECT_EQ(names(vm.shownItems()), QStringList{"Beta"});
    EXPECT_EQ(vm.breadcrumb(), QStringLiteral("Work"));
    EXPECT_EQ(names(vm.rootItems()), QStringList{"Work"}); // the top level is not rebuilt
}

TEST(DiskAnalyzerViewModel, VolumeCards)
{
    struct Case
    {
        qint64 total;
        qint64 available;
        double fraction;
        bool nearlyFull;
        const char *percent;
    };
    // The fraction is (total − available) / total, and 0 on a zero total. nearlyFull holds only
    // strictly above 0.85, so 0.8501 is nearly full while its percent still rounds to 85%.
    for (const Case &c : {Case{0, 0, 0, false, "0%"}, Case{1000, 500, 0.5, false, "50%"},
                          Case{10000, 1500, 0.85, false, "85%"}, Case{10000, 1499, 0.8501, true, "85%"},
                          Case{1000, 0, 1.0, true, "100%"}}) {
        const DiskAnalyzerVolumeInfo card =
            DiskAnalyzerDisplay::volumeInfo(DiskVolume("Data", "/mnt/data", c.total, c.available, false));
        EXPECT_DOUBLE_EQ(card.fraction, c.fraction) << c.total << " " << c.available;
        EXPECT_EQ(card.nearlyFull, c.nearlyFull) << c.total << " " << c.available;
        EXPECT_EQ(card.percentText, QLatin1String(c.percent));
    }
    const DiskAnalyzerVolumeInfo card =
        DiskAnalyzerDisplay::volumeInfo(DiskVolume("Linux", "/", 494'380'000'000, 249'280'000'000, true));
    // 494.38 − 249.28 = 245.10 GB is shown without the trailing zero, while total and free keep
    // two decimals.
    EXPECT_EQ(card.usedText, QStringLiteral("245.1 GB used"));
    EXPECT_EQ(card.totalText, QStringLiteral("494.38 GB"));
    EXPECT_EQ(card.freeText, QStringLiteral("249.28 GB free"));
    EXPECT_EQ(card.icon, QStringLiteral("internaldrive.fill"));
    EXPECT_TRUE(card.isStartupDisk);

    Harness h;
    h.env.detectVolumes = [] {
        return QList<DiskVolume>{DiskVolume("Linux", "/", 1000, 100, true), DiskVolume("usb", "/media/usb", 10, 5, false)};
    };
    DiskAnalyzerViewModel vm(h.env);
    // pageShown loads the volumes, and the appear animation starts only 100 ms later on the timer.
    vm.pageShown();
    ASSERT_TRUE(waitUntil([&] { return vm.volumeCards().size() == 2; }));
    EXPECT_FALSE(vm.appearAnimation());
    h.timer->advance(99);
    EXPECT_FALSE(vm.appearAnimation());
    h.timer->advance(1);
    EXPECT_TRUE(vm.appearAnimation());

    // A volume card's click remembers the volume and scans its path.
    QString scanned;
    h.env.walk = [&scanned](const QByteArray &root, const DiskDeepScan::Options &) {
        scanned = QString::fromUtf8(root);
        return DiskDeepScan::Outcome{};
    };
    // vm2 is built after the walk was replaced, so it scans with the recording walk.
    DiskAnalyzerViewModel vm2(h.env);
    vm2.loadVolumes();
    ASSERT_TRUE(waitUntil([&] { return vm2.volumeList().size() == 2; }));
    const QString usb = vm2.volumeList().at(1).idString();
    // scanVolume remembers the volume's id, enters Scanning and scans that volume's path.
    vm2.scanVolume(usb);
    EXPECT_EQ(vm2.selectedVolumeId(), usb);
    EXPECT_EQ(vm2.pageState(), DiskAnalyzerState::Scanning);
    ASSERT_TRUE(waitUntil([&] { return !vm2.isScanning(); }));
    EXPECT_EQ(scanned, QStringLiteral("/media/usb"));
    vm2.scanTarget(QStringLiteral("/elsewhere"), {});
    // Scanning a path that is not a volume leaves the remembered volume as it was.
    EXPECT_EQ(vm2.selectedVolumeId(), usb); // a quick-scan card keeps it
    ASSERT_TRUE(waitUntil([&] { return !vm2.isScanning(); }));
}

TEST(DiskAnalyzerViewModel, QuickScanTargetsResolveThroughTheHomeFolders)
{
    FixtureTree tree;
    const QString home = tree.mkdir(QStringLiteral("home"));
    HomeFolders::Environment env;
    env.home = home;
    // Documents and Pictures elsewhere, Downloads switched off (set to the home).
    tree.write(QStringLiteral("home/.config/user-dirs.dirs"),
               "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\nXDG_DOWNLOAD_DIR=\"$HOME/\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    const QList<DiskAnalyzerQuickTarget> targets = DiskAnalyzerQuickTarget::all(HomeFolders(env));
    ASSERT_EQ(targets.size(), 6);
    const QStringList expectedNames = {"Home", "Documents", "Downloads", "Desktop", "Pictures", "Applications"};
    const QStringList expectedPaths = {home, home + "/Papers", home + "/Downloads", home + "/Desktop",
                                       home + "/Bilder", "/Applications"};
    const QStringList expectedIcons = {"house.fill", "doc.fill", "arrow.down.circle.fill", "desktopcomputer",
                                       "photo.fill", "externaldrive.fill"};
    const QStringList expectedColours = {"accent", "blue", "green", "purple", "pink", "orange"};
    for (int i = 0; i < 6; ++i) {
        const DiskAnalyzerQuickTarget &t = targets.at(i);
        EXPECT_EQ(t.index, i);
        EXPECT_EQ(t.name, expectedNames.at(i));
        EXPECT_EQ(t.path, expectedPaths.at(i));
        EXPECT_EQ(t.icon, expectedIcons.at(i));
        EXPECT_EQ(t.colorKey, expectedColours.at(i));
    }
}

// The folder list follows openings, jumps back, selections and a deletion
// with row changes only: never a reset, and only the rows that change.
TEST(DiskAnalyzerListModel, FollowsTheViewModelWithRowChanges)
{
    Harness h;
    // Library (6,000) holds Caches (4,000) and Logs (1,000). The root total is 10,000.
    ScanMaps cache = cacheOf("/r", {{"Library", 6000}, {"Movies", 3000}, {"b", 1000}});
    cache.dirChildren["/r/Library"] = {"/r/Library/Caches", "/r/Library/Logs"};
    cache.dirSizes.insert("/r/Library/Caches", 4000);
    cache.dirSizes.insert("/r/Library/Logs", 1000);
    h.env.walk = FakeWalk{0, "/r", cache, nullptr};
    auto gone = std::make_shared<QSet<QByteArray>>();
    // A path counts as gone once the mover has recorded it, so the rebuild after a delete drops it
    // without touching any disk.
    h.env.probe = [gone](const QByteArray &path) {
        return gone->contains(path) ? PathProbe{} : PathProbe{PathProbe::Kind::Folder, 0};
    };
    h.env.deletion.moveToTrash = [gone](TrashBatch &, const QByteArray &path) {
        gone->insert(path);
        return fakeTrashMove(true);
    };
    DiskAnalyzerViewModel vm(h.env);
    DiskAnalyzerListModel model;
    // The tester checks the model's consistency on every change and aborts the test on any fault.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setViewModel(&vm);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy layouts(&model, &QAbstractItemModel::layoutChanged);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Reads one role by name from each row, as a string.
    auto rows = [&model](const char *role) {
        QStringList out;
        for (int i = 0; i < model.count(); ++i)
            out.append(model.get(i, QLatin1String(role)).toString());
        return out;
    };

    ASSERT_EQ(scanAndWait(vm, QStringLiteral("/r")), true);
    EXPECT_EQ(rows("name"), (QStringList{"Library", "Movies", "b"}));
    // Shares are of 10,000: 60% is danger, exactly 30% stays warning, and 10% is accent.
    EXPECT_EQ(rows("percentText"), (QStringList{"60.0%", "30.0%", "10.0%"}));
    EXPECT_EQ(rows("barColorKey"), (QStringList{"danger", "warning", "accent"}));
    EXPECT_EQ(rows("countText"), (QStringList{"2 items", "0 items", "0 items"}));

    // A selection reaches the one row it changes.
    changed.clear();
    ASSERT_TRUE(vm.selectPath(QStringLiteral("/r/Library")));
    // A single dataChanged covers row 0 alone and only IsSelectedRole.
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 0);
    EXPECT_EQ(changed[0][1].toModelIndex().row(), 0);
    EXPECT_EQ(changed[0][2].value<QList<int>>(), QList<int>{DiskAnalyzerListModel::IsSelectedRole});

    // Opening: the old level's rows go, the opened one's come, selected with
    // their parent, their shares still of the whole scan.
    inserted.clear();
    removed.clear();
    // openAt opens the row. Its children come in selected because their parent is selected, and
    // their shares are still of the whole 10,000.
    model.openAt(0);
    EXPECT_EQ(vm.breadcrumb(), QStringLiteral("Library"));
    EXPECT_EQ(rows("name"), (QStringList{"Caches", "Logs"}));
    EXPECT_EQ(rows("isSelected"), (QStringList{"true", "true"}));
    EXPECT_EQ(rows("percentText"), (QStringList{"40.0%", "10.0%"}));
    // The old rows leave in one removal and the new rows come in one insertion.
    EXPECT_EQ(removed.size(), 1);
    EXPECT_EQ(inserted.size(), 1);
    // toggleAt changes only the selection; it neither opens nor navigates.
    model.toggleAt(1); // the check box selects only
    EXPECT_EQ(rows("isSelected"), (QStringList{"true", "false"}));
    EXPECT_EQ(vm.breadcrumb(), QStringLiteral("Library"));

    // Back to the top, then delete the selected top-level folder: only its row goes.
    vm.navigateTo(0);
    ASSERT_EQ(rows("name"), (QStringList{"Library", "Movies", "b"}));
    vm.deselectAll();
    ASSERT_TRUE(vm.selectPath(QStringLiteral("/r/Movies")));
    inserted.clear();
    removed.clear();
    changed.clear();
    vm.performDelete();
    EXPECT_EQ(rows("name"), (QStringList{"Library", "b"}));
    ASSERT_EQ(removed.size(), 1);
    // The removal spans row 1 to row 1, only Movies.
    EXPECT_EQ(removed[0][1].toInt(), 1);
    EXPECT_EQ(removed[0][2].toInt(), 1);
    EXPECT_EQ(inserted.size(), 0);
    // The root total fell to 7,000: every share is of the new total.
    EXPECT_EQ(rows("percentText"), (QStringList{"85.7%", "14.3%"}));
    EXPECT_FALSE(changed.isEmpty());

    EXPECT_EQ(resets.size(), 0);
    EXPECT_EQ(layouts.size(), 0);
}
