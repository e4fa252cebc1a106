/*
 * Exercises two main-thread hand-off mechanisms and a run guard. Dispatch::run does work on a pool
 * thread and hands the result to a main-thread callback, dropping it if the owner QObject has
 * died. Dispatch::Handoff posts closures to the main thread in posting order, never inline, and
 * only while its owner lives. RunGuard hands out tickets: each start() cancels the previous run,
 * only the latest ticket is current, and view models check isCurrent before showing a result. The
 * tests poll with waitUntil and use Dispatch::main as a marker to tell when earlier main-thread
 * posts have run.
 */
#include "Platform/Dispatch.h"
#include "Platform/RunGuard.h"

#include "TestSupport.h"
#include "Gate.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

using TestSupport::waitUntil;

namespace {

bool onMainThread()
{
    // Compares against the application object's thread, so a QCoreApplication must exist before
    // any test calls this.
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

} // namespace

TEST(DispatchRun, WorkRunsOnThePoolAndItsResultIsDeliveredOnTheMainThread)
{
    QObject owner;
    // Starts true so that the later EXPECT_FALSE passes only if the work really ran and wrote
    // false. It is atomic because a pool thread writes it, while deliverOnMain is written only on
    // the main thread.
    std::atomic<bool> workOnMain{true};
    bool deliverOnMain = false;
    std::string got;
    Dispatch::run(Dispatch::QoS::Utility, &owner,
                  [&] {
                      workOnMain = onMainThread();
                      return std::string("measured");
                  },
                  [&](std::string result) {
                      deliverOnMain = onMainThread();
                      got = std::move(result);
                  });
    // got is written only by the main-thread delivery, so waiting for it to be non-empty also
    // waits for deliverOnMain to be set.
    ASSERT_TRUE(waitUntil([&] { return !got.empty(); }));
    EXPECT_FALSE(workOnMain.load());
    EXPECT_TRUE(deliverOnMain);
    EXPECT_EQ(got, "measured");

    // Void work pairs with a deliver that takes nothing.
    bool delivered = false;
    // The void overload: the work returns nothing, and the deliver callback takes no argument.
    Dispatch::run(Dispatch::QoS::UserInitiated, &owner, [] {}, [&] { delivered = true; });
    EXPECT_TRUE(waitUntil([&] { return delivered; }));
}

TEST(DispatchRun, AnOwnerThatDiesMidRunGetsNothing)
{
    Gate gate;
    std::atomic<bool> workDone{false};
    bool delivered = false;
    auto owner = std::make_unique<QObject>();
    Dispatch::run(Dispatch::QoS::Utility, owner.get(),
                  [&] {
                      gate.pass();
                      workDone = true;
                      return 7;
                  },
                  [&](int) { delivered = true; });
    // The gate keeps the work from finishing, so the owner is destroyed before a result exists and
    // the delivery finds no owner.
    owner.reset(); // dies while the work runs
    gate.open();
    ASSERT_TRUE(Dispatch::waitForGlobalQueues(-1));
    EXPECT_TRUE(workDone.load());
    // Everything posted by now has run.
    bool after = false;
    // Main-thread posts run in order, so once this marker has run, a delivery queued before it
    // would already have set delivered.
    Dispatch::main([&] { after = true; });
    ASSERT_TRUE(waitUntil([&] { return after; }));
    EXPECT_FALSE(delivered);
}

TEST(DispatchRun, AHandoffDeliversInPostingOrderOnlyWhileItsOwnerLives)
{
    auto owner = std::make_unique<QObject>();
    // Copied by value into the pool lambda, so the pool thread posts through its own copy of the
    // hand-off.
    const Dispatch::Handoff back(owner.get());
    std::vector<int> seen;
    std::atomic<bool> allOnMain{true};
    // All 100 posts come from one pool thread in increasing i. A sorted seen therefore shows that
    // posting order was kept.
    Dispatch::async(Dispatch::QoS::Utility, [&, back] {
        for (int i = 0; i < 100; ++i)
            back.post([&, i] {
                if (!onMainThread())
                    allOnMain = false;
                seen.push_back(i);
            });
    });
    ASSERT_TRUE(waitUntil([&] { return seen.size() == 100; }));
    EXPECT_TRUE(allOnMain.load());
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));

    // Posted while the owner lived, run after it died: dropped.
    bool late = false;
    back.post([&] { late = true; });
    // Because post never runs inline, the closure is still queued when the owner dies. The owner
    // check happens when the closure is run, not when it is posted.
    owner.reset();
    bool after = false;
    Dispatch::main([&] { after = true; });
    ASSERT_TRUE(waitUntil([&] { return after; }));
    EXPECT_FALSE(late);

    // Never inline, and a hand-off without an owner delivers nothing.
    QObject alive;
    bool ran = false;
    Dispatch::Handoff(&alive).post([&] { ran = true; });
    // Checked straight after post: if the closure had run inline, ran would already be true.
    EXPECT_FALSE(ran);
    EXPECT_TRUE(waitUntil([&] { return ran; }));
    bool orphan = false;
    // A default-constructed hand-off has no owner, so its closure is dropped just like one whose
    // owner has died.
    Dispatch::Handoff().post([&] { orphan = true; });
    after = false;
    Dispatch::main([&] { after = true; });
    ASSERT_TRUE(waitUntil([&] { return after; }));
    EXPECT_FALSE(orphan);
}

