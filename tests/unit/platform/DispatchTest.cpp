/*
 * Tests the dispatch layer: posts to the main thread, delayed main posts, the global pools under
 * load, and serial queues. Each test runs on the main thread and waits with waitUntil, so
 * main-thread posts are delivered while it polls. Several blocks capture locals by reference, so a
 * test must not return while its jobs can still run; the saturation test drains the global queues
 * before returning for that reason.
 */
#include "Platform/Dispatch.h"

#include "TestSupport.h"
#include "Gate.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

using TestSupport::waitUntil;

TEST(Dispatch, MainPostsArriveOnTheMainThreadInPostingOrder)
{
    QThread *mainThread = QCoreApplication::instance()->thread();
    std::vector<int> seen;
    std::atomic<bool> offMain{false};
    constexpr int kPosts = 2000;
    // Posting from a utility-pool thread makes every main post cross threads, so this checks order
    // across that hand-off, not just order within one thread.
    Dispatch::async(Dispatch::QoS::Utility, [&] {
        for (int i = 0; i < kPosts; ++i) {
            Dispatch::main([&, i] {
                if (QThread::currentThread() != mainThread)
                    offMain = true;
                seen.push_back(i);
            });
        }
    });
    // seen is written only by main-thread blocks and read here on the main thread, so it needs no
    // lock.
    ASSERT_TRUE(waitUntil([&] { return int(seen.size()) == kPosts; }));
    EXPECT_FALSE(offMain.load());
    for (int i = 0; i < kPosts; ++i)
        ASSERT_EQ(seen[i], i);

    // Posts made on the main thread itself run later, also in order.
    seen.clear();
    Dispatch::main([&] { seen.push_back(1); });
    Dispatch::main([&] { seen.push_back(2); });
    // Neither block runs inside Dispatch::main, so right after both posts nothing has been
    // appended.
    EXPECT_TRUE(seen.empty());
    ASSERT_TRUE(waitUntil([&] { return seen.size() == 2; }));
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

TEST(Dispatch, MainAfterWaitsAtLeastTheDelay)
{
    QElapsedTimer clock;
    clock.start();
    std::atomic<qint64> ranAfter{-1};
    QThread *mainThread = QCoreApplication::instance()->thread();
    std::atomic<bool> onMain{false};
    Dispatch::async(Dispatch::QoS::UserInitiated, [&] {
        Dispatch::mainAfter(0.2, [&] {
            onMain = QThread::currentThread() == mainThread;
            ranAfter = clock.elapsed();
        });
    });
    ASSERT_TRUE(waitUntil([&] { return ranAfter.load() >= 0; }));
    // The delay of 0.2 is in seconds; the clock starts before the post, so 195 ms leaves 5 ms of
    // slack for timer granularity.
    EXPECT_GE(ranAfter.load(), 195);
    EXPECT_TRUE(onMain.load());
}

TEST(Dispatch, ASaturatedPoolStillRunsShortJobs)
{
    Gate gate;
    std::atomic<int> started{0};
    // Twice the cores of long jobs on the utility pool (a full walk per core),
    // and more than any pool on the user-initiated one.
    const int longJobs = std::max(2, 2 * int(std::thread::hardware_concurrency()));
    for (int i = 0; i < longJobs; ++i) {
        Dispatch::async(Dispatch::QoS::Utility, [&] {
            ++started;
            // Each long job stays blocked here until gate.open below, so it holds its worker for
            // the rest of the test.
            gate.pass();
        });
    }
    std::atomic<bool> shortUtility{false};
    // Passes only if the utility pool still takes a new job while every long job is parked.
    Dispatch::async(Dispatch::QoS::Utility, [&] { shortUtility = true; });
    EXPECT_TRUE(waitUntil([&] { return shortUtility.load(); }, std::chrono::seconds(5)));

    // 300 parked user-initiated jobs, then a utility job that must still run: filling one quality
    // must not starve another.
    for (int i = 0; i < 300; ++i)
        Dispatch::async(Dispatch::QoS::UserInitiated, [&] { gate.pass(); });
    std::atomic<bool> otherQuality{false};
    Dispatch::async(Dispatch::QoS::Utility, [&] { otherQuality = true; });
    EXPECT_TRUE(waitUntil([&] { return otherQuality.load(); }, std::chrono::seconds(5)));

    gate.open();
    // Opening the gate lets every parked job return; waiting for the global queues keeps any job
    // from touching this test's locals after it ends.
    EXPECT_TRUE(Dispatch::waitForGlobalQueues(10000));
}

TEST(Dispatch, SerialQueueRunsOneAtATimeInOrder)
{
    Dispatch::SerialQueue queue(QStringLiteral("com.quenthalory.tidewisp.test"));
    EXPECT_EQ(queue.label(), QStringLiteral("com.quenthalory.tidewisp.test"));
    std::vector<int> order;
    std::atomic<int> running{0};
    std::atomic<bool> overlapped{false};
    // Submitted from several threads: each thread's blocks keep their order.
    std::vector<std::thread> producers;
    std::mutex perThreadMutex;
    std::vector<std::vector<int>> perThread(4);
    for (int t = 0; t < 4; ++t) {
        producers.emplace_back([&, t] {
            for (int i = 0; i < 250; ++i) {
                // order is appended without a lock; that holds only because the queue runs one
                // block at a time, which the running counter checks.
                queue.async([&, t, i] {
                    // A non-zero previous count means another block was still inside when this one
                    // started.
                    if (running.fetch_add(1) != 0)
                        overlapped = true;
                    order.push_back(t * 1000 + i);
                    {
                        std::lock_guard lock(perThreadMutex);
                        perThread[t].push_back(i);
                    }
                    running.fetch_sub(1);
                });
            }
        });
    }
    for (std::thread &p : producers)
        p.join();
    // An empty sync returns only after every earlier block has run, so the checks below see
    // complete results.
    queue.sync([] {});
    EXPECT_FALSE(overlapped.load());
    EXPECT_EQ(order.size(), 1000u);
    for (const std::vector<int> &seq : perThread) {
        ASSERT_EQ(seq.size(), 250u);
        for (int i = 0; i < 250; ++i)
            ASSERT_EQ(seq[i], i);
    }
}

TEST(Dispatch, SyncFromTheMainThreadWithAMainPostPendingDoesNotDeadlock)
{
    Dispatch::SerialQueue queue(QStringLiteral("com.quenthalory.tidewisp.sync-test"));
    bool posted = false;
    // posted stays false until the main thread gets back to its event loop, which it cannot do
    // before sync returns.
    Dispatch::main([&] { posted = true; }); // pending: the main thread is busy below

    int value = 0;
    QThread *ranOn = nullptr;
    std::atomic<bool> returned{false};
    // A watchdog turns a deadlock into a failure instead of a hung suite.
    std::thread watchdog([&] {
        // 500 rounds of 10 ms give sync about 5 seconds.
        for (int i = 0; i < 500 && !returned; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!returned) {
            std::fprintf(stderr, "SerialQueue::sync deadlocked\n");
            std::abort();
        }
    });
    // The main thread blocks here while the block runs on a queue thread (ranOn is checked below);
    // needing the main loop to run it would deadlock.
    queue.sync([&] {
        // The block itself posts to the main queue; sync does not wait for that.
        Dispatch::main([] {});
        ranOn = QThread::currentThread();
        value = 42;
        // A nested sync on the same queue runs inline.
        queue.sync([&] { value += 1; });
    });
    returned = true;
    watchdog.join();

    EXPECT_EQ(value, 43);
    EXPECT_NE(ranOn, QCoreApplication::instance()->thread());
    // Still false: sync never ran the main event loop to get its result.
    EXPECT_FALSE(posted);
    EXPECT_TRUE(waitUntil([&] { return posted; }));
}

TEST(Dispatch, DestroyingASerialQueueDrainsIt)
{
    std::atomic<int> done{0};
    {
        Dispatch::SerialQueue queue(QStringLiteral("drain"));
        for (int i = 0; i < 50; ++i) {
            queue.async([&] {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                ++done;
            });
        }
    }
    // 50 only if the queue's destruction ran every queued block before returning, dropping none.
    EXPECT_EQ(done.load(), 50);
}
