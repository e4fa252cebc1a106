#include "SystemInfoFakes.h"
#include "TestSupport.h"

#include "Platform/Dispatch.h"
#include "Platform/ProcessList.h"
#include "Services/System/SystemInfoService.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

using TestSupport::FixtureTree;

namespace {

// Every process of a fake /proc (its processes carry no owner), with 4 KiB
// pages whatever the machine's.
SystemInfoService::Environment onProc(const QString &procRoot)
{
    auto env = isolatedEnvironment(procRoot);
    env.procRoot = procRoot;
    env.processes = [procRoot]() -> std::optional<QList<SystemInfoService::ProcessSample>> {
        QList<SystemInfoService::ProcessSample> out;
        for (const ProcessList::Entry &e : ProcessList::list(procRoot, 4096, std::nullopt))
            out.append({e.pid, e.name, e.rssBytes, e.threads, e.kernelThread});
        return out;
    };
    return env;
}

QString fixtureProc(const char *name)
{
    return TestSupport::fixturePath(QStringLiteral("systeminfo/%1/proc").arg(QLatin1String(name)));
}

} // namespace

TEST(TopProcesses, LargestFirstStableWithoutKernelThreadsOrNamelessOnes)
{
    SystemInfoService service(onProc(fixtureProc("processes")));
    const QList<AppProcessInfo> top = service.getTopProcesses(100);

    QStringList seen;
    for (const AppProcessInfo &p : top) {
        seen << QStringLiteral("%1:%2:%3").arg(p.pid).arg(p.name, QString::number(p.ramMB, 'g', 12));
        EXPECT_EQ(p.cpuUsage, 0.0);
    }
    // The executable's base name ("(deleted)" dropped) before the kernel's
    // name; names with spaces, ")" and a newline survive; equal sizes keep pid
    // order; kernel threads, "kernel_task" and the nameless are left out.
    EXPECT_EQ(seen, QStringList({"415:rust-analyzer:300", "410:firefox-bin:200", "411:a) b (c:200",
                                 "412:two\nlines:100", "1:systemd:11.71875", "416:zombie:0"}));

    // Every call makes new records.
    const auto again = service.getTopProcesses(2);
    ASSERT_EQ(again.size(), 2);
    EXPECT_NE(again[0].id, top[0].id);
    EXPECT_EQ(again[0].pid, 415);
    EXPECT_TRUE(service.getTopProcesses(0).isEmpty());
    EXPECT_TRUE(service.getTopProcesses(-1).isEmpty());
}

TEST(TopProcesses, ThreadsOfEveryProcessAddUp)
{
    // Kernel threads (kthreadd, the kworker) stand where the kernel's own
    // task stands and are not counted; every other process is, whatever its name.
    SystemInfoService service(onProc(fixtureProc("processes")));
    EXPECT_EQ(service.getThreadCount(), 1 + 27 + 3 + 2 + 9 + 4 + 14 + 1);

    FixtureTree empty;
    SystemInfoService none(onProc(empty.filePath("no-proc")));
    EXPECT_EQ(none.getThreadCount(), 0);
    EXPECT_TRUE(none.getTopProcesses(10).isEmpty());
}

