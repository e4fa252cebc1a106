#pragma once

// The memory service as a RAM view model test wants it, and a harness that
// makes the view model on it and waits out its pool work at the end.

#include "Pages/RamBooster/RamBoosterViewModel.h"

#include "Gate.h"
#include "ManualFlowTimer.h"
#include "Platform/Dispatch.h"
#include "TestSupport.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>

namespace RamFakes {

using TestSupport::waitUntil;

constexpr quint64 GiB = 1ull << 30;

inline MemoryInfo snapshot(quint64 total, quint64 available)
{
    MemoryInfo m;
    m.totalBytes = total;
    m.freeBytes = available;
    return m;
}

inline AppMemoryInfo app(const QString &name, quint64 rss = 100'000'000)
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

} // namespace RamFakes
