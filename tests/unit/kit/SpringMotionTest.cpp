#include "SteppedAnimationDriver.h"
#include "Utilities/SpringCalculator.h"
#include "Utilities/SpringMotion.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

struct MotionCase
{
    const char *name;
    double response;
    double dampingFraction;
};
// The springs the kit drives through SpringMotion, and both sides of critical damping.
const MotionCase kMotions[] = {
    {"ring change", 0.8, 0.7},
    {"ring appearing", 1.2, 0.7},
    {"animationSpring", 0.4, 0.75},
    {"critically damped", 0.5, 1.0},
    {"overdamped", 0.5, 1.6},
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
                                  - SpringMotion::evolve(rest, c.response, c.dampingFraction, t - h).offset) / (2 * h);
            EXPECT_NEAR(s.velocity, slope, 1e-5) << t;

            const auto cut = SpringMotion::evolve(SpringMotion::evolve(rest, c.response, c.dampingFraction, t / 3),
                                                  c.response, c.dampingFraction, 2 * t / 3);
            EXPECT_NEAR(cut.offset, s.offset, 1e-9) << t;
            EXPECT_NEAR(cut.velocity, s.velocity, 1e-9) << t;
        }
        // States on the way in, thrown away from the target, and at rest.
        for (SpringMotion::State s : {SpringMotion::State{-1, 0}, SpringMotion::State{0.3, 4}, SpringMotion::State{0, -2},
                                      SpringMotion::State{0.01, -0.5}}) {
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
