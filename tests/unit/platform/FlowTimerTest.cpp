/*
 * Tests two FlowTimer implementations: ManualFlowTimer, whose clock moves only through advance,
 * and QtFlowTimer, driven by Qt timers with an injectable clock. Both must run steps by due time,
 * then by scheduling order, and drop steps that were cancelled by id or by owner, or whose owner
 * was destroyed. QtFlowTimer must also never run a step early by its own clock, and its pending
 * steps must go with it when it is destroyed.
 */
#include "Platform/QtFlowTimer.h"

#include "ManualFlowTimer.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using TestSupport::waitUntil;

TEST(ManualFlowTimer, AdvanceRunsDueStepsInTimeOrderEachAtItsOwnMoment)
{
    ManualFlowTimer timer;
    QObject owner;
    std::vector<std::string> log;
    // Each entry is stamped with now() at the moment the step runs, so a step sees its own due
    // time, not the end of the advance.
    auto note = [&](std::string what) { log.push_back(what + "@" + std::to_string(timer.now())); };
    timer.after(300, &owner, [&] { note("c"); });
    timer.after(100, &owner, [&] {
        note("a");
        // Scheduled from a step: runs within the same advance when due in it.
        timer.after(50, &owner, [&] { note("a+50"); });
    });
    timer.after(100, &owner, [&] { note("b"); }); // same moment: scheduling order
    // A negative delay is due at once, so it runs at time 0.
    timer.after(-5, &owner, [&] { note("now"); });
    EXPECT_TRUE(log.empty()); // never inside after()
    // 4 pending: the a+50 step is not scheduled until a runs.
    EXPECT_EQ(timer.pending(), 4);

    timer.advance(0);
    EXPECT_EQ(log, (std::vector<std::string>{"now@0"}));
    // At 149, a and b (both due at 100) have run; a+50, due at 150, has not.
    timer.advance(149);
    EXPECT_EQ(log, (std::vector<std::string>{"now@0", "a@100", "b@100"}));
    timer.advance(1);
    EXPECT_EQ(log.back(), "a+50@150");
    // The clock ends at 1150, yet c is stamped 300, so the clock stepped to each due time on the
    // way.
    timer.advance(1000);
    EXPECT_EQ(log.back(), "c@300");
    EXPECT_EQ(timer.now(), 1150);
    EXPECT_EQ(timer.pending(), 0);
}

TEST(ManualFlowTimer, CancelledStepsAndStepsOfADeadOwnerNeverRun)
{
    ManualFlowTimer timer;
    auto owner = std::make_unique<QObject>();
    QObject other;
    int ran = 0;
    const auto id = timer.after(10, &other, [&] { ran += 1; });
    timer.after(10, &other, [&] { ran += 10; });
    timer.after(10, owner.get(), [&] { ran += 100; });
    timer.after(20, owner.get(), [&] { ran += 1000; });
    timer.after(30, nullptr, [&] { ran += 10000; }); // no owner: runs unless cancelled
    timer.cancel(id);
    timer.cancel(id); // twice: no effect
    EXPECT_EQ(timer.nextDue(), 10);
    // Destroying the owner drops both of its steps, including the one due at 20.
    owner.reset();
    timer.advance(30);
    // 10010 = 10 from the second step of other plus 10000 from the ownerless step; the cancelled
    // +1 and the dead owner's +100 and +1000 never ran.
    EXPECT_EQ(ran, 10010);

    timer.after(5, &other, [&] { ran = -1; });
    timer.after(6, &other, [&] { ran = -2; });
    // cancelAll drops every pending step of other.
    timer.cancelAll(&other);
    EXPECT_EQ(timer.pending(), 0);
    timer.advance(10);
    EXPECT_EQ(ran, 10010);
}

TEST(QtFlowTimer, RunsAStepNeverBeforeItsTimeEvenWhenQtFiresEarly)
{
    // The timer's clock stands still for the first 40 ms, so Qt's timer
    // fires before the step's time by that clock: the step must wait out the
    // remainder, however often that takes.
    QElapsedTimer real;
    real.start();
    // This clock reads 0 for the first 40 ms of real time and real time minus 40 after that, so a
    // step due at 10 may run only at 50 ms real or later.
    QtFlowTimer timer([&] { return std::max<qint64>(0, real.elapsed() - 40); });
    QObject owner;
    qint64 ranAt = -1;
    timer.after(10, &owner, [&] { ranAt = real.elapsed(); });
    EXPECT_EQ(timer.pending(), 1);
    ASSERT_TRUE(waitUntil([&] { return ranAt >= 0; }));
    EXPECT_GE(ranAt, 50);
    EXPECT_EQ(timer.pending(), 0);
}

TEST(QtFlowTimer, CancelledStepsAndADeadOwnersStepsAreDropped)
{
    auto timer = FlowTimer::makeReal();
    auto owner = std::make_unique<QObject>();
    QObject other;
    std::vector<int> ran;
    const auto id = timer->after(0, &other, [&] { ran.push_back(1); });
    timer->after(0, owner.get(), [&] { ran.push_back(2); });
    timer->after(1, &other, [&] { ran.push_back(3); });
    timer->after(2, &other, [&] { ran.push_back(4); });
    timer->cancel(id);
    owner.reset();
    ASSERT_TRUE(waitUntil([&] { return timer->pending() == 0; }));
    // Only 3 and 4 ran: 1 was cancelled and 2's owner was gone.
    EXPECT_EQ(ran, (std::vector<int>{3, 4}));

    timer->after(0, &other, [&] { ran.push_back(5); });
    timer->cancelAll(&other);
    EXPECT_EQ(timer->pending(), 0);
    bool destroyedTimerRan = false;
    timer->after(0, &other, [&] { destroyedTimerRan = true; });
    // Destroying the timer must drop its pending step, so it never runs later.
    timer.reset(); // its pending steps go with it
    bool later = false;
    // A 5 ms single shot gives the event loop time to fire anything still scheduled before the
    // check.
    QTimer::singleShot(5, [&] { later = true; });
    ASSERT_TRUE(waitUntil([&] { return later; }));
    EXPECT_FALSE(destroyedTimerRan);
    EXPECT_EQ(ran, (std::vector<int>{3, 4}));
}
