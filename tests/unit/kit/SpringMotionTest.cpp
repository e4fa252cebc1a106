#include "Utilities/SpringMotion.h"
#include "SteppedAnimationDriver.h"
#include "Utilities/SpringCalculator.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>
#include <vector>

namespace {

struct MotionCase
{
    const char *name;
    double response;
    double dampingFraction;
};
// The springs the kit drives through SpringMotion, and both sides of critical damping.
const MotionCase kMotions[] = {
    {"ring change", 0.8, 0.7},       {"ring appearing", 1.2, 0.7}, {"animationSpring", 0.4, 0.75},
    {"critically damped", 0.5, 1.0}, {"overdamped", 0.5, 1.6},
};

// The farthest from the target the spring gets over the next 20 responses,
// sampled every millisecond.
double farthestAhead(SpringMotion::State s, const MotionCase &c)
{
    double far = 0;
    for (int ms = 0; ms <= int(20000 * c.response); ++ms)
        far = std::max(far, std::abs(SpringMotion::evolve(s, c.response, c.dampingFraction, ms / 1000.0).offset));
    return far;
}

} // namespace

// The motion is the spring SpringCalculator describes (from rest it is the
// unit step), its speed is the slope of its path, it can be cut anywhere and
// continued (a retarget keeps where it is and how fast it goes), and reach()
// is the farthest swing still to come.
TEST(SpringMotion, FollowsTheSpringAndBoundsItsSwings)
{
    for (const MotionCase &c : kMotions) {
        SCOPED_TRACE(c.name);
        const SpringMotion::State rest{-1, 0};
        for (double t : {0.05, 0.2, 0.5, 1.0, 2.0}) {
            const auto s = SpringMotion::evolve(rest, c.response, c.dampingFraction, t);
            EXPECT_NEAR(1 + s.offset, SpringCalculator::unitStep(c.response, c.dampingFraction, t), 1e-9) << t;
            const double h = 1e-6;
            const double slope = (SpringMotion::evolve(rest, c.response, c.dampingFraction, t + h).offset
                                  - SpringMotion::evolve(rest, c.response, c.dampingFraction, t - h).offset)
                                 / (2 * h);
            EXPECT_NEAR(s.velocity, slope, 1e-5) << t;

            const auto cut = SpringMotion::evolve(SpringMotion::evolve(rest, c.response, c.dampingFraction, t / 3),
                                                  c.response, c.dampingFraction, 2 * t / 3);
            EXPECT_NEAR(cut.offset, s.offset, 1e-9) << t;
            EXPECT_NEAR(cut.velocity, s.velocity, 1e-9) << t;
        }
        // States on the way in, thrown away from the target, and at rest.
        for (SpringMotion::State s : {SpringMotion::State{-1, 0}, SpringMotion::State{0.3, 4},
                                      SpringMotion::State{0, -2}, SpringMotion::State{0.01, -0.5}}) {
            const double reach = SpringMotion::reach(s, c.response, c.dampingFraction);
            const double far = farthestAhead(s, c);
            EXPECT_NEAR(reach, far, 1e-4 * (1 + far)) << s.offset << " " << s.velocity;
            EXPECT_GE(reach, std::abs(s.offset));
        }
    }
    // No response: at the target at once.
    const auto none = SpringMotion::evolve({0.5, 3}, 0, 0.7, 0.1);
    EXPECT_EQ(none.offset, 0);
    EXPECT_EQ(none.velocity, 0);
    EXPECT_EQ(SpringMotion::reach({0.5, 3}, 0, 0.7), 0.5);
}

