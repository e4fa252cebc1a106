#include "Pages/Monitor/SystemMonitorViewModel.h"

#include "Gate.h"
#include "Platform/Dispatch.h"
#include "TestSupport.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <memory>

using TestSupport::waitUntil;

namespace {

constexpr quint64 GiB = 1ull << 30;

// Readings the test sets before a pass starts; counts what the passes ask.
// Steps can be held at a gate.
struct FakeMachine
{
    SystemInfoService::CPUUsage cpu{37.5, 25.0, 12.5, 62.5};
    MemoryInfo memory;
    std::optional<double> temperature = 52.5;
    std::optional<int> fan = 1800;
    int processCount = 3;
    int threads = 321;
    SystemInfoService::NetworkStats net{1024, 512, 1'000'000, 999};
    int interfaceCount = 2;
    SystemInfoService::StorageInfo storage{400'000'000'000, 1'000'000'000'000, 600'000'000'000};
    SystemInfoService::StorageCategories categories{50'000'000'000, 20'000'000'000, 5'000'000'000, 300'000'000'000};
    SystemInfoService::BatteryInfo battery{81, true, 2.5};
    QString uptime = QStringLiteral("3d 4h");

    Gate *processesGate = nullptr;
    Gate *categoriesGate = nullptr;

    std::atomic<int> cpuReads{0};
    std::atomic<int> memoryReads{0};
    std::atomic<int> networkReads{0};
    std::atomic<int> categoryReads{0};
    std::atomic<int> parkedPasses{0};
    std::atomic<int> batteryReads{0};

    FakeMachine()
    {
        memory.totalBytes = 16 * GiB;
        memory.freeBytes = 2 * GiB;
        memory.inactiveBytes = 2 * GiB;
        memory.activeBytes = 6 * GiB;
        memory.wiredBytes = 3 * GiB;
        memory.compressedBytes = GiB / 2;
    }

    SystemMonitorViewModel::Environment environment()
    {
        SystemMonitorViewModel::Environment env;
        env.cpuUsage = [this] {
            ++cpuReads;
            return cpu;
        };
        env.memoryInfo = [this] {
            ++memoryReads;
            return memory;
        };
        env.temperature = [this] { return temperature; };
        env.fanSpeed = [this] { return fan; };
        env.topProcesses = [this](int limit) {
            if (processesGate)
                processesGate->pass();
            QList<AppProcessInfo> list;
            // A reader that ignores the limit must not get past the view model.
            for (int i = 0; i < processCount; ++i)
                list.append(AppProcessInfo(QStringLiteral("p%1").arg(i), 0, 100.0 - i, 1000 + i));
            Q_UNUSED(limit);
            return list;
        };
        env.threadCount = [this] { return threads; };
        env.networkStats = [this] {
            ++networkReads;
            return net;
        };
        env.networkInterfaces = [this] {
            QList<SystemInfoService::InterfaceInfo> list;
            for (int i = 0; i < interfaceCount; ++i)
                list.append({QStringLiteral("eth%1").arg(i), QStringLiteral("10.0.0.%1").arg(i), true});
            return list;
        };
        env.storageInfo = [this] { return storage; };
        env.storageCategories = [this](qint64) {
            ++categoryReads;
            if (categoriesGate)
                categoriesGate->pass();
            return categories;
        };
        env.parkedBehindReading = [this] { ++parkedPasses; };
        env.batteryInfo = [this] {
            ++batteryReads;
            return battery;
        };
        env.uptime = [this] { return uptime; };
        env.cpuModel = [] { return QStringLiteral("Test CPU 9000"); };
        env.processorCount = [] { return 8; };
        return env;
    }
};

// The groups of one view model in the order their posts arrived.
struct GroupLog
{
    explicit GroupLog(SystemMonitorViewModel &vm)
    {
        const auto log = [this](const char *name) { return [this, name] { groups.append(QString::fromLatin1(name)); }; };
        QObject::connect(&vm, &SystemMonitorViewModel::processorChanged, &vm, log("processor"));
        QObject::connect(&vm, &SystemMonitorViewModel::memoryChanged, &vm, log("memory"));
        QObject::connect(&vm, &SystemMonitorViewModel::sensorsChanged, &vm, log("sensors"));
        QObject::connect(&vm, &SystemMonitorViewModel::processesChanged, &vm, log("processes"));
        QObject::connect(&vm, &SystemMonitorViewModel::networkChanged, &vm, log("network"));
        QObject::connect(&vm, &SystemMonitorViewModel::storageChanged, &vm, log("storage"));
        QObject::connect(&vm, &SystemMonitorViewModel::batteryChanged, &vm, log("battery"));
        QObject::connect(&vm, &SystemMonitorViewModel::uptimeChanged, &vm, log("uptime"));
    }
    int count(const QString &group) const { return int(groups.count(group)); }

