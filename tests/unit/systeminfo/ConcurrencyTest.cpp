#include "SystemInfoFakes.h"
#include "TestSupport.h"

#include "Services/System/SystemInfoService.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <optional>
#include <thread>
#include <vector>

using TestSupport::FixtureTree;

// The shared state's refresh, its category refresh and the Monitor's passes
// enter the service at once. Run under ThreadSanitizer by
// scripts/tsan-threaded-areas; under the default build it checks that every
// reading stays whole while the others run.
TEST(Concurrency, ProcessorCategoryAndRateReadingsFromManyThreads)
{
    FixtureTree tree;
    auto env = isolatedEnvironment(tree.path());
    // The fake machine's counters and clock are one state, its tick: 1000
    // received bytes a tick, 1 ms a tick, and 301 s more every 500 ticks
    // (the categories go stale now and then). A reading takes counters and
    // clock at one instant, as the kernel's are against intervals of
    // seconds: the clock answers with the tick this thread's last interface
    // reading saw, so a reader held up between the two calls still reads
    // one state.
    std::atomic<quint64> machineTick{0};
    static thread_local std::optional<quint64> seenTick;
    seenTick.reset();
    const auto timeAt = [](quint64 tick) { return 1'800'000'000.0 + double(tick) / 1000.0 + double(tick / 500) * 301.0; };
    env.clock = [&machineTick, timeAt] { return timeAt(seenTick ? *seenTick : machineTick.load()); };
    env.interfaces = [&machineTick]() -> std::optional<QList<NetInterfaces::Entry>> {
        seenTick = machineTick.load();
        return QList<NetInterfaces::Entry>{FakeInterfaces::link("en0", quint32(*seenTick * 1000), quint32(*seenTick * 10))};
    };
    std::atomic<int> walks{0};
    env.folderSize = [&](const QString &) {
        ++walks;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return qint64(1000);
    };
    tree.write("proc/stat", "cpu0 0 0 0 0 0 0 0 0 0 0\n");
    SystemInfoService service(env);

    std::atomic<bool> stop{false};
    std::atomic<int> failures{0};
    std::atomic<int> steps{0};

    // The counters move on: /proc/stat replaced whole (as the kernel's file
    // reads), the interface counters and the clock in one step.
    std::thread machine([&] {
        quint64 tick = 0;
        const QString stat = tree.filePath("proc/stat");
        while (!stop) {
            tick += 10;
            tree.write("proc/stat.next", QStringLiteral("cpu0 %1 0 %2 %3 0 0 0 0 0 0\ncpu1 %1 0 0 %3 0 0 0 0 0 0\n")
                                             .arg(tick * 3).arg(tick).arg(tick * 6).toUtf8());
            std::rename(QFile::encodeName(tree.filePath("proc/stat.next")).constData(), QFile::encodeName(stat).constData());
            machineTick = tick;
            ++steps;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });

    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r) {
        readers.emplace_back([&] {
            while (!stop) {
                const auto u = service.getCPUUsageDelta();
                if (u.idle < 0 || u.idle > 100 || u.user < 0 || std::abs(u.total - (100 - u.idle)) > 1e-9)
                    ++failures;
            }
        });
        readers.emplace_back([&, r] {
            while (!stop) {
                const auto c = service.getStorageCategories(10'000 + r);
                // A whole entry: three equal folders and the rest of its own total.
                if (c.apps != 1000 || c.documents != 1000 || c.mail != 1000 || c.systemData < 7000 || c.systemData > 7002)
                    ++failures;
            }
        });
        readers.emplace_back([&] {
            while (!stop) {
                const auto s = service.getNetworkStats();
                // 1000 received bytes per 1 ms tick at most: 1 MB/s, less
                // across the clock's jumps; ten times that is a torn reading.
                if (s.downloadSpeed > 10'000'000 || s.totalDownload < s.totalUpload)
                    ++failures;
                service.getNetworkStatsPerInterface();
                service.getNetworkInterfaces();
            }
        });
    }
    // Run until the machine has moved on 1000 times (ten stale category
    // caches) and the walks have run, however slow the machine running the
    // test; the guard only ends a hang.
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while ((steps.load() < 1000 || walks.load() < 3) && std::chrono::steady_clock::now() < guard)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    stop = true;
    for (auto &t : readers)
        t.join();
    machine.join();

    EXPECT_EQ(failures.load(), 0);
    EXPECT_GE(walks.load(), 3);
}