// On Qt's animation clock: a move springs there, overshooting as the spring
// does, and ends exactly on the target once no swing can reach `tolerance`,
// long before SpringAnimation's rule (speed under the tolerance, per second)
// would; a move too small to see is taken at once; a retarget keeps going.
TEST(SpringMotion, RunsOnTheAnimationClockAndEndsWhenNothingMoreShows)
{
    SteppedAnimationDriver driver;
    driver.install();
    SpringMotion motion;
    motion.setResponse(0.8);
    motion.setDampingFraction(0.7);
    motion.setTolerance(0.5 / (std::numbers::pi * 70)); // half a pixel of a 70-point ring's end

    motion.springTo(0.0005);
    EXPECT_FALSE(motion.running()) << "a sub-pixel move costs no frames";
    EXPECT_EQ(motion.value(), 0.0005);

    QSignalSpy ended(&motion, &SpringMotion::runningChanged);
    motion.springTo(0.3);
    EXPECT_TRUE(motion.running());
    double peak = 0;
    int frames = 0;
    while (motion.running() && frames < 1000) {
        driver.step(SteppedAnimationDriver::kFrameMs);
        peak = std::max(peak, motion.value());
        ++frames;
    }
    EXPECT_FALSE(motion.running());
    EXPECT_EQ(motion.value(), 0.3);
    EXPECT_EQ(ended.count(), 2);
    EXPECT_GT(peak, 0.3 + 0.01) << "it overshoots, as the spring does";
    // The envelope of the 0.3 move falls under half a pixel after about
    // 1.0 s; SpringAnimation's speed rule would hold on until about 1.3 s.
    EXPECT_LE(frames * SteppedAnimationDriver::kFrameMs, 1200);

    // Retargeting halfway keeps the motion going from where it stands.
    motion.springTo(0.8);
    driver.step(10 * SteppedAnimationDriver::kFrameMs);
    const double between = motion.value();
    EXPECT_GT(between, 0.3);
    motion.springTo(0.1);
    driver.step(SteppedAnimationDriver::kFrameMs);
    EXPECT_GT(motion.value(), between) << "still carried on by its speed";
    for (int i = 0; i < 1000 && motion.running(); ++i)
        driver.step(SteppedAnimationDriver::kFrameMs);
    EXPECT_EQ(motion.value(), 0.1);

    motion.springTo(0.9);
    driver.step(SteppedAnimationDriver::kFrameMs);
    motion.jumpTo(0.25);
    EXPECT_FALSE(motion.running());
    EXPECT_EQ(motion.value(), 0.25);
    driver.uninstall();
}

// With a step, the spring skips the frames that would show nothing: every
// frame it rests through moves the value by less than the step from the last
// frame it drew, and the frame it wakes for moves it by the step or ends the
// spring. Springs spend much of their time near turns and in their tails.
TEST(SpringMotion, RestsOnlyThroughFramesThatShowNothing)
{
    const double step = 0.5 / (std::numbers::pi * 70); // half a pixel of a 70-point ring's end
    const double tolerance = step;
    const int frameMs = 16;
    for (const MotionCase &c : kMotions) {
        SCOPED_TRACE(c.name);
        const SpringMotion::State from{-0.3, 0};
        int frames = 0;
        int drawn = 0;
        int ms = 0;
        bool ended = false;
        while (!ended && ms < 20000) {
            const SpringMotion::State at = SpringMotion::evolve(from, c.response, c.dampingFraction, ms / 1000.0);
            ++drawn;
            if (SpringMotion::reach(at, c.response, c.dampingFraction) < tolerance) {
                ended = true;
                break;
            }
            const int rest = SpringMotion::restMs(at, c.response, c.dampingFraction, tolerance, step, frameMs, 1000);
            ASSERT_EQ(rest % frameMs, 0);
            for (int skipped = frameMs; skipped <= rest; skipped += frameMs) {
                const SpringMotion::State then =
                    SpringMotion::evolve(from, c.response, c.dampingFraction, (ms + skipped) / 1000.0);
                ASSERT_LT(std::abs(then.offset - at.offset), step) << "a skipped frame would have shown a move";
                ASSERT_GE(SpringMotion::reach(then, c.response, c.dampingFraction), tolerance)
                    << "a skipped frame would have ended the spring";
            }
            const SpringMotion::State woken =
                SpringMotion::evolve(from, c.response, c.dampingFraction, (ms + rest + frameMs) / 1000.0);
            if (rest > 0 && rest < 1000) {
                EXPECT_TRUE(std::abs(woken.offset - at.offset) >= step
                            || SpringMotion::reach(woken, c.response, c.dampingFraction) < tolerance);
            }
            ms += rest + frameMs;
        }
        EXPECT_TRUE(ended);
        // The same spring frame by frame.
        for (int t = 0; t < 20000; t += frameMs, ++frames) {
            const SpringMotion::State at = SpringMotion::evolve(from, c.response, c.dampingFraction, t / 1000.0);
            if (SpringMotion::reach(at, c.response, c.dampingFraction) < tolerance)
                break;
        }
        EXPECT_LT(drawn, frames);
        // The rings' springs (the ones that rest) skip a third of their frames.
        if (std::string_view(c.name).starts_with("ring")) {
            EXPECT_LE(drawn * 3, frames * 2) << drawn << " of " << frames;
        }
    }
    // Without a step every frame is drawn.
    EXPECT_EQ(SpringMotion::restMs({-0.0001, 0}, 0.8, 0.7, 0, 0, 16, 1000), 0);
}

