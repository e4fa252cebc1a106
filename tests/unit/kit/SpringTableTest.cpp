#include "SteppedAnimationDriver.h"
#include "Utilities/EngineSetup.h"
#include "Utilities/SpringCalculator.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QScopedPointer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Every spring the kit's pieces use, by response and damping fraction.
struct SpringCase
{
    const char *name;
    double response;
    double dampingFraction;
};
const SpringCase kSprings[] = {
    {"animationSpring", 0.4, 0.75},
    {"glass spring", 0.42, 0.75},
    {"glass springSnappy", 0.28, 0.78},
    {"staggered entrance", 0.5, 0.7},
    {"ring appearing", 1.2, 0.7},
    {"ring change", 0.8, 0.7},
    {"scanning dots", 0.25, 0.6},
    {"critically damped", 0.5, 1.0},
    {"overdamped", 0.5, 1.3},
};

constexpr double kStep = SpringCalculator::stepSeconds;

// Qt's SpringAnimation step, written out: velocity first, then position,
// a fixed 16 ms at a time. Returns the position after each step, from 0 to 1.
std::vector<double> replay(SpringCalculator::Parameters p, int steps)
{
    std::vector<double> xs{0.0};
    double x = 0, v = 0;
    for (int i = 0; i < steps; ++i) {
        v = v + p.spring * (1 - x) - p.damping * v;
        x += v * kStep;
        xs.push_back(x);
    }
    return xs;
}

class SpringTable : public ::testing::TestWithParam<SpringCase>
{
};

} // namespace

// The replayed 16 ms steps follow the analytic spring. The discrete system
// runs half a step ahead of the continuous one (its first step already moves
// by spring x 16 ms), so it is compared with the curve 8 ms later; besides
// that the two agree closely over the whole motion, overshoot and settling
// included.
TEST_P(SpringTable, ReplayedStepsFollowTheAnalyticCurve)
{
    const SpringCase c = GetParam();
    const auto params = SpringCalculator::parameters(c.response, c.dampingFraction);
    ASSERT_GT(params.spring, 0);
    ASSERT_GT(params.damping, 0);
    ASSERT_LT(params.damping, 1);

    const int steps = int(std::ceil(4 * c.response / kStep));
    const std::vector<double> xs = replay(params, steps);
    for (double fraction : {0.1, 0.25, 0.5, 0.75, 1.0, 1.5, 2.0, 3.0}) {
        const int n = int(std::lround(fraction * c.response / kStep));
        const double expected = SpringCalculator::unitStep(c.response, c.dampingFraction, n * kStep + kStep / 2);
        EXPECT_NEAR(xs[n], expected, 0.02) << c.name << " at " << fraction << " x response";
    }

    // Overshoot: the same peak as the continuous spring.
    double analyticPeak = 0;
    for (int i = 0; i <= 40000; ++i)
        analyticPeak = std::max(analyticPeak, SpringCalculator::unitStep(c.response, c.dampingFraction, i * c.response * 1e-4));
    const double replayPeak = *std::max_element(xs.begin(), xs.end());
    EXPECT_NEAR(replayPeak, analyticPeak, 0.002) << c.name;

    // Settled after four responses, as the continuous spring is.
    EXPECT_NEAR(xs.back(), 1.0, 0.01) << c.name;
}

INSTANTIATE_TEST_SUITE_P(KitSprings, SpringTable, ::testing::ValuesIn(kSprings),
                         [](const ::testing::TestParamInfo<SpringCase> &info) {
                             std::string n = info.param.name;
                             std::replace_if(n.begin(), n.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
                             return n;
                         });

TEST(SpringCalculator, KnownValuesAndDegenerateInputs)
{
    // The staggered entrance's spring, worked by hand from the formula.
    const auto p = SpringCalculator::parameters(0.5, 0.7);
    EXPECT_NEAR(p.damping, 0.24530, 1e-4);
    EXPECT_NEAR(p.spring, 2.1948, 1e-3);

    // No response: SpringAnimation jumps to the target.
    const auto none = SpringCalculator::parameters(0, 0.7);
    EXPECT_EQ(none.spring, 0);
    EXPECT_EQ(none.damping, 0);
    EXPECT_EQ(SpringCalculator::unitStep(0, 0.7, 0.1), 1);

    // A negative damping fraction counts as undamped: it never settles.
    const auto undamped = SpringCalculator::parameters(0.5, -1);
    EXPECT_NEAR(undamped.damping, 0, 1e-12);
    EXPECT_NEAR(SpringCalculator::unitStep(0.5, 0, 0.25), 2.0, 1e-9); // half a period: the far side

    // Long times do not overflow in the overdamped branch.
    EXPECT_NEAR(SpringCalculator::unitStep(0.5, 3.0, 1000), 1.0, 1e-9);
    EXPECT_EQ(SpringCalculator::unitStep(0.5, 0.7, -1), 0);
}

// The kit's Spring (a SpringAnimation given response and damping fraction)
// moves exactly as the replay above says Qt steps: the replay is Qt's own
// arithmetic, not an approximation of it.
TEST(SpringCalculator, QtSpringAnimationStepsLikeTheReplay)
{
    QQmlEngine engine;
    Tidewisp::prepareEngine(engine);
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        import Tidewisp.Kit
        Item {
            id: host
            property real v: 0
            property Spring spring: Spring { target: host; property: "v"; response: 0.5; dampingFraction: 0.7; to: 1 }
        }
    )", QUrl());
    QScopedPointer<QObject> host(component.create());
    ASSERT_TRUE(host) << qPrintable(component.errorString());
    auto *spring = host->property("spring").value<QObject *>();
    ASSERT_NE(spring, nullptr);
    const auto params = SpringCalculator::parameters(0.5, 0.7);
    EXPECT_DOUBLE_EQ(spring->property("spring").toDouble(), params.spring);
    EXPECT_DOUBLE_EQ(spring->property("damping").toDouble(), params.damping);

    SteppedAnimationDriver driver;
    driver.install();
    QMetaObject::invokeMethod(spring, "start");
    const std::vector<double> xs = replay(params, 40);
    std::vector<double> seen;
    for (int i = 0; i < 40; ++i) {
        driver.step(SteppedAnimationDriver::kFrameMs);
        seen.push_back(host->property("v").toDouble());
    }
    driver.uninstall();

    // Where the animation's clock starts relative to the first tick is Qt's
    // business (the first tick may cover one step or two): line the two up on
    // the first value that moved, then they must agree step for step.
    const auto first = std::find_if(seen.begin(), seen.end(), [](double v) { return v > 0; });
    ASSERT_NE(first, seen.end());
    const auto match = std::find_if(xs.begin(), xs.end(), [&](double x) { return std::abs(x - *first) < 1e-9; });
    ASSERT_NE(match, xs.end()) << "first value " << *first << " is no step of the replay";
    size_t k = size_t(match - xs.begin());
    int compared = 0;
    for (auto it = first; it != seen.end() && k < xs.size(); ++it, ++k, ++compared)
        EXPECT_NEAR(*it, xs[k], 1e-9) << "step " << k;
    EXPECT_GE(compared, 30);
}

