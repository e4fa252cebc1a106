/*
 * Moves one value on a spring by working out its closed-form motion each frame. m_from is the
 * state at animation time m_fromMs, and evolve() carries it forward to the current frame. Each
 * change of target, response or damping first captures now() through restartFrom(), so position
 * and speed carry over. A frame ends the run once reach() falls under the tolerance. Otherwise
 * restIfQuiet() may pause and run m_rest, marked by m_restingSince, and wake() folds the rest's
 * length into m_fromMs.
 */
#include "Utilities/SpringMotion.h"

#include <QtCore/private/qabstractanimation_p.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// One frame at the display rate the animation clock assumes.
constexpr int kFrameMs = 16;
// The longest rest before the spring looks again.
constexpr int kLongestRestMs = 1000;
} // namespace

SpringMotion::SpringMotion(QObject *parent)
    : QAbstractAnimation(parent)
{
    connect(&m_rest, &QAbstractAnimation::finished, this, &SpringMotion::wake);
}

SpringMotion::State SpringMotion::evolve(State from, double response, double dampingFraction, double seconds)
{
    if (!(response > 0))
        return {};
    if (!(seconds > 0))
        return from;
    const double z = std::max(0.0, dampingFraction);
    const double w = 2 * std::numbers::pi / response;
    const double x0 = from.offset;
    const double v0 = from.velocity;
    const double t = seconds;
    // Underdamped: x(t) = e^(-zwt) (a cos(wd t) + b sin(wd t)), with b chosen so x'(0) = v0; with
    // z = 0, x0 = 1, v0 = 0 this is cos(wt).
    if (z < 1) {
        const double wd = w * std::sqrt(1 - z * z);
        const double a = x0;
        const double b = (v0 + z * w * x0) / wd;
        const double decay = std::exp(-z * w * t);
        const double c = std::cos(wd * t);
        const double s = std::sin(wd * t);
        const double x = decay * (a * c + b * s);
        return {x, -z * w * x + decay * wd * (b * c - a * s)};
    }
    // Critical: x(t) = (a + b t) e^(-wt), with b making x'(0) = v0.
    if (z == 1) {
        const double a = x0;
        const double b = v0 + w * x0;
        const double decay = std::exp(-w * t);
        return {decay * (a + b * t), decay * (b - w * (a + b * t))};
    }
    // Overdamped: real roots r1 > r2, with c1 + c2 = x0 and r1 c1 + r2 c2 = v0.
    const double s = w * std::sqrt(z * z - 1);
    const double r1 = -z * w + s;
    const double r2 = -z * w - s;
    const double c1 = (v0 - r2 * x0) / (r1 - r2);
    const double c2 = x0 - c1;
    const double e1 = std::exp(r1 * t);
    const double e2 = std::exp(r2 * t);
    return {c1 * e1 + c2 * e2, r1 * c1 * e1 + r2 * c2 * e2};
}

double SpringMotion::reach(State state, double response, double dampingFraction)
{
    const double x = std::abs(state.offset);
    if (!(response > 0))
        return x;
    const double z = std::max(0.0, dampingFraction);
    const double w = 2 * std::numbers::pi / response;
    if (z < 1) {
        // A decaying swing: each turning point is farther in than the one
        // before, so the farthest is now or at the next turn, where the speed
        // e^(-zwt) (p cos(wd t) - q sin(wd t)) first comes to zero.
        const double wd = w * std::sqrt(1 - z * z);
        const double a = state.offset;
        const double b = (state.velocity + z * w * a) / wd;
        const double p = b * wd - z * w * a;
        const double q = a * wd + z * w * b;
        // Both are zero only when offset and velocity are, that is when the spring rests on its
        // target.
        if (p == 0 && q == 0)
            return x;
        // The speed is zero where wd t + atan2(q, p) is pi/2 plus a multiple of pi. This takes the
        // least such wd t, moved up by pi when it is 0 or below, so the turn lies ahead.
        double phase = std::fmod(std::numbers::pi / 2 - std::atan2(q, p), std::numbers::pi);
        if (phase <= 0)
            phase += std::numbers::pi;
        return std::max(x, std::abs(evolve(state, response, z, phase / wd).offset));
    }
    // Without oscillation the offset turns at most once: the farthest point
    // is now or where the speed first comes to zero.
    const double x0 = state.offset;
    const double v0 = state.velocity;
    double turn = -1;
    if (z == 1) {
        // The speed is zero at t = 1/w - a/b; from rest at x0 = 1 that is t = 0, so no turn lies
        // ahead.
        const double b = v0 + w * x0;
        if (b != 0)
            turn = 1 / w - x0 / b;
    } else {
        const double s = w * std::sqrt(z * z - 1);
        const double r1 = -z * w + s;
        const double r2 = -z * w - s;
        const double c1 = (v0 - r2 * x0) / (r1 - r2);
        const double c2 = x0 - c1;
        // The speed is zero where e^((r1 - r2) t) equals this ratio; only a ratio above 1 gives a
        // positive time, which the test below keeps.
        const double ratio = c1 != 0 ? -(r2 * c2) / (r1 * c1) : 0;
        if (ratio > 0)
            turn = std::log(ratio) / (r1 - r2);
    }
    if (turn > 0)
        return std::max(x, std::abs(evolve(state, response, z, turn).offset));
    return x;
}