TEST(TopProcesses, OnlyTheUsersOwnProcessesAndTheirThreads)
{
    // Root's daemons and kernel threads, user 1000's desktop with a
    // set-user-id tool it started (real id 1000), user 1001's browser, and
    // processes whose owner cannot be told; the service's own process reader.
    const QString proc = fixtureProc("two-users");
    struct Case
    {
        quint32 uid;
        QList<qint32> top; // most resident first
        int threads;
    };
    const QList<Case> cases = {
        {1000, {1300, 1200, 1400}, 60 + 20 + 3},
        {1001, {2000}, 55},
        // Root's own kernel threads stand where the kernel's task does.
        {0, {700, 1, 1500}, 12 + 1 + 2},
        {4242, {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.uid);
        auto env = isolatedEnvironment(proc);
        env.procRoot = proc;
        env.processes = nullptr;
        env.userId = c.uid;
        SystemInfoService service(env);
        QList<qint32> top;
        for (const AppProcessInfo &p : service.getTopProcesses(10))
            top.append(p.pid);
        EXPECT_EQ(top, c.top);
        EXPECT_EQ(service.getThreadCount(), c.threads);
        const SystemInfoService::ProcessOverview overview = service.getProcessOverview(10);
        QList<qint32> overviewTop;
        for (const AppProcessInfo &p : overview.top)
            overviewTop.append(p.pid);
        EXPECT_EQ(overviewTop, c.top);
        EXPECT_EQ(overview.threads, c.threads);
    }
}

TEST(TopProcesses, TheOverviewGivesBothFromOneReadingOfTheList)
{
    auto env = onProc(fixtureProc("processes"));
    auto reads = std::make_shared<int>(0);
    env.processes = [inner = env.processes, reads] {
        ++*reads;
        return inner();
    };
    SystemInfoService service(env);
    const SystemInfoService::ProcessOverview overview = service.getProcessOverview(3);
    EXPECT_EQ(*reads, 1);
    ASSERT_EQ(overview.top.size(), 3);
    EXPECT_EQ(overview.top[0].pid, 415);
    EXPECT_EQ(overview.top[2].name, QStringLiteral("a) b (c"));
    EXPECT_EQ(overview.threads, service.getThreadCount());
    // A limit of 0 still counts the threads; an unreadable list gives nothing.
    EXPECT_TRUE(service.getProcessOverview(0).top.isEmpty());
    EXPECT_EQ(service.getProcessOverview(0).threads, overview.threads);
    FixtureTree empty;
    const auto none = SystemInfoService(onProc(empty.filePath("no-proc"))).getProcessOverview(10);
    EXPECT_TRUE(none.top.isEmpty());
    EXPECT_EQ(none.threads, 0);
}

TEST(TopProcesses, ARealMachinesProcessesParse)
{
    // Captured from this project's build machine: its init, kernel threads
    // and compilers.
    SystemInfoService service(onProc(fixtureProc("real-xeon-vm")));
    const auto top = service.getTopProcesses(10);
    ASSERT_FALSE(top.isEmpty());
    for (const auto &p : top) {
        EXPECT_FALSE(p.name.isEmpty());
        EXPECT_NE(p.name, QStringLiteral("kthreadd"));
        EXPECT_GT(p.pid, 0);
    }
    for (int i = 1; i < top.size(); ++i)
        EXPECT_GE(top[i - 1].ramMB, top[i].ramMB);
    EXPECT_GT(service.getThreadCount(), top.size());
}

TEST(Uptime, TextsAtTheirEdges)
{
    const QList<std::pair<qint64, QString>> cases = {
        {0, "0m"}, {59, "0m"}, {60, "1m"}, {3599, "59m"}, {3600, "1h 0m"}, {5 * 3600 + 12 * 60 + 59, "5h 12m"},
        {86399, "23h 59m"}, {86400, "1d 0h"}, {90061, "1d 1h"}, {3 * 86400 + 4 * 3600 + 3599, "3d 4h"},
        {400 * 86400, "400d 0h"},
    };
    for (const auto &[seconds, text] : cases)
        EXPECT_EQ(SystemInfoService::uptimeText(seconds), text) << seconds;
}

TEST(Uptime, CountsFromTheBootTimeByTheClock)
{
    FixtureTree tree;
    FakeClock clock(1'700'090'061.9);
    auto env = isolatedEnvironment(tree.path());
    env.clock = clock.function();
    SystemInfoService service(env);
    tree.write("proc/stat", "cpu0 1 2 3 4\nbtime 1700000000\n");
    EXPECT_EQ(service.getUptime(), QStringLiteral("1d 1h"));
    clock.set(1'700'000'059.99);
    EXPECT_EQ(service.getUptime(), QStringLiteral("0m"));
    clock.set(1'699'999'000);
    EXPECT_EQ(service.getUptime(), QStringLiteral("0m"));

    // Without a boot time the count starts in 1970.
    tree.write("proc/stat", "cpu0 1 2 3 4\n");
    clock.set(86400.0 * 20000);
    EXPECT_EQ(service.getUptime(), QStringLiteral("20000d 0h"));
}

TEST(ProcessorModel, TheBrandIsCutBeforeItsFirstParenthesis)
{
    FixtureTree tree;
    SystemInfoService service(isolatedEnvironment(tree.path()));
    EXPECT_EQ(service.getCPUModel(), QString());
    // The first processor's model counts; ARM kernels often report none.
    const QList<std::pair<QByteArray, QString>> cases = {
        {"processor\t: 0\nvendor_id\t: x\nmodel name\t: AMD Ryzen 7 5800X 8-Core Processor\n\nprocessor\t: 1\nmodel name\t: second\n",
         "AMD Ryzen 7 5800X 8-Core Processor"},
        {"processor\t: 0\nmodel name\t: Intel(R) Core(TM) i7 (tm) CPU\n", "Intel(R) Core(TM) i7"},
        {"processor\t: 0\nBogoMIPS\t: 48.00\nCPU part\t: 0xd0c\n\nprocessor\t: 1\nBogoMIPS\t: 48.00\n", ""},
    };
    for (const auto &[text, model] : cases) {
        tree.write("proc/cpuinfo", text);
        EXPECT_EQ(service.getCPUModel(), model) << text.constData();
    }

    auto real = isolatedEnvironment(tree.path());
    real.procRoot = fixtureProc("real-xeon-vm");
    EXPECT_EQ(SystemInfoService(real).getCPUModel(), QStringLiteral("Intel(R) Xeon(R) Processor"));
}

TEST(Snapshot, FractionsAndTheUnavailableSensorValues)
{
    FixtureTree tree;
    tree.write("proc/stat", "cpu0 30 0 10 60 0 0 0 0 0 0\n");
    auto env = isolatedEnvironment(tree.path());
    MemoryInfo memory;
    memory.totalBytes = 1000;
    memory.freeBytes = 100;
    memory.inactiveBytes = 50;
    memory.purgeableBytes = 25;
    memory.externalBytes = 25;
    memory.activeBytes = 700; // not part of available
    env.memoryInfo = [&] { return memory; };
    env.volumeCapacity = [](const QString &) { return std::optional<VolumeCapacity>(VolumeCapacity{900, 300}); };
    SystemInfoService service(env);

    SystemInfo info = service.takeSnapshot();
    EXPECT_NEAR(info.cpuUsage, 0.4, 1e-12);
    EXPECT_NEAR(info.ramUsage, 0.8, 1e-12);
    EXPECT_EQ(info.storageUsed, 600);
    EXPECT_EQ(info.storageCapacity, 900);
    EXPECT_EQ(info.temperature, -1.0);
    EXPECT_EQ(info.fanSpeed, 0);

    memory.freeBytes = 2000; // available above total
    EXPECT_EQ(service.takeSnapshot().ramUsage, 0.0);
    memory = MemoryInfo(); // no physical memory reported
    EXPECT_EQ(service.takeSnapshot().ramUsage, 0.0);
}

TEST(Snapshot, TheCompletionRunsOnceOffTheMainThreadWithAValue)
{
    FixtureTree tree;
    tree.write("sys/class/hwmon/hwmon0/name", "coretemp\n");
    tree.write("sys/class/hwmon/hwmon0/temp1_label", "Package id 0\n");
    tree.write("sys/class/hwmon/hwmon0/temp1_input", "41000\n");
    tree.write("sys/class/hwmon/hwmon0/fan1_input", "1234\n");
    auto env = isolatedEnvironment(tree.path());
    SystemInfoService service(env);

    std::atomic<int> calls{0};
    std::atomic<bool> onMain{true};
    std::optional<SystemInfo> got;
    std::mutex lock;
    service.updateSystemInfo([&](std::optional<SystemInfo> info) {
        onMain = QThread::currentThread() == QCoreApplication::instance()->thread();
        std::lock_guard g(lock);
        got = info;
        ++calls;
    });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return calls.load() > 0; }));
    ASSERT_TRUE(Dispatch::waitForGlobalQueues(10000)); // nothing of the update still running
    EXPECT_EQ(calls.load(), 1);
    EXPECT_FALSE(onMain.load());
    std::lock_guard g(lock);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->temperature, 41.0);
    EXPECT_EQ(got->fanSpeed, 1234);
    EXPECT_EQ(got->cpuUsage, 0.0); // no counters in this /proc
}
