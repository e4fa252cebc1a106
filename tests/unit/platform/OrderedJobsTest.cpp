#include "Platform/OrderedJobs.h"

#include <gtest/gtest.h>

#include <QSemaphore>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// A worker's own tools: which thread made them, and the jobs they ran.
struct Tools
{
    std::thread::id madeOn = std::this_thread::get_id();
    int ran = 0;
};

OrderedJobs<Tools>::MakeTools makeTools()
{
    return [] { return std::make_unique<Tools>(); };
}

} // namespace

TEST(OrderedJobs, WithoutHelpersJobsRunOnTheCallerInOrderOnlyWhenWaitedForAndDroppedOnesNever)
{
    std::vector<int> order;
    Tools own;
    {
        OrderedJobs<Tools> jobs(0, Dispatch::QoS::UserInitiated, makeTools());
        for (int i = 0; i < 6; ++i)
            jobs.add([&order, i](Tools &tools) {
                EXPECT_EQ(tools.madeOn, std::this_thread::get_id());
                ++tools.ran;
                order.push_back(i);
            });
        jobs.release();
        EXPECT_TRUE(order.empty());
        EXPECT_TRUE(jobs.wait(1, 0, own));
        EXPECT_EQ(order, (std::vector<int>{0, 1}));
        jobs.settle(3, 5);
        EXPECT_TRUE(jobs.wait(2, 0, own));
        EXPECT_FALSE(jobs.wait(4, 0, own));
        // Job 5 is never waited for: the end drops it.
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(own.ran, 3);
}

TEST(OrderedJobs, HelpersRunJobsSideBySideEachWithToolsOfItsOwn)
{
    QSemaphore firstRunning;
    QSemaphore secondRan;
    std::mutex mutex;
    std::vector<const Tools *> toolsSeen;
    Tools own;
    OrderedJobs<Tools> jobs(2, Dispatch::QoS::UserInitiated, makeTools());
    // The first job holds its worker until the second has run on another one.
    jobs.add([&](Tools &tools) {
        firstRunning.release();
        EXPECT_TRUE(secondRan.tryAcquire(1, 60000));
        std::lock_guard lock(mutex);
        toolsSeen.push_back(&tools);
    });
    jobs.add([&](Tools &tools) {
        EXPECT_TRUE(firstRunning.tryAcquire(1, 60000));
        {
            std::lock_guard lock(mutex);
            toolsSeen.push_back(&tools);
        }
        secondRan.release();
    });
    jobs.release();
    EXPECT_TRUE(jobs.wait(0, 0, own));
    EXPECT_TRUE(jobs.wait(1, 0, own));
    ASSERT_EQ(toolsSeen.size(), 2u);
    EXPECT_NE(toolsSeen[0], toolsSeen[1]);
}

TEST(OrderedJobs, ALookaheadBoundsHowFarHelpersGetAheadOfTheCaller)
{
    std::atomic<int> highest{-1};
    QSemaphore ran;
    QSemaphore hold;
    Tools own;
    {
        OrderedJobs<Tools> jobs(3, Dispatch::QoS::UserInitiated, makeTools(), 3);
        // Job 0 is held until the others have run as far as they may.
        jobs.add([&](Tools &) { EXPECT_TRUE(hold.tryAcquire(1, 60000)); });
        for (int i = 1; i < 40; ++i)
            jobs.add([&highest, &ran, i](Tools &) {
                int seen = highest.load();
                while (seen < i && !highest.compare_exchange_weak(seen, i)) {
                }
                ran.release();
            });
        jobs.release();
        // Only job 0 is waited for: jobs 1 and 2 may run, none after them.
        std::thread releaser([&] {
            EXPECT_TRUE(ran.tryAcquire(2, 60000));
            hold.release();
        });
        EXPECT_TRUE(jobs.wait(0, 0, own));
        releaser.join();
        jobs.settle(3, 40);
    }
    EXPECT_EQ(highest.load(), 2);
    EXPECT_EQ(ran.available(), 0);
}