    QStringList groups;
};

// Runs one pass and waits for its last post.
void onePass(SystemMonitorViewModel &vm)
{
    GroupLog log(vm);
    vm.update();
    ASSERT_TRUE(waitUntil([&] { return log.count(QStringLiteral("uptime")) == 1; }));
}

} // namespace

// The rate and total texts at every step edge, printed with a decimal point
// while the process runs under a German locale.
TEST(SystemMonitorViewModel, FormattersAtTheirEdgesUnderAGermanLocale)
{
    TestSupport::CommaLocale locale;
    if (locale.active().empty())
        GTEST_SKIP() << "no German locale available and localedef could not make one";
    char raw[16];
    std::snprintf(raw, sizeof raw, "%.1f", 1.5);
    ASSERT_STREQ(raw, "1,5"); // the locale is really in force

    const struct
    {
        double rate;
        const char *text;
    } speeds[] = {
        {0, "0 B/s"},
        {1023.4, "1023 B/s"},
        {1023.9, "1024 B/s"},
        {1024, "1.0 KB/s"},
        {1536, "1.5 KB/s"},
        {1048575, "1024.0 KB/s"},
        {1048576, "1.0 MB/s"},
        {1024.0 * 1048576, "1024.0 MB/s"},
    };
    for (const auto &c : speeds)
        EXPECT_EQ(SystemMonitorViewModel::formatSpeed(c.rate), QString::fromUtf8(c.text)) << c.rate;

    const struct
    {
        quint64 bytes;
        const char *text;
    } totals[] = {
        {0, "0 KB"},
        {499, "0 KB"},
        {999, "1 KB"},
        {999'999, "1000 KB"},
        {1'000'000, "1.0 MB"},
        {999'999'999, "1000.0 MB"},
        {1'000'000'000, "1.0 GB"},
        {1'250'000'000'000, "1250.0 GB"},
    };
    for (const auto &c : totals)
        EXPECT_EQ(SystemMonitorViewModel::formatBytes(c.bytes), QString::fromUtf8(c.text)) << c.bytes;

    // The view model's own texts go through the same helpers.
    FakeMachine machine;
    machine.net = {1536, 1048576, 999, 1'000'000};
    SystemMonitorViewModel vm(machine.environment());
    GroupLog log(vm);
    vm.startMonitoring();
    EXPECT_EQ(vm.totalRAM(), QStringLiteral("17 GB"));
    ASSERT_TRUE(waitUntil([&] { return log.count(QStringLiteral("uptime")) == 1; }));
    EXPECT_EQ(vm.networkDownload(), QStringLiteral("1.5 KB/s"));
    EXPECT_EQ(vm.networkUpload(), QStringLiteral("1.0 MB/s"));
    EXPECT_EQ(vm.totalDownload(), QStringLiteral("1 KB"));
    EXPECT_EQ(vm.totalUpload(), QStringLiteral("1.0 MB"));
}

// Before the first post the page sees the initial figures, and making the
// view model reads nothing.
TEST(SystemMonitorViewModel, InitialFiguresBeforeTheFirstPost)
{
    FakeMachine machine;
    SystemMonitorViewModel vm(machine.environment());
    EXPECT_EQ(vm.cpuUsage(), 0);
    EXPECT_EQ(vm.cpuUser(), 0);
    EXPECT_EQ(vm.cpuSystem(), 0);
    EXPECT_EQ(vm.cpuIdle(), 100);
    EXPECT_EQ(vm.cpuCoreCount(), 0);
    EXPECT_EQ(vm.cpuModel(), QString());
    EXPECT_EQ(vm.ramUsage(), 0);
    EXPECT_EQ(vm.ramWiredGB(), 0);
    EXPECT_EQ(vm.ramActiveGB(), 0);
    EXPECT_EQ(vm.ramCompressedGB(), 0);
    EXPECT_EQ(vm.ramAvailableGB(), 0);
    EXPECT_EQ(vm.totalRAM(), QString());
    EXPECT_EQ(vm.temperature(), 45.0);
    EXPECT_EQ(vm.fanSpeed(), 0);
    EXPECT_EQ(vm.batteryLevel(), 100);
    EXPECT_FALSE(vm.batteryCharging());
    EXPECT_EQ(vm.batteryTimeRemaining(), 0);
    EXPECT_TRUE(vm.topProcesses().isEmpty());
    EXPECT_EQ(vm.threadCount(), 0);
    EXPECT_EQ(vm.networkDownload(), QStringLiteral("0 KB/s"));
    EXPECT_EQ(vm.networkUpload(), QStringLiteral("0 KB/s"));
    EXPECT_EQ(vm.totalDownload(), QStringLiteral("0 B"));
    EXPECT_EQ(vm.totalUpload(), QStringLiteral("0 B"));
    EXPECT_TRUE(vm.networkInterfaces().isEmpty());
    for (double figure : {vm.storageUsedGB(), vm.storageTotalGB(), vm.systemDataGB(), vm.documentsGB(), vm.mailGB(),
                          vm.appsGB(), vm.otherUsersGB(), vm.freeGB(), vm.systemDataPercent(), vm.documentsPercent(),
                          vm.mailPercent(), vm.appsPercent(), vm.otherUsersPercent()})
        EXPECT_EQ(figure, 0);
    EXPECT_EQ(vm.uptime(), QString());
    EXPECT_EQ(machine.cpuReads + machine.memoryReads + machine.networkReads + machine.categoryReads, 0);

    // startMonitoring() sets its three figures at once; the pass comes later.
    GroupLog log(vm);
    vm.startMonitoring();
    EXPECT_EQ(vm.cpuCoreCount(), 8);
    EXPECT_EQ(vm.cpuModel(), QStringLiteral("Test CPU 9000"));
    EXPECT_EQ(vm.totalRAM(), QStringLiteral("17 GB")); // 16 x 2^30 bytes over 10^9
    EXPECT_TRUE(log.groups.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return log.count(QStringLiteral("uptime")) == 1; }));
}

