#include "ViewModels/RamBoosterViewModel.h"

#include "Gate.h"
#include "ManualFlowTimer.h"
#include "Platform/Dispatch.h"
#include "Utilities/EngineSetup.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>

using TestSupport::waitUntil;

namespace {

constexpr quint64 GiB = 1ull << 30;

MemoryInfo snapshot(quint64 total, quint64 available)
{
    MemoryInfo m;
    m.totalBytes = total;
    m.freeBytes = available;
    return m;
}

AppMemoryInfo app(const QString &name, quint64 rss = 100'000'000)
{
    AppMemoryInfo a;
    a.name = name;
    a.totalRSS = rss;
    a.processCount = 1;
    return a;
}

// The memory service as the test wants it: snapshots from a queue (the last
// one repeats), top-app scans that can each be held at a gate of their own,
// and a free-up that waits at a gate.
struct FakeMemory
{
    std::mutex lock;
    std::deque<MemoryInfo> snapshots{snapshot(16 * GiB, 4 * GiB)};
    int snapshotReads = 0;
    // One entry per scan, in the order the scans start: its gate (may be
    // null) and its list.
    std::deque<std::pair<Gate *, QList<AppMemoryInfo>>> scans;
    std::atomic<int> scansEnded{0};
    Gate *freeUpGate = nullptr;
    std::atomic<int> freeUps{0};
    quint64 freed = 512 * 1024 * 1024;
    QDateTime clock = QDateTime::fromSecsSinceEpoch(1'700'000'000);
    std::shared_ptr<ManualFlowTimer> timer = std::make_shared<ManualFlowTimer>();

    RamBoosterViewModel::Environment environment()
    {
        RamBoosterViewModel::Environment env;
        env.memoryInfo = [this] {
            std::lock_guard guard(lock);
            ++snapshotReads;
            MemoryInfo m = snapshots.front();
            if (snapshots.size() > 1)
                snapshots.pop_front();
            return m;
        };
        env.topApps = [this](int limit) {
            EXPECT_EQ(limit, 12);
            std::pair<Gate *, QList<AppMemoryInfo>> scan;
            {
                std::lock_guard guard(lock);
                if (!scans.empty()) {
                    scan = scans.front();
                    scans.pop_front();
                }
            }
            if (scan.first)
                scan.first->pass();
            ++scansEnded;
            return scan.second;
        };
        env.freeUp = [this] {
            ++freeUps;
            if (freeUpGate)
                freeUpGate->pass();
            return freed;
        };
        env.now = [this] { return clock; };
        env.timer = timer;
        return env;
    }

    void queueScan(QList<AppMemoryInfo> list, Gate *gate = nullptr)
    {
        std::lock_guard guard(lock);
        scans.emplace_back(gate, std::move(list));
    }
};

struct Harness
{
    FakeMemory memory;
    std::unique_ptr<RamBoosterViewModel> vm;