TEST(RunGuard, StartingARunCancelsThePreviousAndOnlyTheLatestIsCurrent)
{
    RunGuard guard;
    // A default ticket is never current, even for a fresh guard.
    EXPECT_FALSE(guard.isCurrent(RunGuard::Ticket()));
    const RunGuard::Ticket first = guard.start();
    // Ticket numbers start at 1, so the default ticket cannot match a started run.
    EXPECT_EQ(first.number(), 1u);
    EXPECT_TRUE(guard.isCurrent(first));
    EXPECT_FALSE(first.isCancelled());

    const RunGuard::Ticket second = guard.start();
    EXPECT_TRUE(first.isCancelled());
    EXPECT_FALSE(guard.isCurrent(first));
    EXPECT_TRUE(guard.isCurrent(second));
    EXPECT_FALSE(second.isCancelled());

    // cancel() asks the run to stop; it stays current so its end is delivered.
    guard.cancel();
    EXPECT_TRUE(second.isCancelled());
    EXPECT_TRUE(guard.isCurrent(second));
    // The token exposes the shared cancel flag that workers poll. A default Token has no flag and
    // reports not cancelled.
    ASSERT_NE(second.token().flag(), nullptr);
    EXPECT_TRUE(second.token().flag()->load());
    EXPECT_EQ(RunGuard::Token().flag(), nullptr);
    EXPECT_FALSE(RunGuard::Token().isCancelled());

    // The guard's death cancels its current run; tickets outlive it.
    RunGuard::Ticket orphan;
    {
        RunGuard shortLived;
        orphan = shortLived.start();
    }
    EXPECT_TRUE(orphan.isCancelled());
}

TEST(RunGuard, AStaleRunsResultNeverReachesTheOwner)
{
    // The pattern every view model follows: a second run started before the
    // first one's result came back; the first one's arrives last.
    QObject owner;
    RunGuard runs;
    std::vector<int> shown;
    Gate firstGate;
    std::atomic<bool> firstSawCancel{false};
    // The first run's ticket is copied into both lambdas. The worker sees cancellation through it,
    // and the delivery compares it with the guard.
    const RunGuard::Ticket first = runs.start();
    Dispatch::run(Dispatch::QoS::Utility, &owner,
                  [&, first] {
                      firstGate.pass();
                      firstSawCancel = first.isCancelled();
                      return 1;
                  },
                  [&, first](int v) {
                      // Dispatch only checks that the owner is alive, and here it stays alive.
                      // Only this isCurrent check keeps the stale value 1 out of shown.
                      if (runs.isCurrent(first))
                          shown.push_back(v);
                  });
    // Starting the second run cancels the first while the first's worker is still held at its
    // gate.
    const RunGuard::Ticket second = runs.start();
    bool secondDone = false;
    Dispatch::run(Dispatch::QoS::Utility, &owner, [] { return 2; }, [&, second](int v) {
        if (runs.isCurrent(second))
            shown.push_back(v);
        secondDone = true;
    });
    ASSERT_TRUE(waitUntil([&] { return secondDone; }));
    firstGate.open();
    // Draining the pool and then processing events lets the first run's delivery reach the main
    // thread before the assertions.
    Dispatch::waitForGlobalQueues(-1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(firstSawCancel.load());
    EXPECT_EQ(shown, (std::vector<int>{2}));
}