// One pass posts its eight groups in order, each with the service's figures,
// and caps the lists.
TEST(SystemMonitorViewModel, OnePassPostsEightGroupsInOrder)
{
    FakeMachine machine;
    machine.temperature.reset();
    machine.fan.reset();
    machine.processCount = 12;
    machine.interfaceCount = 8;
    SystemMonitorViewModel vm(machine.environment());
    GroupLog log(vm);
    vm.update();
    ASSERT_TRUE(waitUntil([&] { return log.count(QStringLiteral("uptime")) == 1; }));
    EXPECT_EQ(log.groups, (QStringList{"processor", "memory", "sensors", "processes", "network", "storage", "battery",
                                       "uptime"}));

    EXPECT_EQ(vm.cpuUsage(), 37.5);
    EXPECT_EQ(vm.cpuUser(), 25.0);
    EXPECT_EQ(vm.cpuSystem(), 12.5);
    EXPECT_EQ(vm.cpuIdle(), 62.5);
    // 16 GiB total, 4 GiB available: the amounts add up in units of 2^30.
    EXPECT_EQ(vm.ramWiredGB(), 3.0);
    EXPECT_EQ(vm.ramActiveGB(), 6.0);
    EXPECT_EQ(vm.ramCompressedGB(), 0.5);
    EXPECT_EQ(vm.ramAvailableGB(), 4.0);
    EXPECT_EQ(vm.ramUsage(), 75.0);
    EXPECT_EQ(vm.temperature(), -1);
    EXPECT_EQ(vm.fanSpeed(), 0);
    ASSERT_EQ(vm.topProcesses().size(), 10);
    EXPECT_EQ(vm.topProcesses().first().name, QStringLiteral("p0"));
    EXPECT_EQ(vm.threadCount(), 321);
    EXPECT_EQ(vm.networkDownload(), QStringLiteral("1.0 KB/s"));
    EXPECT_EQ(vm.networkUpload(), QStringLiteral("512 B/s"));
    EXPECT_EQ(vm.totalDownload(), QStringLiteral("1.0 MB"));
    EXPECT_EQ(vm.totalUpload(), QStringLiteral("1 KB"));
    ASSERT_EQ(vm.networkInterfaces().size(), 6);
    EXPECT_EQ(vm.networkInterfaces()[5].name, QStringLiteral("eth5"));
    EXPECT_EQ(vm.networkInterfaces()[5].address, QStringLiteral("10.0.0.5"));
    EXPECT_TRUE(vm.networkInterfaces()[5].isActive);
    EXPECT_DOUBLE_EQ(vm.storageUsedGB(), 400);
    EXPECT_DOUBLE_EQ(vm.storageTotalGB(), 1000);
    EXPECT_DOUBLE_EQ(vm.freeGB(), 600);
    EXPECT_DOUBLE_EQ(vm.appsGB(), 50);
    EXPECT_DOUBLE_EQ(vm.documentsGB(), 20);
    EXPECT_DOUBLE_EQ(vm.mailGB(), 5);
    EXPECT_DOUBLE_EQ(vm.systemDataGB(), 300);
    EXPECT_DOUBLE_EQ(vm.otherUsersGB(), 25);
    EXPECT_DOUBLE_EQ(vm.appsPercent(), 0.05);
    EXPECT_DOUBLE_EQ(vm.documentsPercent(), 0.02);
    EXPECT_DOUBLE_EQ(vm.mailPercent(), 0.005);
    EXPECT_DOUBLE_EQ(vm.systemDataPercent(), 0.3);
    EXPECT_DOUBLE_EQ(vm.otherUsersPercent(), 0.025);
    EXPECT_EQ(vm.batteryLevel(), 81);
    EXPECT_TRUE(vm.batteryCharging());
    EXPECT_EQ(vm.batteryTimeRemaining(), 2.5);
    EXPECT_EQ(vm.uptime(), QStringLiteral("3d 4h"));

    // The next pass makes every interface anew, though nothing changed.
    const QUuid before = vm.networkInterfaces()[0].id;
    onePass(vm);
    ASSERT_EQ(vm.networkInterfaces().size(), 6);
    EXPECT_NE(vm.networkInterfaces()[0].id, before);
    EXPECT_EQ(vm.networkInterfaces()[0].name, QStringLiteral("eth0"));
}