// On a stepped clock the rests are stepped too: the spring stays on its
// path (each value it shows is the spring's at that moment), shows a value
// on fewer frames than it runs, and ends on its target.
TEST(SpringMotion, RestsAreStepsOfTheAnimationClock)
{
    SteppedAnimationDriver driver;
    driver.install();
    SpringMotion motion;
    motion.setResponse(0.8);
    motion.setDampingFraction(0.7);
    const double pixel = 1 / (std::numbers::pi * 70);
    motion.setTolerance(0.5 * pixel);
    motion.setStep(0.5 * pixel);
    std::vector<std::pair<int, double>> shown;
    int stepped = 0;
    // A value shown during a step is the value at the step's end.
    QObject::connect(&motion, &SpringMotion::valueChanged,
                     [&] { shown.emplace_back(stepped + SteppedAnimationDriver::kFrameMs, motion.value()); });
    QSignalSpy runningChanged(&motion, &SpringMotion::runningChanged);
    motion.springTo(0.3);
    int frames = 0;
    while (motion.running() && frames < 1000) {
        stepped += driver.step(SteppedAnimationDriver::kFrameMs);
        ++frames;
    }
    driver.uninstall();
    ASSERT_FALSE(motion.running());
    EXPECT_EQ(motion.value(), 0.3);
    EXPECT_EQ(runningChanged.count(), 2) << "a rest is no stop";
    ASSERT_GT(shown.size(), 2u);
    const auto pathAt = [](int ms) { return 0.3 + SpringMotion::evolve({-0.3, 0}, 0.8, 0.7, ms / 1000.0).offset; };
    // Where on its path the first value lies fixes when the spring's clock
    // started (the path rises until its first turn).
    double low = 0, high = 0.45;
    for (int i = 0; i < 60; ++i)
        (pathAt(int(std::lround((low + high) / 2 * 1000))) < shown[0].second ? low : high) = (low + high) / 2;
    const int lag = shown[0].first - int(std::lround(high * 1000));
    ASSERT_NEAR(pathAt(shown[0].first - lag), shown[0].second, 1e-9) << "the first value lies off the path";
    for (size_t i = 0; i + 1 < shown.size(); ++i) // the last one lands on the target
        EXPECT_NEAR(shown[i].second, pathAt(shown[i].first - lag), 1e-9) << "at " << shown[i].first << " ms";
    // About a third of the frames are rested through (exactly so in the pure
    // count above); where the clock starts within a frame moves it a little.
    EXPECT_LE(shown.size() * 4, size_t(frames) * 3) << shown.size() << " values in " << frames << " frames";
}

// On the real clock a resting spring still counts as running, lands on its
// target, and can be sent elsewhere or stopped while it rests.
TEST(SpringMotion, RestingIsStillRunning)
{
    SpringMotion motion;
    motion.setResponse(0.4);
    motion.setDampingFraction(0.7);
    motion.setTolerance(0.0005);
    motion.setStep(0.02);
    QSignalSpy running(&motion, &SpringMotion::runningChanged);
    motion.springTo(1);
    EXPECT_TRUE(running.wait(3000)); // it ends
    EXPECT_EQ(running.count(), 2) << "no rest shows as a stop";
    EXPECT_EQ(motion.value(), 1);

    motion.springTo(0);
    QTRY_VERIFY_WITH_TIMEOUT(motion.running() && motion.value() < 0.1, 3000);
    motion.springTo(0.5); // perhaps while it rests: it wakes and turns
    EXPECT_TRUE(motion.running());
    QTRY_VERIFY_WITH_TIMEOUT(!motion.running(), 3000);
    EXPECT_EQ(motion.value(), 0.5);

    motion.springTo(2);
    QTRY_VERIFY_WITH_TIMEOUT(motion.value() > 1, 3000);
    motion.jumpTo(0.25);
    EXPECT_FALSE(motion.running());
    QTest::qWait(100);
    EXPECT_EQ(motion.value(), 0.25) << "a stopped spring stays where it was put";
}
