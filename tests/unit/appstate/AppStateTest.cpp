/*
 * Tests AppState against fakes for every service it reads. Fakes builds an AppState::Services
 * whose lambdas serve hand-set system info, interface counters, a settable clock and a usage store
 * inside a fixture tree, and count how often they are called. Constructing AppState at once starts
 * a system-info update and a network poll, both finishing on worker threads. Each test therefore
 * waits with settle or waitUntil before it checks properties, signals or the store. Fakes is
 * declared before the AppState it feeds, so it is destroyed last, and its destructor lets any poll
 * still running finish first.
 */
#include "AppState.h"
#include "Platform/Defaults.h"
#include "Platform/Dispatch.h"
#include "Services/DataUsage/NetworkUsageStore.h"
#include "Gate.h"
#include "TestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>

using TestSupport::waitUntil;
using Stats = SystemInfoService::InterfaceByteStats;

namespace {

// Fakes for everything AppState reads, with a hand-set clock.
struct Fakes {
    TestSupport::FixtureTree tree;
    // The settings file lives inside the fixture tree, so every Fakes starts with no stored keys,
    // which FirstLaunchDefaults relies on.
    Defaults defaults{tree.filePath(QStringLiteral("config/com.quenthalory.tidewisp.conf"))};
    // Guards info, interfaces and blockPoll, which the service lambdas read on worker threads
    // while the test thread writes them.
    std::mutex mutex;
    QList<Stats> interfaces;
    SystemInfo info{};
    // Both AppState's clock and the usage store's clock read this value. Tests move it forward
    // only after settle, when no poll is reading it.
    QDateTime now = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
    // These counters are atomic because worker threads increment them while the test thread reads
    // them.
    std::atomic<int> systemInfoCalls{0};
    std::atomic<int> pollCalls{0};
    std::atomic<int> capChecks{0};
    // While set, a network poll waits until released.
    bool blockPoll = false;
    std::condition_variable released;
    // Set when AppState calls makeUsageStore. The unique_ptr hands ownership to the caller, so
    // this pointer is valid only while that AppState lives.
    NetworkUsageStore *store = nullptr;

    // A poll still running on a worker calls into these fakes: let it end first.
    ~Fakes()
    {
        // A poll blocked on blockPoll would never end, so it is released before waiting for the
        // global queues to drain, with 10000 as the timeout.
        release();
        Dispatch::waitForGlobalQueues(10000);
    }

    AppState::Services services()
    {
        AppState::Services s;
        // Copies info under the lock and calls done on a UserInitiated global queue, so the result
        // arrives asynchronously, off the calling thread.
        s.updateSystemInfo = [this](std::function<void(std::optional<SystemInfo>)> done) {
            ++systemInfoCalls;
            SystemInfo copy;
            {
                std::lock_guard lock(mutex);
                copy = info;
            }
            Dispatch::async(Dispatch::QoS::UserInitiated, [done = std::move(done), copy] { done(copy); });
        };
        // Counts the poll, then blocks while blockPoll is set; the predicate form of wait guards
        // against spurious wakeups. Returns a copy of interfaces taken under the lock.
        s.networkStatsPerInterface = [this] {
            std::unique_lock lock(mutex);
            ++pollCalls;
            released.wait(lock, [this] { return !blockPoll; });
            return interfaces;
        };
        // An absent temperature leaves AppState at -1.0, and the fan reads 1200 once the first
        // poll is applied (FirstLaunchDefaults).
        s.temperature = [] { return std::optional<double>(); };
        s.fanSpeed = [] { return std::optional<int>(1200); };
        // Echoes the used figure as the fourth field. StorageCategoriesStayZeroUntilAsked expects
        // that field as storageSystemBytes, and 1, 2 and 3 as apps, docs and mail.
        s.storageCategories = [](qint64 used) { return SystemInfoService::StorageCategories{1, 2, 3, used}; };
        s.now = [this] { return now; };
        // The store writes into the fixture tree and shares the hand-set clock in UTC, so its day
        // records follow now.
        s.makeUsageStore = [this] {
            NetworkUsageStore::Options options;
            options.folder = tree.mkdir(QStringLiteral("data/Tidewisp"));
            options.clock = [this] { return now; };
            options.timeZone = QTimeZone::utc();
            auto made = std::make_unique<NetworkUsageStore>(options);
            store = made.get();
            return made;
        };
        // Only counts calls, so tests can tell whether a poll fed the store (the count rises) or
        // skipped it.
        s.checkDataUsageCap = [this](NetworkUsageStore &) { ++capChecks; };
        s.defaults = &defaults;
        // An hour is longer than any test runs, so the polls counted here come from construction
        // and explicit refreshSystemInfo calls.
        s.refreshIntervalMs = 3600 * 1000;
        return s;
    }
    void setInterfaces(QList<Stats> list)
    {
        std::lock_guard lock(mutex);
        interfaces = std::move(list);
    }
    void release()
    {
        {
            std::lock_guard lock(mutex);
            blockPoll = false;
        }
        released.notify_all();
    }
};

// kernelIndex defaults to 0; AReplugReachesTheStoreAsAFirstSighting sets it to show the interface
// was re-created.
Stats iface(const char *name, quint64 in, quint64 out, unsigned kernelIndex = 0)
{
    Stats s;
    s.name = QString::fromLatin1(name);
    s.downloadBytes = in;
    s.uploadBytes = out;
    s.kernelIndex = kernelIndex;
    return s;
}

// Waits until the poll started by construction or refresh has been applied.
bool settle(AppState &state)
{
    // waitUntil returns false on timeout, so callers ASSERT on the result rather than read
    // half-applied state.
    return waitUntil([&] { return !state.isNetworkPolling(); });
}

} // namespace

