#include "Pages/Monitor/MonitorPulseClock.h"

#include <cmath>
#include <vector>

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(MonitorPulseClock, BreathesEasedOverEightHundredMillisecondsEachWay)
{
    const struct
    {
        qint64 ms;
        double phase;
    } cases[] = {{-5, 0}, {0, 0}, {400, 0.5}, {800, 1}, {1200, 0.5}, {1600, 0}, {2400, 1}, {16000, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ms);
        EXPECT_NEAR(MonitorPulseClock::phaseAt(c.ms), c.phase, 1e-6);
    }
    // Eased: slow at the ends, symmetric on the way back.
    EXPECT_LT(MonitorPulseClock::phaseAt(100), 100.0 / 800);
    EXPECT_GT(MonitorPulseClock::phaseAt(700), 700.0 / 800);
    EXPECT_NEAR(MonitorPulseClock::phaseAt(300), MonitorPulseClock::phaseAt(1300), 1e-9);
}

TEST(MonitorPulseClock, StepsAreVisibleAndLandOnTheTurns)
{
    // Follow the steps through two breaths from rest.
    double shown = 0;
    qint64 at = 0;
    std::vector<qint64> turns;
    int steps = 0;
    while (at < 4 * MonitorPulseClock::kHalfPeriodMs) {
        const qint64 next = MonitorPulseClock::nextStepAt(at, shown);
        ASSERT_GT(next, at);
        ASSERT_LE(next, at + MonitorPulseClock::kHalfPeriodMs);
        const double phase = MonitorPulseClock::phaseAt(next);
        const bool turn = next % MonitorPulseClock::kHalfPeriodMs == 0;
        if (turn)
            turns.push_back(next);
        else
            EXPECT_GE(std::abs(phase - shown), MonitorPulseClock::kMinPhaseStep - 1e-9) << next;
        // No visible step is skipped: just before it the dot still looked the same.
        EXPECT_LT(std::abs(MonitorPulseClock::phaseAt(next - 4) - shown), MonitorPulseClock::kMinPhaseStep) << next;
        shown = phase;
        at = next;
        ++steps;
    }
    EXPECT_EQ(turns, (std::vector<qint64>{800, 1600, 2400, 3200}));
    // A handful of frames a breath, not one per display refresh.
    EXPECT_LE(steps, 4 * (int(std::ceil(1 / MonitorPulseClock::kMinPhaseStep)) + 1));
}

TEST(MonitorPulseClock, StepsOnlyWhileRunning)
{
    MonitorPulseClock clock;
    clock.setStepMs(10);
    int steps = 0;
    double last = 0;
    QObject::connect(&clock, &MonitorPulseClock::phaseChanged, [&] {
        ++steps;
        // Every published step is one the eye can see.
        EXPECT_GE(std::abs(clock.phase() - last), MonitorPulseClock::kMinPhaseStep);
        last = clock.phase();
    });
    clock.setRunning(true);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return steps >= 3; }));
    EXPECT_GT(clock.phase(), 0);
    clock.setRunning(false);
    EXPECT_FALSE(clock.running());
    const int stopped = steps;
    // A one-shot QTimer started after stopping fires after any step that was due.
    bool later = false;
    QTimer::singleShot(50, [&] { later = true; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return later; }));
    EXPECT_EQ(steps, stopped);
}

} // namespace
