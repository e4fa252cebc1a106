/*
 * Tests for processor tick parsing, CPU usage deltas, storage totals, folder allocation walks and
 * cached storage categories in the system information service. Each test builds an isolated
 * environment over a fixture tree and writes or copies files such as proc/stat into it. The
 * service keeps the last good tick reading, so consecutive getCPUUsageDelta calls depend on order.
 * The storage category tests swap in faked folder sizes, an injected walk pool, a gate and a
 * manual wait clock to control when a walk runs and how many walks happen.
 */
#include "Gate.h"
#include "ManualWaitClock.h"
#include "SystemInfoFakes.h"
#include "TestSupport.h"

#include "Platform/CpuTicks.h"
#include "Services/System/SystemInfoService.h"

#include <QFile>

#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using TestSupport::FixtureTree;

namespace {

// Per-processor line: user nice system idle iowait irq softirq steal guest guest_nice.
QByteArray statText(const QList<QByteArray> &cpuLines)
{
    // The summary line carries 999999 user ticks, so any expected sum below that lacks them shows
    // that the parser skipped this line.
    QByteArray text = "cpu  999999 0 0 0 0 0 0 0 0 0\n";
    // Per-processor lines are numbered cpu0, cpu1 and so on, in list order.
    for (int i = 0; i < cpuLines.size(); ++i)
        text += "cpu" + QByteArray::number(i) + ' ' + cpuLines[i] + '\n';
    // Non-processor lines, btime among them, follow as in a real stat file.
    text += "intr 12345 0 0\nctxt 999\nbtime 1700000000\nprocesses 42\n";
    return text;
}

// Shares are percentages of the interval's ticks; in every case below, total is 100 less idle, so
// nice ticks raise total without showing in user or system.
void expectUsage(const SystemInfoService::CPUUsage &u, double total, double user, double system, double idle)
{
    EXPECT_NEAR(u.total, total, 1e-9);
    EXPECT_NEAR(u.user, user, 1e-9);
    EXPECT_NEAR(u.system, system, 1e-9);
    EXPECT_NEAR(u.idle, idle, 1e-9);
}

} // namespace

TEST(CpuTicks, SumsEveryProcessorAndFoldsTheLinuxStates)
{
    // system takes irq, softirq and steal; idle takes iowait; guest is left
    // alone (the kernel already counts it in user); the summary line is skipped.
    const auto t = CpuTicks::parse(statText({"10 1 20 300 4 5 6 7 100 100", "1 2 3 4 5 6 7 8 9 9"}));
    ASSERT_TRUE(t);
    // user is 10 + 1 over the two processors; the guest fields (100 and 9) are not added.
    EXPECT_EQ(t->user, 11u);
    EXPECT_EQ(t->nice, 3u);
    // Each processor's system plus its irq, softirq and steal: 20+5+6+7 and 3+6+7+8.
    EXPECT_EQ(t->system, (20u + 5 + 6 + 7) + (3u + 6 + 7 + 8));
    // idle plus iowait per processor: 300+4 and 4+5.
    EXPECT_EQ(t->idle, 304u + 9);

    // An old kernel's four fields still count; a file without processors fails.
    EXPECT_EQ(CpuTicks::parse("cpu0 1 2 3 4\n")->idle, 4u);
    // Only the summary line is present, and with no per-processor line parse gives no value.
    EXPECT_FALSE(CpuTicks::parse("cpu  1 2 3 4\nintr 1\n"));
    // A missing proc folder makes read fail rather than give zero ticks.
    EXPECT_FALSE(CpuTicks::read(QStringLiteral("/nonexistent-proc")));

    // Counters beyond 32 bits are kept whole.
    EXPECT_EQ(CpuTicks::parse("cpu0 1 0 0 18446744073709551610\n")->idle, 18446744073709551610ull);
}

