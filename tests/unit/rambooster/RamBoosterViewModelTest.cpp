#include "Pages/RamBooster/RamBoosterViewModel.h"

#include "RamFakeMemory.h"
#include "Utilities/EngineSetup.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>

using namespace RamFakes;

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
    // Before any free-up a view reads the flag false and an all-zero snapshot.
    EXPECT_FALSE(vm.property("hasBeforeInfo").toBool());
    EXPECT_EQ(vm.property("beforeInfo").value<MemoryInfo>(), MemoryInfo());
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
    EXPECT_TRUE(vm.property("hasBeforeInfo").toBool());
    EXPECT_EQ(vm.property("beforeInfo").value<MemoryInfo>(), snapshot(16 * GiB, 4 * GiB));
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
        import Tidewisp.RamBooster
        import Tidewisp.Monitor
        QtObject {
            readonly property int samples: ram.pressureHistory.length
            readonly property string firstApp: ram.topApps[0].name
            readonly property int percent: ram.pressurePercent
            readonly property string total: ram.totalRAMString
            readonly property bool hasBefore: ram.hasBeforeInfo
            function unfoldFirst() { ram.toggleAppExpansion(ram.topApps[0]) }
        })", QUrl());
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    // Importing the pages' modules registered their view models.
    EXPECT_GE(qmlTypeId("Tidewisp.RamBooster", 1, 0, "RamBoosterViewModel"), 0);
    EXPECT_GE(qmlTypeId("Tidewisp.Monitor", 1, 0, "SystemMonitorViewModel"), 0);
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

// Leaving the screen stops the monitor; coming back resumes it only when it
// ran when the page left, so a pause the user chose stays.
TEST(RamBoosterViewModel, LeavingTheScreenStopsAndReturnResumesOnlyWhatRan)
{
    Harness h;
    RamBoosterViewModel &vm = *h.vm;
    ASSERT_TRUE(vm.hasMonitorTimer());
    const int reads = h.memory.snapshotReads;

    vm.setOnScreen(false);
    EXPECT_FALSE(vm.hasMonitorTimer());
    EXPECT_FALSE(vm.isMonitoring());
    h.memory.timer->advance(60'000);
    EXPECT_EQ(h.memory.snapshotReads, reads); // nothing sampled while away

    vm.setOnScreen(true);
    EXPECT_TRUE(vm.isMonitoring());
    EXPECT_TRUE(vm.hasMonitorTimer());
    h.memory.timer->advance(4'999);
    EXPECT_EQ(h.memory.snapshotReads, reads);
    h.memory.timer->advance(1);
    EXPECT_EQ(h.memory.snapshotReads, reads + 1); // one interval after the return

    // Paused by the user, then away and back: still paused.
    vm.toggleMonitoring();
    ASSERT_FALSE(vm.isMonitoring());
    vm.setOnScreen(false);
    vm.setOnScreen(true);
    EXPECT_FALSE(vm.isMonitoring());
    EXPECT_FALSE(vm.hasMonitorTimer());

    // Setting the same value twice changes nothing.
    vm.toggleMonitoring();
    vm.setOnScreen(true);
    EXPECT_TRUE(vm.hasMonitorTimer());
    h.settle(h.memory.snapshotReads - 1);
}

// The page's texts follow the view model through a free-up and the clock.
TEST(RamBoosterViewModel, PageTextsThroughAFreeUp)
{
    Harness h(false);
    h.memory.snapshots = {snapshot(16 * GiB, 4 * GiB)};
    h.memory.freed = 512ull << 20;
    Gate freeing;
    h.memory.freeUpGate = &freeing;
    h.create();
    RamBoosterViewModel &vm = *h.vm;

    EXPECT_EQ(vm.headerSubtitle(), QStringLiteral("16 GB Total \u2022 75% In Use"));
    EXPECT_EQ(vm.percentText(), QStringLiteral("75%"));
    EXPECT_EQ(vm.updatedText(), QStringLiteral("Updated just now"));
    h.memory.clock = h.memory.clock.addSecs(61);
    EXPECT_EQ(vm.updatedText(), QStringLiteral("Updated 1m ago"));

    int displayChanges = 0;
    QObject::connect(&vm, &RamBoosterViewModel::displayChanged, [&] { ++displayChanges; });
    vm.freeUpRAM();
    EXPECT_GT(displayChanges, 0);
    EXPECT_EQ(vm.headerSubtitle(), QStringLiteral("Freeing memory..."));
    EXPECT_FALSE(vm.freedBannerShown());
    freeing.open();
    ASSERT_TRUE(waitUntil([&] { return vm.showFreedResult(); }));
    EXPECT_EQ(vm.headerSubtitle(), QStringLiteral("Freed 512 MB!"));
    EXPECT_TRUE(vm.freedBannerShown());
    EXPECT_EQ(vm.freedText(), QStringLiteral("+512 MB freed"));
    EXPECT_EQ(vm.updatedText(), QStringLiteral("Updated just now")); // the free-up refreshed

    h.memory.timer->advance(RamBoosterViewModel::kFreedResultMs);
    EXPECT_FALSE(vm.freedBannerShown());
    EXPECT_EQ(vm.headerSubtitle(), QStringLiteral("16 GB Total \u2022 75% In Use"));
    h.settle(2 + 1); // creation, the free-up's refresh, and the tick at 5 s
}

// The chart shows from the third sample, in the box the view gives; the
// picker's segments set the interval.
TEST(RamBoosterViewModel, ChartAndIntervalPicker)
{
    Harness h(false);
    h.memory.snapshots = {snapshot(100, 50), snapshot(100, 50), snapshot(100, 40), snapshot(100, 45)};
    h.create();
    RamBoosterViewModel &vm = *h.vm;
    int chartChanges = 0;
    QObject::connect(&vm, &RamBoosterViewModel::chartChanged, [&] { ++chartChanges; });

    vm.setChartSize(QSizeF(100, 35));
    EXPECT_EQ(chartChanges, 1);
    EXPECT_FALSE(vm.historyShown());
    h.memory.timer->advance(5000);
    EXPECT_FALSE(vm.historyShown());
    h.memory.timer->advance(5000);
    EXPECT_TRUE(vm.historyShown()); // the second tick brings the third sample
    EXPECT_EQ(chartChanges, 3);
    EXPECT_EQ(vm.chartLine(), (QList<QPointF>{{0, 35}, {50, 0}, {100, 17.5}}));
    EXPECT_EQ(vm.chartArea().size(), 6);

    EXPECT_EQ(vm.intervalSegment(), 0);
    vm.chooseIntervalSegment(2);
    EXPECT_EQ(vm.monitorInterval(), 30.0);
    EXPECT_EQ(vm.intervalSegment(), 2);
    const int reads = h.memory.snapshotReads;
    h.memory.timer->advance(29'999);
    EXPECT_EQ(h.memory.snapshotReads, reads);
    h.memory.timer->advance(1);
    EXPECT_EQ(h.memory.snapshotReads, reads + 1);
    vm.chooseIntervalSegment(1);
    EXPECT_EQ(vm.monitorInterval(), 10.0);
    h.settle(4);
}