// Worked case: each term is 100 minus the usage percent, and the sum is divided by 3 and
// truncated. (75 + 50 + 60) / 3 = 61.67 gives 61. A zero capacity makes the storage term 0: (100 +
// 100 + 0) / 3 = 66.
TEST(AppState, HealthScoreTable)
{
    struct Case {
        double cpu, ram;
        qint64 used, capacity;
        int expected;
    } cases[] = {
        {0.25, 0.5, 40, 100, 61},
        {0.0, 0.0, 0, 0, 66},
        {1.0, 1.0, 100, 100, 0},
        {std::nan(""), 0.0, 50, 100, 50},   // NaN processor term counts 0: (0 + 100 + 50) / 3
        {1.5, 0.0, 0, 100, 66},             // a negative term counts 0
    };
    for (const Case &c : cases) {
        SystemInfo info{};
        info.cpuUsage = c.cpu;
        info.ramUsage = c.ram;
        info.storageUsed = c.used;
        info.storageCapacity = c.capacity;
        EXPECT_EQ(AppState::calculateHealthScore(info), c.expected) << c.cpu << " " << c.ram << " " << c.used << "/" << c.capacity;
    }
}

TEST(AppState, PagesFromRawValues)
{
    const char *raws[] = {"Home", "Smart Clean", "Large Files", "Disk Analyzer", "RAM Booster", "Apps", "Monitor", "Settings"};
    // The raw strings follow the Page enum order, so index i maps to Page i in both directions.
    for (int i = 0; i < AppState::pageCount; ++i) {
        const auto page = AppState::pageFromRaw(QString::fromLatin1(raws[i]));
        ASSERT_TRUE(page.has_value()) << raws[i];
        EXPECT_EQ(*page, static_cast<AppState::Page>(i));
        EXPECT_EQ(AppState::rawValue(*page), QString::fromLatin1(raws[i]));
    }
    // Matching is case-sensitive and does not accept localized names, even though "Free Up RAM" is
    // the English title of RamBooster.
    EXPECT_FALSE(AppState::pageFromRaw(QStringLiteral("ram booster")));
    EXPECT_FALSE(AppState::pageFromRaw(QStringLiteral("Free Up RAM")));
    EXPECT_EQ(AppState::localizedName(AppState::RamBooster, AppState::English), QStringLiteral("Free Up RAM"));
    EXPECT_EQ(AppState::localizedName(AppState::SmartClean, AppState::Arabic), QStringLiteral("تنظيف ذكي"));
}