TEST(ProcessorLoad, TwoSnapshotsGiveTheSharesOfTheIntervalAndTheFirstCoversSinceBoot)
{
    FixtureTree tree;
    auto env = isolatedEnvironment(tree.path());
    SystemInfoService service(env);

    // Two processors; since boot: user 100, nice 0, system 50, idle 850.
    tree.write(QStringLiteral("proc/stat"), statText({"60 0 20 400 0 5 5 0 0 0", "40 0 20 450 0 0 0 0 0 0"}));
    // First call, no baseline: user 60+40=100, system 20+5+5+20=50, idle 400+450=850, 1000 ticks
    // in all, so 10% user, 5% system, 85% idle and 15% total.
    expectUsage(service.getCPUUsageDelta(), 15, 10, 5, 85);

    // Then user +30, nice +10, system +20 (irq), idle +40 (iowait): 100 ticks.
    tree.write(QStringLiteral("proc/stat"), statText({"80 10 20 400 40 25 5 0 0 0", "50 0 20 450 0 0 0 0 0 0"}));
    // Deltas: user (80-60)+(50-40)=30, nice 10, system 20 from irq, idle 40 from iowait; total is
    // 30+10+20=60 of 100.
    expectUsage(service.getCPUUsageDelta(), 60, 30, 20, 40); // nice is in the total only

    // No tick in between.
    expectUsage(service.getCPUUsageDelta(), 0, 0, 0, 100);
}

TEST(ProcessorLoad, ARealMachinesSnapshotsOneSecondApart)
{
    // Captured from this project's build machine (8 processors).
    FixtureTree tree;
    SystemInfoService service(isolatedEnvironment(tree.path()));
    // Both stat captures sit in this fixture folder: stat for the first reading, stat.later for
    // the second.
    const QString real = TestSupport::fixturePath(QStringLiteral("systeminfo/real-xeon-vm/proc/"));
    tree.mkdir(QStringLiteral("proc"));
    ASSERT_TRUE(QFile::copy(real + QStringLiteral("stat"), tree.filePath(QStringLiteral("proc/stat"))));
    // The user, system and idle sums of the captured file; the first delta is measured against
    // zero, so these totals are the since-boot interval.
    const double sinceBoot = 39574 + 8929 + 654934;
    expectUsage(service.getCPUUsageDelta(), 100 - 654934 / sinceBoot * 100, 39574 / sinceBoot * 100,
                8929 / sinceBoot * 100, 654934 / sinceBoot * 100);

    // QFile::copy does not overwrite an existing file, so the old one is removed first.
    QFile::remove(tree.filePath(QStringLiteral("proc/stat")));
    ASSERT_TRUE(QFile::copy(real + QStringLiteral("stat.later"), tree.filePath(QStringLiteral("proc/stat"))));
    // The second interval holds 806 ticks: 513 user, 33 system, 260 idle.
    expectUsage(service.getCPUUsageDelta(), 100 - 260 / 806.0 * 100, 513 / 806.0 * 100, 33 / 806.0 * 100, 260 / 806.0 * 100);
}

TEST(ProcessorLoad, AShrinkingCounterGivesZeroAndBecomesTheBaseline)
{
    FixtureTree tree;
    SystemInfoService service(isolatedEnvironment(tree.path()));
    tree.write(QStringLiteral("proc/stat"), statText({"1000 0 1000 1000 0 0 0 0 0 0"}));
    // Only the stored baseline matters here; the first result is discarded.
    service.getCPUUsageDelta();

    // user went backwards (a processor went offline): its delta is 0 ...
    tree.write(QStringLiteral("proc/stat"), statText({"400 0 1100 1100 0 0 0 0 0 0"}));
    // user 400-1000 is negative and counts 0; system +100 and idle +100 make 200 ticks, so system
    // 50%, idle 50%, total 50.
    expectUsage(service.getCPUUsageDelta(), 50, 0, 50, 50);
    // ... and 400 is the new baseline, so +100 user counts in full next time.
    tree.write(QStringLiteral("proc/stat"), statText({"500 0 1100 1100 0 0 0 0 0 0"}));
    // Against 400 only user moved, by 100, so the whole interval is user.
    expectUsage(service.getCPUUsageDelta(), 100, 100, 0, 0);
}