    explicit Harness(bool make = true)
    {
        if (make)
            create();
    }
    ~Harness()
    {
        vm.reset();
        Dispatch::waitForGlobalQueues(10000);
        QCoreApplication::processEvents();
    }
    void create() { vm = std::make_unique<RamBoosterViewModel>(memory.environment()); }
    // Waits until every scan started so far has posted.
    void settle(int scans)
    {
        ASSERT_TRUE(waitUntil([&] { return memory.scansEnded == scans; }));
        ASSERT_TRUE(Dispatch::waitForGlobalQueues(10000));
        QCoreApplication::processEvents();
    }
};

} // namespace

// A new instance holds the creation snapshot, one history sample and a
// running monitor, and gets the top applications once its first scan posts.
TEST(RamBoosterViewModel, CreationSamplesScansAndMonitors)
{
    Harness h(false);
    h.memory.snapshots = {snapshot(16 * GiB, 4 * GiB), snapshot(16 * GiB, 8 * GiB)};
    Gate scan;
    h.memory.queueScan({app(QStringLiteral("Browser"), 900'000'000), app(QStringLiteral("Editor"))}, &scan);
    h.create();
    RamBoosterViewModel &vm = *h.vm;

    // The creation snapshot, then refresh()'s own.
    EXPECT_EQ(h.memory.snapshotReads, 2);
    EXPECT_EQ(vm.memoryInfo(), snapshot(16 * GiB, 8 * GiB));
    EXPECT_EQ(vm.pressureHistory(), (QList<double>{0.5}));
    EXPECT_EQ(vm.lastMonitorUpdate(), h.memory.clock);
    EXPECT_TRUE(vm.isMonitoring());
    EXPECT_TRUE(vm.hasMonitorTimer());
    EXPECT_EQ(vm.monitorInterval(), 5.0);
    EXPECT_FALSE(vm.isFreeing());
    EXPECT_EQ(vm.freedBytes(), 0u);
    EXPECT_FALSE(vm.showFreedResult());
    EXPECT_FALSE(vm.beforeInfo().has_value());
    EXPECT_FALSE(vm.expandedAppID().has_value());
    EXPECT_TRUE(vm.topApps().isEmpty());

    scan.open();
    ASSERT_TRUE(waitUntil([&] { return vm.topApps().size() == 2; }));
    EXPECT_EQ(vm.topApps()[0].name, QStringLiteral("Browser"));
}

// The history keeps the latest 60 used fractions, oldest first.
TEST(RamBoosterViewModel, HistoryKeepsTheLatestSixty)
{
    Harness h(false);
    h.memory.snapshots.clear();
    h.memory.snapshots.push_back(snapshot(100, 100)); // the creation snapshot
    for (int i = 0; i < 61; ++i)
        h.memory.snapshots.push_back(snapshot(100, quint64(100 - i)));
    h.create(); // refresh number 1
    for (int i = 1; i < 61; ++i)
        h.vm->refresh();
    const QList<double> &history = h.vm->pressureHistory();
    ASSERT_EQ(history.size(), 60);
    for (int i = 0; i < 60; ++i)
        EXPECT_DOUBLE_EQ(history[i], double(i + 1) / 100.0) << i;
    h.settle(61);
}

// The used share as a whole percent and the display strings of one snapshot.
TEST(RamBoosterViewModel, PressurePercentAndTexts)
{
    const struct
    {
        MemoryInfo info;
        int percent;
        const char *used;
    } cases[] = {
        {snapshot(1000, 1), 99, "999 bytes"},             // 0.999 is cut, not rounded
        {snapshot(0, 0), 0, "Zero KB"},                   // no total
        {snapshot(16 * GiB, 0), 100, "16 GB"},            // the statistics failed: nothing available
        {snapshot(16 * GiB, 20 * GiB), 0, "Zero KB"},     // available above total
        {snapshot(16 * GiB, 4 * GiB), 75, "12 GB"},
    };
    for (const auto &c : cases) {
        Harness h(false);
        h.memory.snapshots = {c.info};
        h.create();
        EXPECT_EQ(h.vm->pressurePercent(), c.percent) << c.used;
        EXPECT_EQ(h.vm->usedRAMString(), QString::fromUtf8(c.used));
        h.settle(1);
    }

    Harness h(false);
    MemoryInfo m = snapshot(16 * GiB, 1536 * 1024 * 1024ull);
    m.inactiveBytes = GiB / 2; // available = free + inactive + ...
    h.memory.snapshots = {m};
    h.create();
    EXPECT_EQ(h.vm->totalRAMString(), QStringLiteral("16 GB"));
    EXPECT_EQ(h.vm->freeRAMString(), QStringLiteral("1.5 GB"));
    EXPECT_EQ(h.vm->availableRAMString(), QStringLiteral("2 GB"));
    EXPECT_EQ(h.vm->usedRAMString(), QStringLiteral("14 GB"));
    EXPECT_EQ(h.vm->freedRAMString(), QStringLiteral("Zero KB"));
    h.settle(1);
}

// The monitor: one tick per period, one timer at most, the interval's
// restart rules.
TEST(RamBoosterViewModel, MonitorTimerAndInterval)
{
    Harness h;
    RamBoosterViewModel &vm = *h.vm;
    ManualFlowTimer &timer = *h.memory.timer;
    EXPECT_EQ(timer.pending(), 1);

    timer.advance(4999);
    EXPECT_EQ(vm.pressureHistory().size(), 1);
    timer.advance(1);
    EXPECT_EQ(vm.pressureHistory().size(), 2);
    timer.advance(5000);
    EXPECT_EQ(vm.pressureHistory().size(), 3);

    vm.startMonitoring(); // a timer exists: nothing new
    EXPECT_EQ(timer.pending(), 1);

    // While monitoring, a new period restarts the timer from now.
    timer.advance(3000);
    vm.setMonitorInterval(10);
    EXPECT_EQ(timer.nextDue(), 10000);
    EXPECT_TRUE(vm.isMonitoring());
    timer.advance(9999);
    EXPECT_EQ(vm.pressureHistory().size(), 3);
    timer.advance(1);
    EXPECT_EQ(vm.pressureHistory().size(), 4);

    // While stopped only the value changes.
    vm.toggleMonitoring();
    EXPECT_FALSE(vm.isMonitoring());
    vm.setMonitorInterval(30);
    EXPECT_EQ(vm.monitorInterval(), 30.0);
    EXPECT_FALSE(vm.isMonitoring());
    EXPECT_FALSE(vm.hasMonitorTimer());
    EXPECT_EQ(timer.pending(), 0);
    timer.advance(60'000);
    EXPECT_EQ(vm.pressureHistory().size(), 4);

    // The next start uses it.
    vm.toggleMonitoring();
    EXPECT_TRUE(vm.isMonitoring());
    EXPECT_EQ(timer.nextDue(), 30000);

    // As the tray panel drives its instance: refresh on opening, then stop.
    vm.refresh();
    vm.stopMonitoring();
    EXPECT_EQ(timer.pending(), 0);
    EXPECT_EQ(vm.pressureHistory().size(), 5);
    h.settle(5);
}

// A second free-up while the first runs is ignored; the end publishes in
// order and refreshes.
TEST(RamBoosterViewModel, FreeUpRunsOnceAtATime)
{
    Harness h(false);
    h.memory.snapshots = {snapshot(16 * GiB, 4 * GiB), snapshot(16 * GiB, 4 * GiB), snapshot(16 * GiB, 6 * GiB)};
    Gate freeing;
    h.memory.freeUpGate = &freeing;
    h.create();
    RamBoosterViewModel &vm = *h.vm;

    vm.freeUpRAM();
    EXPECT_TRUE(vm.isFreeing());
    EXPECT_FALSE(vm.showFreedResult());
    ASSERT_TRUE(vm.beforeInfo().has_value());
    EXPECT_EQ(*vm.beforeInfo(), snapshot(16 * GiB, 4 * GiB));
    ASSERT_TRUE(waitUntil([&] { return freeing.entered() == 1; }));
    vm.freeUpRAM();
    vm.freeUpRAM();

    // At the end: the bytes, then not freeing, then the result, then a refresh.
    QStringList order;
    QObject::connect(&vm, &RamBoosterViewModel::freedBytesChanged, &vm, [&] { order << "freedBytes"; });
    QObject::connect(&vm, &RamBoosterViewModel::isFreeingChanged, &vm, [&] { order << "isFreeing"; });
    QObject::connect(&vm, &RamBoosterViewModel::showFreedResultChanged, &vm, [&] { order << "showFreedResult"; });
    QObject::connect(&vm, &RamBoosterViewModel::memoryInfoChanged, &vm, [&] { order << "memoryInfo"; });
    freeing.open();
    ASSERT_TRUE(waitUntil([&] { return vm.showFreedResult(); }));
    EXPECT_EQ(order, (QStringList{"freedBytes", "isFreeing", "showFreedResult", "memoryInfo"}));
    EXPECT_EQ(h.memory.freeUps, 1);
    EXPECT_FALSE(vm.isFreeing());
    EXPECT_EQ(vm.freedBytes(), 512u * 1024 * 1024);
    EXPECT_EQ(vm.freedRAMString(), QStringLiteral("512 MB"));
    EXPECT_EQ(vm.memoryInfo(), snapshot(16 * GiB, 6 * GiB));
    EXPECT_EQ(vm.pressureHistory().size(), 2);
    EXPECT_EQ(*vm.beforeInfo(), snapshot(16 * GiB, 4 * GiB));
    h.settle(2);
}

// Two free-ups in a row: the second result stays its full 5 s, though the
// first result's hide was due earlier.
TEST(RamBoosterViewModel, SecondResultStaysItsFullFiveSeconds)
{
    Harness h;
    RamBoosterViewModel &vm = *h.vm;
    ManualFlowTimer &timer = *h.memory.timer;
    vm.stopMonitoring(); // only the result's step on the timer

    vm.freeUpRAM();
    ASSERT_TRUE(waitUntil([&] { return vm.showFreedResult(); }));
    timer.advance(3000);
    vm.freeUpRAM();
    EXPECT_FALSE(vm.showFreedResult()); // hidden at once
    ASSERT_TRUE(waitUntil([&] { return vm.showFreedResult(); }));
    EXPECT_EQ(h.memory.freeUps, 2);

    timer.advance(2000); // the first result's 5 s
    EXPECT_TRUE(vm.showFreedResult());
    timer.advance(2999);
    EXPECT_TRUE(vm.showFreedResult());
    timer.advance(1);
    EXPECT_FALSE(vm.showFreedResult());
    EXPECT_EQ(timer.pending(), 0);
    h.settle(3);
}

// A scan that ends after a newer one started never replaces the newer list,
// whichever ends first.
TEST(RamBoosterViewModel, StaleTopAppsScanIsDropped)
{
    for (bool olderEndsLast : {true, false}) {
        Harness h(false);
        h.memory.queueScan({app(QStringLiteral("first"))});
        h.create();
        h.settle(1);
        Gate older, newer;
        h.memory.queueScan({app(QStringLiteral("older"))}, &older);
        h.memory.queueScan({app(QStringLiteral("newer"))}, &newer);
        h.vm->refresh();
        ASSERT_TRUE(waitUntil([&] { return older.entered() == 1; })); // each scan takes its own queued list
        h.vm->refresh();
        ASSERT_TRUE(waitUntil([&] { return newer.entered() == 1; }));
        if (olderEndsLast) {
            newer.open();
            ASSERT_TRUE(waitUntil([&] { return !h.vm->topApps().isEmpty() && h.vm->topApps()[0].name == "newer"; }));
            older.open();
        } else {
            older.open();
            ASSERT_TRUE(waitUntil([&] { return h.memory.scansEnded == 2; }));
            newer.open();
        }
        h.settle(3);
        ASSERT_EQ(h.vm->topApps().size(), 1);
        EXPECT_EQ(h.vm->topApps()[0].name, QStringLiteral("newer")) << olderEndsLast;
    }
}

// Unfolding: the same group twice folds it, another group takes over.
TEST(RamBoosterViewModel, AtMostOneRowUnfolded)
{
    Harness h;
    const AppMemoryInfo a = app(QStringLiteral("a")), b = app(QStringLiteral("b"));
    h.vm->toggleAppExpansion(a);
    EXPECT_EQ(h.vm->expandedAppID(), a.id);
    h.vm->toggleAppExpansion(a);
    EXPECT_FALSE(h.vm->expandedAppID().has_value());
    h.vm->toggleAppExpansion(a);
    h.vm->toggleAppExpansion(b);
    EXPECT_EQ(h.vm->expandedAppID(), b.id);
    h.settle(1);
}

// Destroyed while a free-up and a scan run: the free-up still runs to its
// end, and nothing reaches the dead object (ASan watches).
TEST(RamBoosterViewModel, DestroyedDuringFreeUpAndScan)
{
    Harness h(false);
    Gate freeing, scan;
    h.memory.freeUpGate = &freeing;
    h.memory.queueScan({app(QStringLiteral("late"))}, &scan);
    h.create();
    h.vm->freeUpRAM();
    ASSERT_TRUE(waitUntil([&] { return freeing.entered() == 1 && scan.entered() == 1; }));
    h.vm.reset();
    EXPECT_EQ(h.memory.timer->pending(), 0); // no monitor tick left behind
    freeing.open();
    scan.open();
    ASSERT_TRUE(Dispatch::waitForGlobalQueues(10000));
    QCoreApplication::processEvents();
    EXPECT_EQ(freeing.left(), 1);
    EXPECT_EQ(h.memory.freeUps, 1);
}

// Both view models can be made from QML, and a page reads their figures.
TEST(RamBoosterViewModel, ReadableFromQml)
{
    Harness h(false);
    h.memory.queueScan({app(QStringLiteral("Browser"))});
    h.create();
    h.settle(1);
    QQmlEngine engine;
    Tidewisp::prepareEngine(engine);
    engine.rootContext()->setContextProperty(QStringLiteral("ram"), h.vm.get());
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQml
        import Tidewisp.Engine
        QtObject {
            readonly property int samples: ram.pressureHistory.length
            readonly property string firstApp: ram.topApps[0].name
            readonly property int percent: ram.pressurePercent
            readonly property string total: ram.totalRAMString
            readonly property bool hasBefore: ram.beforeInfo !== undefined
            function unfoldFirst() { ram.toggleAppExpansion(ram.topApps[0]) }
        })", QUrl());
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    // Importing the module registered both types.
    EXPECT_GE(qmlTypeId("Tidewisp.Engine", 1, 0, "RamBoosterViewModel"), 0);
    EXPECT_GE(qmlTypeId("Tidewisp.Engine", 1, 0, "SystemMonitorViewModel"), 0);
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object);
    EXPECT_EQ(object->property("samples").toInt(), 1);
    EXPECT_EQ(object->property("firstApp").toString(), QStringLiteral("Browser"));
    EXPECT_EQ(object->property("percent").toInt(), 75);
    EXPECT_EQ(object->property("total").toString(), QStringLiteral("16 GB"));
    EXPECT_FALSE(object->property("hasBefore").toBool());
    QMetaObject::invokeMethod(object.get(), "unfoldFirst");
    EXPECT_EQ(h.vm->expandedAppID(), h.vm->topApps()[0].id);
}