// The values read before settle are the constructor's; after the poll, the fan becomes 1200, while
// the absent temperature stays -1.0.
TEST(AppState, FirstLaunchDefaults)
{
    Fakes f;
    AppState state(f.services());
    EXPECT_EQ(state.selectedPage(), AppState::Home);
    EXPECT_EQ(state.currentLanguage(), AppState::English);
    EXPECT_TRUE(state.trackDataUsage());
    EXPECT_EQ(state.cpuTemperature(), -1.0);
    EXPECT_EQ(state.fanSpeed(), 0);
    ASSERT_TRUE(settle(state));
    EXPECT_EQ(state.networkDownload(), 0u);
    EXPECT_EQ(state.networkUpload(), 0u);
    EXPECT_EQ(state.cpuTemperature(), -1.0);  // absent reading
    EXPECT_EQ(state.fanSpeed(), 1200);
    EXPECT_FALSE(f.defaults.contains(QStringLiteral("appLanguage")));  // nothing written at start
}

// Traced: 1000 bytes in 50 ms uses the 0.1 s floor, giving 10000. 1,500,000 bytes in 15 s gives
// 100000. A lower total gives 0 for that direction only. A negative elapsed time also uses 0.1 s:
// 100 / 0.1 = 1000. With no previous totals, both rates are 0.
TEST(AppState, RatesFollowTheRule)
{
    const QDateTime t0 = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
    const AppState::NetTotals prev{1000, 1000, t0};
    auto r = AppState::computeRates(std::nullopt, 5000, 5000, t0);
    EXPECT_EQ(r.download, 0u);
    r = AppState::computeRates(prev, 1000 + 1000, 1000 + 500, t0.addMSecs(50));  // divided by 0.1, not 0.05
    EXPECT_EQ(r.download, 10000u);
    EXPECT_EQ(r.upload, 5000u);
    r = AppState::computeRates(prev, 1000 + 1500000, 1000, t0.addSecs(15));
    EXPECT_EQ(r.download, 100000u);
    r = AppState::computeRates(prev, 999, 1000 + 300, t0.addSecs(1));  // total went down: 0, upload computed
    EXPECT_EQ(r.download, 0u);
    EXPECT_EQ(r.upload, 300u);
    r = AppState::computeRates(prev, 1100, 1000, t0.addSecs(-30));  // clock set back counts as 0.1 s
    EXPECT_EQ(r.download, 1000u);
}

// The first poll only seeds the store. The second gives 1,500,000 / 15 = 100000 down and 15000 /
// 15 = 1000 up. With tracking off, the third delta is again 1,500,000 in 15 s, so the rate stays
// 100000 while the store and cap check are untouched.
TEST(AppState, PollsPublishRatesAndFeedTheStoreOnlyWhenTracking)
{
    Fakes f;
    f.setInterfaces({iface("eth0", 1000, 1000)});
    AppState state(f.services());
    ASSERT_TRUE(settle(state));
    EXPECT_EQ(f.capChecks.load(), 1);
    EXPECT_TRUE(f.store->data().lastCounters.contains(QStringLiteral("eth0")));  // the sample reached the store

    f.setInterfaces({iface("eth0", 1000 + 1500000, 1000 + 15000)});
    f.now = f.now.addSecs(15);
    state.refreshSystemInfo();
    ASSERT_TRUE(settle(state));
    EXPECT_EQ(state.networkDownload(), 100000u);
    EXPECT_EQ(state.networkUpload(), 1000u);
    EXPECT_EQ(f.capChecks.load(), 2);

    state.setTrackDataUsage(false);
    const UsageData before = f.store->data();
    f.setInterfaces({iface("eth0", 1000 + 3000000, 1000 + 15000)});
    f.now = f.now.addSecs(15);
    state.refreshSystemInfo();
    ASSERT_TRUE(settle(state));
    EXPECT_EQ(state.networkDownload(), 100000u);  // rates still update
    EXPECT_EQ(f.capChecks.load(), 2);             // no cap check
    EXPECT_TRUE(f.store->data() == before);       // the store received nothing
}

