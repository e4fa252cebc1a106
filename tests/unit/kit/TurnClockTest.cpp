#include "Utilities/TurnClock.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(TurnClock, AnglesRunLinearlyAndStartOver)
{
    const struct
    {
        double elapsed, period, turn, angle;
    } cases[] = {
        {0, 20000, 360, 0},        {5000, 20000, 360, 90},     {19999, 20000, 360, 359.982},
        {20000, 20000, 360, 0},    {25000, 20000, 360, 90},    {3750, 15000, -360, -90},
        {-10, 20000, 360, 0},      {5000, 0, 360, 0},          {5000, -1, 360, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.elapsed << " of " << c.period << " by " << c.turn);
        EXPECT_NEAR(TurnClock::angle(c.elapsed, c.period, c.turn), c.angle, 1e-3);
    }
}

TEST(TurnClock, ElapsedTimeIsTakenInWholeSteps)
{
    const struct
    {
        double running;
        int step;
        double stepped;
    } cases[] = {{0, 250, 0}, {249.9, 250, 0}, {250, 250, 250}, {1337, 250, 1250}, {-5, 250, 0}, {1337, 0, 1337}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.running << " by " << c.step);
        EXPECT_DOUBLE_EQ(TurnClock::steppedElapsed(c.running, c.step), c.stepped);
    }
}

// A clock on a hand-moved time: what it publishes depends on the time read
// at each tick, never on how many ticks came.
struct ManualTime
{
    qint64 ms = 1000;
};

TEST(TurnClock, PublishesOnlyWholeStepsOfRunningTime)
{
    ManualTime time;
    TurnClock clock;
    clock.setNow([&] { return time.ms; });
    clock.setStepMs(250);
    int published = 0;
    QObject::connect(&clock, &TurnClock::elapsedChanged, [&] { ++published; });

    clock.setRunning(true);
    time.ms += 240;
    clock.tick();
    EXPECT_EQ(published, 0);  // no whole step yet: no frame
    time.ms += 10;
    clock.tick();
    EXPECT_EQ(clock.elapsed(), 250);
    clock.tick();
    EXPECT_EQ(published, 1);  // the same step again is not a change

    // A late tick shows the step that is due, not the one after the last.
    time.ms += 1100;
    clock.tick();
    EXPECT_EQ(clock.elapsed(), 1250);
    EXPECT_EQ(published, 2);

    // Stopped, time passes unseen; started again, the turn goes on from
    // where it was.
    time.ms += 100;  // running time 1450
    clock.setRunning(false);
    time.ms += 60000;
    clock.tick();
    EXPECT_EQ(clock.elapsed(), 1250);
    clock.setRunning(true);
    time.ms += 60;  // running time 1510
    clock.tick();
    EXPECT_EQ(clock.elapsed(), 1500);

    // A finer step shows the finer time at once.
    time.ms += 40;  // running time 1550
    clock.setStepMs(50);
    EXPECT_EQ(clock.elapsed(), 1550);
}

TEST(TurnClock, StepsOnItsOwnWhileRunning)
{
    TurnClock clock;
    clock.setStepMs(5);
    int published = 0;
    QObject::connect(&clock, &TurnClock::elapsedChanged, [&] { ++published; });
    clock.setRunning(true);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return published >= 3; }));
    clock.setRunning(false);
    const int stopped = published;
    bool later = false;
    QTimer::singleShot(30, [&] { later = true; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return later; }));
    EXPECT_EQ(published, stopped);
}

} // namespace