// Memory use at its edges: available above the total and a total of 0.
TEST(SystemMonitorViewModel, MemoryUseAtItsEdges)
{
    const struct
    {
        quint64 total;
        quint64 free;
        double usage;
    } cases[] = {
        {16 * GiB, 4 * GiB, 75.0},
        {16 * GiB, 16 * GiB, 0.0},
        {16 * GiB, 20 * GiB, 0.0}, // available above total
        {0, 4 * GiB, 0.0},
        {0, 0, 0.0},
        {16 * GiB, 0, 100.0},
    };
    for (const auto &c : cases) {
        FakeMachine machine;
        machine.memory = MemoryInfo();
        machine.memory.totalBytes = c.total;
        machine.memory.freeBytes = c.free;
        SystemMonitorViewModel vm(machine.environment());
        onePass(vm);
        EXPECT_EQ(vm.ramUsage(), c.usage) << c.total << " " << c.free;
        EXPECT_EQ(vm.ramAvailableGB(), double(c.free) / double(GiB));
    }
}

// Storage at its edges: no capacity leaves every fraction 0, and categories
// that exceed the used space leave nothing negative.
TEST(SystemMonitorViewModel, StorageAtItsEdges)
{
    const struct
    {
        const char *what;
        SystemInfoService::StorageInfo storage;
        SystemInfoService::StorageCategories categories;
        double otherUsers;
    } cases[] = {
        {"nothing readable", {0, 0, 0}, {0, 0, 0, 0}, 0},
        {"used space but no capacity", {5'000'000'000, 0, 0}, {1'000'000'000, 0, 0, 1'000'000'000}, 3},
        {"categories above the used space", {10'000'000'000, 100'000'000'000, 90'000'000'000},
         {8'000'000'000, 4'000'000'000, 0, 0}, 0},
        {"used space shrank since the walk", {400'000'000'000, 1'000'000'000'000, 600'000'000'000},
         {0, 0, 0, 400'000'000'001}, 0},
    };
    for (const auto &c : cases) {
        FakeMachine machine;
        machine.storage = c.storage;
        machine.categories = c.categories;
        SystemMonitorViewModel vm(machine.environment());
        onePass(vm);
        EXPECT_DOUBLE_EQ(vm.otherUsersGB(), c.otherUsers) << c.what;
        EXPECT_GE(vm.otherUsersGB(), 0) << c.what;
        if (c.storage.capacity == 0) {
            for (double fraction : {vm.systemDataPercent(), vm.documentsPercent(), vm.mailPercent(),
                                    vm.appsPercent(), vm.otherUsersPercent()})
                EXPECT_EQ(fraction, 0) << c.what;
        }
        EXPECT_FALSE(std::isnan(vm.otherUsersPercent())) << c.what;
    }
}

// A pass that waits for a slow category walk holds neither the next passes'
// quick groups nor more than one pool thread: the passes that start meanwhile
// publish processor to network, join the waiting reading, and finish with it.
TEST(SystemMonitorViewModel, SlowWalkHoldsBackNoLaterPass)
{
    FakeMachine machine;
    Gate walk;
    machine.categoriesGate = &walk;
    SystemMonitorViewModel vm(machine.environment());
    GroupLog log(vm);

    vm.update();
    ASSERT_TRUE(waitUntil([&] { return walk.entered() == 1 && log.count(QStringLiteral("network")) == 1; }));
    for (int i = 0; i < 3; ++i)
        vm.update(); // a new pass while the first one still waits
    // The walk may end only once every later pass has joined it: a pass that
    // came after its end would rightly read the categories again.
    ASSERT_TRUE(waitUntil([&] { return log.count(QStringLiteral("network")) == 4 && machine.parkedPasses == 3; }));
    EXPECT_EQ(log.count(QStringLiteral("processor")), 4);
    EXPECT_EQ(log.count(QStringLiteral("memory")), 4);
    EXPECT_EQ(log.count(QStringLiteral("storage")), 0);
    EXPECT_EQ(walk.entered(), 1); // the later passes wait without a thread

    walk.open();
    ASSERT_TRUE(waitUntil([&] { return log.count(QStringLiteral("uptime")) == 4; }));
    EXPECT_EQ(log.count(QStringLiteral("storage")), 4);
    EXPECT_EQ(log.count(QStringLiteral("battery")), 4);
    EXPECT_EQ(machine.categoryReads, 1);
    EXPECT_DOUBLE_EQ(vm.systemDataGB(), 300);

    // Once the walk is over, each pass reads the categories itself again.
    onePass(vm);
    EXPECT_EQ(machine.categoryReads, 2);
}

// A view model destroyed while its passes run: they stop reading, and nothing
// is posted to it (ASan watches for a late touch).
TEST(SystemMonitorViewModel, DestroyedDuringPasses)
{
    FakeMachine machine;
    Gate processes;
    Gate walk;
    machine.processesGate = &processes;
    auto vm = std::make_unique<SystemMonitorViewModel>(machine.environment());
    int posts = 0;
    const auto count = [&posts] { ++posts; };
    for (auto signal : {&SystemMonitorViewModel::processorChanged, &SystemMonitorViewModel::memoryChanged,
                        &SystemMonitorViewModel::sensorsChanged, &SystemMonitorViewModel::processesChanged,
                        &SystemMonitorViewModel::networkChanged, &SystemMonitorViewModel::storageChanged,
                        &SystemMonitorViewModel::batteryChanged, &SystemMonitorViewModel::uptimeChanged})
        QObject::connect(vm.get(), signal, count);

    vm->update();
    ASSERT_TRUE(waitUntil([&] { return processes.entered() == 1 && posts == 3; }));
    vm.reset();
    processes.open();
    ASSERT_TRUE(Dispatch::waitForGlobalQueues(10000));
    QCoreApplication::processEvents();
    EXPECT_EQ(posts, 3);
    EXPECT_EQ(machine.networkReads, 0); // the pass stopped at its next step

    // Destroyed while one pass walks and another waits for that walk.
    FakeMachine second;
    second.categoriesGate = &walk;
    vm = std::make_unique<SystemMonitorViewModel>(second.environment());
    GroupLog log(*vm);
    vm->update();
    vm->update();
    ASSERT_TRUE(waitUntil([&] { return walk.entered() == 1 && log.count(QStringLiteral("network")) == 2; }));
    vm.reset();
    walk.open();
    ASSERT_TRUE(Dispatch::waitForGlobalQueues(10000));
    QCoreApplication::processEvents();
    EXPECT_EQ(second.batteryReads, 0);
    EXPECT_EQ(second.categoryReads, 1);
}