// How long a spring takes to settle: past that moment it never leaves the
// tolerance again, just before it it is still outside.
TEST_P(SpringTable, SettleTimeIsTheLastMomentOutsideTheTolerance)
{
    const SpringCase c = GetParam();
    const double settle = SpringCalculator::settleSeconds(c.response, c.dampingFraction);
    ASSERT_GT(settle, 0);
    const double tolerance = SpringCalculator::settleTolerance;
    for (double t = settle; t < settle + 4 * c.response; t += c.response / 5000)
        ASSERT_LT(std::abs(1 - SpringCalculator::unitStep(c.response, c.dampingFraction, t)), tolerance)
            << c.name << " at " << t;
    EXPECT_GE(std::abs(1 - SpringCalculator::unitStep(c.response, c.dampingFraction, settle - c.response / 1000)),
              tolerance * 0.99)
        << c.name;
    EXPECT_EQ(SpringCalculator::easingPoints(c.response, c.dampingFraction).size(), 60) << "ten segments, Qt's most";
}

// The kit's TimedSpring (a NumberAnimation on the spring's curve, for a
// view's transitions) moves as the continuous spring does, step by step, and
// ends on its target when the spring has settled.
TEST_P(SpringTable, TimedSpringMovesLikeTheSpring)
{
    const SpringCase c = GetParam();
    QQmlEngine engine;
    Tidewisp::prepareEngine(engine);
    QQmlComponent component(&engine);
    component.setData(QStringLiteral(R"(
        import QtQuick
        import Tidewisp.Kit
        Item {
            id: host
            property real v: 0
            property TimedSpring spring: TimedSpring {
                target: host; property: "v"; from: 0; to: 1; response: %1; dampingFraction: %2
            }
        }
    )")
                          .arg(c.response)
                          .arg(c.dampingFraction)
                          .toUtf8(),
                      QUrl());
    QScopedPointer<QObject> host(component.create());
    ASSERT_TRUE(host) << qPrintable(component.errorString());
    auto *spring = host->property("spring").value<QObject *>();
    ASSERT_NE(spring, nullptr);
    const int duration = spring->property("duration").toInt();
    EXPECT_EQ(duration, int(std::ceil(SpringCalculator::settleSeconds(c.response, c.dampingFraction) * 1000)));

    SteppedAnimationDriver driver;
    driver.install();
    QMetaObject::invokeMethod(spring, "start");
    std::vector<double> seen;
    for (int i = 0; i * SteppedAnimationDriver::kFrameMs <= duration + 2 * SteppedAnimationDriver::kFrameMs; ++i) {
        driver.step(SteppedAnimationDriver::kFrameMs);
        seen.push_back(host->property("v").toDouble());
    }
    const bool running = spring->property("running").toBool();
    driver.uninstall();

    EXPECT_FALSE(running) << c.name;
    EXPECT_EQ(seen.back(), 1.0) << c.name;
    // Qt may start the clock a step early or late: the step with the
    // smallest error lines the two up, then every step must agree.
    double best = 1;
    for (int offset = -1; offset <= 1; ++offset) {
        double worst = 0;
        for (size_t i = 0; i + 3 < seen.size(); ++i) {
            const double t = (double(i) + 1 + offset) * kStep;
            worst = std::max(worst, std::abs(seen[i] - SpringCalculator::unitStep(c.response, c.dampingFraction, t)));
        }
        best = std::min(best, worst);
    }
    EXPECT_LT(best, 0.002) << c.name;
}

TEST(SpringCalculator, TimedSpringWithoutResponseJumps)
{
    EXPECT_EQ(SpringCalculator::settleSeconds(0, 0.8), 0);
    EXPECT_EQ(SpringCalculator::easingPoints(-1, 0.8), (QList<qreal>{1.0 / 3, 1.0 / 3, 2.0 / 3, 2.0 / 3, 1, 1}));
    // Undamped: never settles, so it runs for the longest time allowed.
    EXPECT_EQ(SpringCalculator::settleSeconds(0.5, 0), 10);
}