int SpringMotion::restMs(State state, double response, double dampingFraction, double tolerance, double step,
                         int frameMs, int longestMs)
{
    if (!(step > 0) || frameMs <= 0)
        return 0;
    // The first frame that moves the value by step, or lets the spring end, must be drawn, so the
    // rest stops one frame short. With 16 ms frames, a first such frame at 48 ms gives 32, and one
    // at 16 ms gives 0.
    for (int ms = frameMs; ms <= longestMs; ms += frameMs) {
        const State then = evolve(state, response, dampingFraction, ms / 1000.0);
        if (std::abs(then.offset - state.offset) >= step || reach(then, response, dampingFraction) < tolerance)
            return ms - frameMs;
    }
    return longestMs;
}

void SpringMotion::setStep(double step)
{
    if (!std::isfinite(step))
        return;
    step = std::max(0.0, step);
    if (step == m_step)
        return;
    m_step = step;
    emit stepChanged();
}

void SpringMotion::restIfQuiet(State state)
{
    const int ms = restMs(state, m_response, m_dampingFraction, m_tolerance, m_step, kFrameMs, kLongestRestMs);
    // A rest of a single frame saves nothing the timer's wake-up does not cost.
    if (ms < 2 * kFrameMs)
        return;
    // Pausing freezes the animation's time; the clock time kept here lets now() and wake() count
    // the rest as motion.
    pause();
    m_restingSince = clockMs();
    m_rest.setDuration(ms);
    m_rest.start();
}

void SpringMotion::wake()
{
    if (state() != QAbstractAnimation::Paused)
        return;
    // The rest counts as time the spring moved on; the animation's own time
    // stood still.
    m_fromMs -= int(clockMs() - m_restingSince);
    m_restingSince = -1;
    m_rest.stop();
    resume();
}

qint64 SpringMotion::clockMs()
{
    return QUnifiedTimer::instance(true)->elapsed();
}

void SpringMotion::setResponse(double seconds)
{
    if (!std::isfinite(seconds) || seconds == m_response)
        return;
    // Captures the state under the old response first; after the change, now() would replay the
    // segment's time on the new spring and the value would jump.
    restartFrom(now());
    m_response = seconds;
    emit responseChanged();
}

void SpringMotion::setDampingFraction(double fraction)
{
    if (!std::isfinite(fraction))
        return;
    fraction = std::max(0.0, fraction);
    if (fraction == m_dampingFraction)
        return;
    restartFrom(now());
    m_dampingFraction = fraction;
    emit dampingFractionChanged();
}

void SpringMotion::setTolerance(double tolerance)
{
    if (!std::isfinite(tolerance) || tolerance == m_tolerance)
        return;
    m_tolerance = std::max(0.0, tolerance);
    emit toleranceChanged();
}

void SpringMotion::springTo(double target)
{
    if (!std::isfinite(target))
        return;
    State state = now();
    // Keeps the velocity but measures the offset from the new target.
    state.offset = m_value - target;
    setTarget(target);
    // A stopped spring that could never swing as far as the tolerance lands at once, drawing no
    // frame.
    if (!running() && reach(state, m_response, m_dampingFraction) < m_tolerance) {
        setValue(target);
        return;
    }
    restartFrom(state);
    // Paused means resting, so wake() resumes with the rest counted; a stopped spring starts a run
    // from time 0.
    if (QAbstractAnimation::state() == QAbstractAnimation::Paused)
        wake();
    else if (!running())
        start();
}

void SpringMotion::jumpTo(double value)
{
    if (!std::isfinite(value))
        return;
    stop();
    m_from = {};
    setTarget(value);
    setValue(value);
}

SpringMotion::State SpringMotion::now() const
{
    if (!running())
        return {m_value - m_target, 0};
    // During a rest the animation's time stands still, so the rest so far is added.
    const qint64 rested = m_restingSince >= 0 ? clockMs() - m_restingSince : 0;
    return evolve(m_from, m_response, m_dampingFraction, double(m_lastMs - m_fromMs + rested) / 1000.0);
}

void SpringMotion::restartFrom(State state)
{
    m_from = state;
    // A rest in progress restarts its count, since the captured state already includes the rest so
    // far.
    m_fromMs = m_lastMs;
    if (m_restingSince >= 0)
        m_restingSince = clockMs();
}

void SpringMotion::updateCurrentTime(int currentTime)
{
    m_lastMs = currentTime;
    const State state = evolve(m_from, m_response, m_dampingFraction, (currentTime - m_fromMs) / 1000.0);
    // Lands exactly on the target rather than on the last offset.
    if (reach(state, m_response, m_dampingFraction) < m_tolerance) {
        m_from = {};
        setValue(m_target);
        stop();
        return;
    }
    setValue(m_target + state.offset);
    restIfQuiet(state);
}

void SpringMotion::updateState(QAbstractAnimation::State newState, QAbstractAnimation::State oldState)
{
    if (newState == QAbstractAnimation::Running && oldState == QAbstractAnimation::Stopped) {
        // A new run counts its time from 0.
        m_lastMs = 0;
        m_fromMs = 0;
    }
    // Leaving Paused, by resume or by stop, ends the rest and its pause animation.
    if (newState != QAbstractAnimation::Paused && m_restingSince >= 0) {
        m_restingSince = -1;
        m_rest.stop();
    }
    // Paused counts as running, so rests emit nothing.
    if ((newState == QAbstractAnimation::Stopped) != (oldState == QAbstractAnimation::Stopped))
        emit runningChanged();
}

void SpringMotion::setValue(double value)
{
    if (value == m_value)
        return;
    m_value = value;
    emit valueChanged();
}

void SpringMotion::setTarget(double target)
{
    if (target == m_target)
        return;
    m_target = target;
    emit targetChanged();
}