TEST(ProcessorLoad, UnreadableCountersGiveAllIdleAndLeaveTheBaseline)
{
    FixtureTree tree;
    SystemInfoService service(isolatedEnvironment(tree.path()));
    tree.write(QStringLiteral("proc/stat"), statText({"100 0 100 800 0 0 0 0 0 0"}));
    service.getCPUUsageDelta();

    // A missing file and an unparsable one both give 0 total and 100 idle.
    QFile::remove(tree.filePath(QStringLiteral("proc/stat")));
    expectUsage(service.getCPUUsageDelta(), 0, 0, 0, 100);
    tree.write(QStringLiteral("proc/stat"), "garbage\n");
    expectUsage(service.getCPUUsageDelta(), 0, 0, 0, 100);

    // The failed calls stored nothing: the next delta is against the first.
    tree.write(QStringLiteral("proc/stat"), statText({"150 0 100 850 0 0 0 0 0 0"}));
    // Against the first reading: user +50 and idle +50 over 100 ticks.
    expectUsage(service.getCPUUsageDelta(), 50, 50, 0, 50);
}

TEST(StorageTotals, UsedIsCapacityLessAvailableFlooredAtZeroWithAFallback)
{
    FixtureTree tree;
    auto env = isolatedEnvironment(tree.path());
    std::optional<VolumeCapacity> first, fallback;
    QString askedFor;
    // Records the path the first reader is asked for, to check that the startup volume is used.
    env.volumeCapacity = [&](const QString &p) { askedFor = p; return first; };
    env.volumeCapacityFallback = [&](const QString &) { return fallback; };
    env.startupVolume = QStringLiteral("/");
    SystemInfoService service(env);

    first = VolumeCapacity{500'000'000'000, 120'000'000'000};
    fallback = VolumeCapacity{1, 1};
    // The fallback's {1, 1} does not show in the result: it is consulted only when the first
    // reader gives nothing. Fields are used, capacity, available, and 500e9 less 120e9 is 380e9.
    EXPECT_EQ(service.getStorageInfo(), (SystemInfoService::StorageInfo{380'000'000'000, 500'000'000'000, 120'000'000'000}));
    EXPECT_EQ(askedFor, QStringLiteral("/"));

    first = VolumeCapacity{100, 150};
    // Available above capacity floors used at 0 instead of going negative.
    EXPECT_EQ(service.getStorageInfo(), (SystemInfoService::StorageInfo{0, 100, 150}));

    first.reset();
    fallback = VolumeCapacity{1000, 400};
    EXPECT_EQ(service.getStorageInfo(), (SystemInfoService::StorageInfo{600, 1000, 400}));
    fallback = VolumeCapacity{10, 40};
    EXPECT_EQ(service.getStorageInfo(), (SystemInfoService::StorageInfo{0, 10, 40}));
    fallback.reset();
    // Both readers failing gives all zeros.
    EXPECT_EQ(service.getStorageInfo(), (SystemInfoService::StorageInfo{0, 0, 0}));
}

TEST(StorageTotals, TheRealReadersAgreeOnTheBuildFolder)
{
    // The two readers take different routes to the same folder's capacity and must agree on it.
    const auto a = VolumeCapacity::read(QStringLiteral("."));
    const auto b = VolumeCapacity::readStatfs(QStringLiteral("."));
    ASSERT_TRUE(a && b);
    EXPECT_GT(a->capacity, 0);
    EXPECT_EQ(a->capacity, b->capacity);
    EXPECT_FALSE(VolumeCapacity::read(QStringLiteral("/nonexistent/volume")));
}

TEST(FolderAllocation, CountsFilesHiddenOrNestedButNotFoldersOrLinkTargets)
{
    FixtureTree tree;
    // Allocated bytes as st_blocks times 512, from lstat so a link is measured itself and not its
    // target.
    const auto blocks = [](const QString &p) {
        struct stat st = {};
        ::lstat(QFile::encodeName(p).constData(), &st);
        return qint64(st.st_blocks) * 512;
    };
    const QByteArray data(10000, 'x');
    const QString a = tree.write(QStringLiteral("Apps/Tool.app/Contents/MacOS/tool"), data);
    const QString b = tree.write(QStringLiteral("Apps/.hidden"), data + data);
    const QString c = tree.write(QStringLiteral("Apps/deep/er/still/file"), "1");
    tree.write(QStringLiteral("outside/big"), QByteArray(200000, 'y'));
    // Links to a folder and a file outside Apps; outside/big's 200000 bytes must not reach the
    // total, so neither link is followed.
    const QString link = tree.symlink(tree.filePath(QStringLiteral("outside")), QStringLiteral("Apps/linked-folder"));
    tree.symlink(tree.filePath(QStringLiteral("outside/big")), QStringLiteral("Apps/linked-file"));
    tree.mkdir(QStringLiteral("Apps/empty"));

    const qint64 files = blocks(a) + blocks(b) + blocks(c);
    ASSERT_GT(blocks(a), 0);
    // A link counts its own blocks (none for a short target), never its target's.
    const qint64 links = blocks(link) + blocks(tree.filePath(QStringLiteral("Apps/linked-file")));
    // Only the three regular files and the links' own blocks add up; the folders themselves
    // contribute nothing.
    EXPECT_EQ(SystemInfoService::categoryFolderSize(tree.filePath(QStringLiteral("Apps"))), files + links);
    EXPECT_EQ(SystemInfoService::categoryFolderSize(tree.filePath(QStringLiteral("missing"))), 0);
    // A plain file path is measured as that one file.
    EXPECT_EQ(SystemInfoService::categoryFolderSize(a), blocks(a));
    EXPECT_EQ(SystemInfoService::categoryFolderSize(tree.filePath(QStringLiteral("Apps/empty"))), 0);
}

TEST(FolderAllocation, AFolderThatCannotBeOpenedIsPassedOver)
{
    FixtureTree tree;
    tree.write(QStringLiteral("Docs/readable/a"), QByteArray(8192, 'a'));
    tree.write(QStringLiteral("Docs/locked/b"), QByteArray(8192, 'b'));
    const qint64 whole = SystemInfoService::categoryFolderSize(tree.filePath(QStringLiteral("Docs")));
    // Root opens everything here: the refusal is faked through the seam.
    TreeWalker::Policy refusing;
    // The seam that opens each folder during the walk: -1 for the path ending in /locked makes the
    // walk skip it, while every other folder opens relative to its parent descriptor without
    // following links.
    refusing.openFolder = [](int parentFd, const char *name, std::string_view path) {
        if (path.ends_with("/locked"))
            return -1;
        return ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    };
    const qint64 without = SystemInfoService::categoryFolderSize(tree.filePath(QStringLiteral("Docs")), refusing);
    EXPECT_GT(without, 0);
    EXPECT_LT(without, whole);
    // Skipping the locked folder loses only its subtree; the rest of the walk still counts.
    EXPECT_EQ(without, SystemInfoService::categoryFolderSize(tree.filePath(QStringLiteral("Docs/readable"))));
}

namespace {

// Categories over fixed folder sizes, with a clock and a count of walks.
struct CategoryRig
{
    FixtureTree tree;
    FakeClock clock;
    // Counts queries for /Applications only, which happen once per walk.
    std::atomic<int> walks{0};
    // Sizes by path; a path not in the hash measures 0 through QHash::value's default.
    QHash<QString, qint64> sizes;
    // Declared last so the service is destroyed before the clock and sizes its lambdas reach
    // through this.
    std::unique_ptr<SystemInfoService> service;

    CategoryRig()
    {
        auto env = isolatedEnvironment(tree.path());
        env.clock = clock.function();
        env.applicationsFolder = QStringLiteral("/Applications");
        // Folder sizes are faked by path; only user-dirs.dirs is read, from
        // the fixture.
        env.home = {QStringLiteral("/home/u"), {{QStringLiteral("XDG_CONFIG_HOME"), tree.path()}}};
        sizes = {{QStringLiteral("/Applications"), 300}, {QStringLiteral("/home/u/Documents"), 200},
                 {QStringLiteral("/home/u/Library/Mail"), 100}};
        env.folderSize = [this](const QString &path) {
            if (path == QLatin1String("/Applications"))
                ++walks;
            return sizes.value(path);
        };
        service = std::make_unique<SystemInfoService>(env);
    }
};

} // namespace

TEST(StorageCategories, AValueIsServedWhateverTheArgumentFor300Seconds)
{
    CategoryRig rig;
    // Fields are apps, documents, mail and systemData; 1000 less 300, 200 and 100 leaves 400.
    const SystemInfoService::StorageCategories first{300, 200, 100, 400};
    EXPECT_EQ(rig.service->getStorageCategories(1000), first);

    rig.sizes[QStringLiteral("/Applications")] = 999;
    rig.clock.advance(299.9);
    // The cached value keeps its systemData of 400 even though the total passed is now 5000.
    EXPECT_EQ(rig.service->getStorageCategories(5000), first); // systemData of the first call
    EXPECT_EQ(rig.walks.load(), 1);

    // The clock set back: a negative age is under 300 and the value is served.
    rig.clock.advance(-10000);
    EXPECT_EQ(rig.service->getStorageCategories(5000), first);
    EXPECT_EQ(rig.walks.load(), 1);

    // 300 s after it was stored, the next call walks again.
    rig.clock.advance(10000 + 0.1);
    // The clock moved 299.9 - 10000 + 10000.1 = 300 s, and an age of exactly 300 already walks
    // again: 5000-999-200-100 = 3701.
    EXPECT_EQ(rig.service->getStorageCategories(5000), (SystemInfoService::StorageCategories{999, 200, 100, 3701}));
    EXPECT_EQ(rig.walks.load(), 2);
}

TEST(StorageCategories, SystemDataIsFlooredAndAMissingFolderIsZero)
{
    CategoryRig rig;
    rig.sizes.remove(QStringLiteral("/home/u/Library/Mail"));
    // 250 less 300 and 200 would be negative, so systemData floors at 0.
    EXPECT_EQ(rig.service->getStorageCategories(250), (SystemInfoService::StorageCategories{300, 200, 0, 0}));

    // On real folders: only Documents exists.
    FixtureTree tree;
    tree.write(QStringLiteral("home/Documents/.notes"), QByteArray(5000, 'n'));
    auto env = isolatedEnvironment(tree.path());
    // With no folderSize fake the real folder walk measures the fixture, run on a detached thread.
    env.runWalk = [](std::function<void()> work) { std::thread(std::move(work)).detach(); };
    SystemInfoService service(env);
    const auto c = service.getStorageCategories(1'000'000);
    EXPECT_EQ(c.apps, 0);
    EXPECT_EQ(c.mail, 0);
    EXPECT_EQ(c.documents, SystemInfoService::categoryFolderSize(tree.filePath(QStringLiteral("home/Documents"))));
    EXPECT_GT(c.documents, 0);
    // apps and mail are 0, so systemData is the total less documents alone.
    EXPECT_EQ(c.systemData, 1'000'000 - c.documents);
}

TEST(StorageCategories, DocumentsIsTheUserFolderAndNeverTheWholeHome)
{
    struct Case
    {
        const char *name;
        const char *userDirs; // nullptr: no file
        qint64 documents;
    };
    const QList<Case> cases = {
        {"no user-dirs.dirs", nullptr, 200},
        {"a localised name", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", 70},
        {"an absolute path", "XDG_DOCUMENTS_DIR=\"/data/docs\"\n", 55},
        {"the home itself", "XDG_DOCUMENTS_DIR=\"$HOME\"\n", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CategoryRig rig;
        rig.sizes.insert(QStringLiteral("/home/u/Dokumente"), 70);
        rig.sizes.insert(QStringLiteral("/data/docs"), 55);
        // A large size for the whole home, so counting it as Documents would show in the result.
        rig.sizes.insert(QStringLiteral("/home/u"), 1'000'000);
        if (c.userDirs)
            rig.tree.write(QStringLiteral("user-dirs.dirs"), c.userDirs);
        // Mail has no freedesktop home and stays where it is literally.
        EXPECT_EQ(rig.service->getStorageCategories(1000),
                  (SystemInfoService::StorageCategories{300, c.documents, 100, 600 - c.documents}));
    }
}

TEST(StorageCategories, WalksRunOnTheGivenPoolAndConcurrentCallersShareOne)
{
    FixtureTree tree;
    auto env = isolatedEnvironment(tree.path());
    std::atomic<int> walks{0};
    Gate gate;
    // Each folder query blocks in the gate until it opens; the gate also counts how many queries
    // have entered.
    env.folderSize = [&](const QString &) {
        ++walks;
        gate.pass();
        return qint64(10);
    };
    std::vector<std::thread> pool;
    // Every walk the service schedules gets its own thread, so pool.size() counts walks.
    env.runWalk = [&](std::function<void()> work) { pool.emplace_back(std::move(work)); };
    SystemInfoService service(env);

    std::vector<std::thread> callers;
    std::vector<SystemInfoService::StorageCategories> results(4);
    for (int i = 0; i < 4; ++i)
        callers.emplace_back([&, i] { results[i] = service.getStorageCategories(1000 + i); });
    // Three callers join the one walk that has started; a walk apiece would
    // never get there.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return gate.entered() == 1 && service.storageWalkWaiters() == 3; }));
    gate.open();
    for (auto &t : callers)
        t.join();
    for (auto &t : pool)
        t.join();

    // One walk (three folders), on the pool's thread, and everyone got its result whole.
    EXPECT_EQ(walks.load(), 3);
    ASSERT_EQ(pool.size(), 1u);
    for (const auto &r : results)
        EXPECT_EQ(r, results[0]);
    EXPECT_EQ(results[0].apps, 10);
    // Each folder measures 10, so systemData is the shared total less 30; all four results equal
    // the first, so one caller's total was used for everyone.
    EXPECT_GE(results[0].systemData, 970);
}

TEST(StorageCategories, ACallerRunsTheWalkItselfWhenThePoolNeverPicksItUp)
{
    FixtureTree tree;
    auto env = isolatedEnvironment(tree.path());
    std::function<void()> parked;
    // The work is stored and never run by the pool, leaving the caller to run it.
    env.runWalk = [&](std::function<void()> work) { parked = std::move(work); };
    env.folderSize = [](const QString &) { return qint64(7); };
    ManualWaitClock clock;
    env.walkClock = &clock;
    SystemInfoService service(env);

    std::optional<SystemInfoService::StorageCategories> result;
    std::thread caller([&] { result = service.getStorageCategories(100); });
    // The grace is stepped, not waited out: nothing before its second is up.
    while (clock.sleeping() == 0)
        std::this_thread::yield();
    clock.advance(std::chrono::milliseconds(999));
    // After 999 ms the caller goes back to sleep without a result.
    while (clock.sleeping() == 0)
        std::this_thread::yield();
    EXPECT_FALSE(result.has_value());
    // The full second is up, so the caller runs the walk on its own thread.
    clock.advance(std::chrono::milliseconds(1));
    caller.join();
    // Each folder measures 7: 100 less 21 is 79.
    EXPECT_EQ(result, (SystemInfoService::StorageCategories{7, 7, 7, 79}));
    // The pool's late start finds the walk taken and does nothing.
    ASSERT_TRUE(parked);
    parked();
    // A call with total 0 still gets systemData 79, the stored value from the caller's walk.
    EXPECT_EQ(service.getStorageCategories(0).systemData, 79);
}