// A new kernel index with lower counters is a first sighting, so the day's totals gain nothing.
// The next poll on the same index adds 400 - 300 = 100.
TEST(AppState, AReplugReachesTheStoreAsAFirstSighting)
{
    Fakes f;
    f.setInterfaces({iface("eth1", 5'000'000, 70'000, 7)});
    AppState state(f.services());
    ASSERT_TRUE(settle(state));

    // Re-created: the counters restart and the kernel gives a new index.
    f.setInterfaces({iface("eth1", 300, 20, 8)});
    f.now = f.now.addSecs(15);
    state.refreshSystemInfo();
    ASSERT_TRUE(settle(state));
    EXPECT_EQ(f.store->data().dailyRecords.last().totalDownload(), 0u);
    EXPECT_EQ(f.store->data().dailyRecords.last().totalUpload(), 0u);

    f.setInterfaces({iface("eth1", 400, 25, 8)});
    f.now = f.now.addSecs(15);
    state.refreshSystemInfo();
    ASSERT_TRUE(settle(state));
    EXPECT_EQ(f.store->data().dailyRecords.last().totalDownload(), 100u);
}

// The poll is held open by blockPoll. The second refresh still fetches system info
// (systemInfoCalls 2) and republishes cpuUsage, but pollCalls stays 1 even after release.
TEST(AppState, SecondRefreshDuringAPollRepublishesMetricsButStartsNoPoll)
{
    Fakes f;
    f.blockPoll = true;
    AppState state(f.services());
    QSignalSpy cpu(&state, &AppState::cpuUsageChanged);
    ASSERT_TRUE(waitUntil([&] { return cpu.count() == 1 && f.pollCalls.load() == 1; }));
    state.refreshSystemInfo();
    ASSERT_TRUE(waitUntil([&] { return cpu.count() == 2; }));
    EXPECT_EQ(f.systemInfoCalls.load(), 2);
    EXPECT_EQ(f.pollCalls.load(), 1);
    f.release();
    ASSERT_TRUE(settle(state));
    EXPECT_EQ(f.pollCalls.load(), 1);
}

// Worked score: the 0.25, 0.5, 40/100 inputs give 61, as in HealthScoreTable.
TEST(AppState, MetricsArriveInOrderAndEqualValuesAreAnnouncedToo)
{
    Fakes f;
    f.info.cpuUsage = 0.25;
    f.info.ramUsage = 0.5;
    f.info.storageUsed = 40;
    f.info.storageCapacity = 100;
    AppState state(f.services());
    QStringList order;
    // A slot is connected to each of the five metric signals to record their order; the label copy
    // keeps each lambda independent of the loop variable.
    for (auto [signal, name] : {std::pair{&AppState::cpuUsageChanged, "cpu"}, {&AppState::ramUsageChanged, "ram"},
                                {&AppState::totalStorageUsedChanged, "used"}, {&AppState::totalStorageCapacityChanged, "capacity"},
                                {&AppState::healthScoreChanged, "score"}})
        QObject::connect(&state, signal, &state, [&order, label = name] { order << QString::fromLatin1(label); });
    ASSERT_TRUE(waitUntil([&] { return order.size() == 5; }));
    EXPECT_EQ(order.join(QLatin1Char(',')), QStringLiteral("cpu,ram,used,capacity,score"));
    EXPECT_EQ(state.healthScore(), 61);

    QSignalSpy page(&state, &AppState::selectedPageChanged);
    // Selecting the page already shown still emits selectedPageChanged once.
    state.setSelectedPage(AppState::Home);
    EXPECT_EQ(page.count(), 1);
}

// An unknown stored code falls back to English without being rewritten. Every setCurrentLanguage
// call writes the key and emits, even when the value is unchanged.
TEST(AppState, LanguageIsReadOnceAndWrittenOnEveryAssignment)
{
    {
        Fakes f;
        f.defaults.setString(QStringLiteral("appLanguage"), QStringLiteral("fr"));
        AppState state(f.services());
        EXPECT_EQ(state.currentLanguage(), AppState::English);
        EXPECT_EQ(f.defaults.stringValue(QStringLiteral("appLanguage")), QStringLiteral("fr"));  // not rewritten
    }
    {
        Fakes f;
        f.defaults.setString(QStringLiteral("appLanguage"), QStringLiteral("ar"));
        AppState state(f.services());
        EXPECT_EQ(state.currentLanguage(), AppState::Arabic);
        EXPECT_EQ(state.pageTitle(AppState::Home), QStringLiteral("الرئيسية"));
    }
    {
        Fakes f;
        AppState state(f.services());
        QSignalSpy spy(&state, &AppState::currentLanguageChanged);
        int writes = 0;
        for (int i = 0; i < 2; ++i) {
            f.defaults.remove(QStringLiteral("appLanguage"));
            state.setCurrentLanguage(AppState::Arabic);
            writes += f.defaults.stringValue(QStringLiteral("appLanguage")) == QStringLiteral("ar");
        }
        EXPECT_EQ(writes, 2);
        EXPECT_EQ(spy.count(), 2);
    }
}

TEST(AppState, StorageCategoriesStayZeroUntilAsked)
{
    Fakes f;
    f.info.storageUsed = 77;
    f.info.storageCapacity = 100;
    AppState state(f.services());
    // Waiting for totalStorageUsed shows the system info has arrived, yet the categories stay 0
    // until refreshStorageCategories is called.
    ASSERT_TRUE(waitUntil([&] { return state.totalStorageUsed() == 77; }));
    EXPECT_EQ(state.storageSystemBytes(), 0);
    state.refreshStorageCategories();
    ASSERT_TRUE(waitUntil([&] { return state.storageSystemBytes() == 77; }));
    EXPECT_EQ(state.storageAppsBytes(), 1);
    EXPECT_EQ(state.storageDocsBytes(), 2);
    EXPECT_EQ(state.storageMailBytes(), 3);
}

// The first walk blocks in the gate, and a second walk finishes first with 2s. Opening the gate
// lets the stale 111s arrive, and they must be dropped.
TEST(AppState, AStorageWalkThatEndsAfterANewerOneNeverOverwritesItsFigures)
{
    Fakes f;
    Gate gate;
    std::atomic<int> calls{0};
    AppState::Services services = f.services();
    services.storageCategories = [&](qint64) {
        if (++calls == 1) {
            gate.pass();
            return SystemInfoService::StorageCategories{111, 111, 111, 111};
        }
        return SystemInfoService::StorageCategories{2, 2, 2, 2};
    };
    AppState state(services);
    state.refreshStorageCategories(); // slow: still walking...
    ASSERT_TRUE(waitUntil([&] { return calls.load() == 1; }));
    state.refreshStorageCategories(); // ...when a newer walk ends first
    ASSERT_TRUE(waitUntil([&] { return state.storageAppsBytes() == 2; }));
    gate.open();
    // The queue drain and the main-thread flush ensure the first walk's delivery has run on the
    // main thread before the figures are read.
    ASSERT_TRUE(Dispatch::waitForGlobalQueues(10000));
    bool flushed = false;
    Dispatch::main([&] { flushed = true; });
    ASSERT_TRUE(waitUntil([&] { return flushed; }));
    EXPECT_EQ(state.storageAppsBytes(), 2);
    EXPECT_EQ(state.storageSystemBytes(), 2);
}

TEST(AppState, AStateDestroyedDuringAStorageWalkReceivesNothing)
{
    Fakes f;
    Gate gate;
    AppState::Services services = f.services();
    services.storageCategories = [&](qint64) {
        gate.pass();
        return SystemInfoService::StorageCategories{1, 1, 1, 1};
    };
    // Held in a unique_ptr so it can be destroyed while the walk is still blocked in the gate.
    auto state = std::make_unique<AppState>(services);
    state->refreshStorageCategories();
    ASSERT_TRUE(waitUntil([&] { return gate.entered() == 1; }));
    state.reset();
    gate.open();
    // The walk ends and its result is dropped on the main thread (ASan would
    // catch a delivery into the dead object).
    ASSERT_TRUE(Dispatch::waitForGlobalQueues(10000));
    bool flushed = false;
    Dispatch::main([&] { flushed = true; });
    EXPECT_TRUE(waitUntil([&] { return flushed; }));
}
