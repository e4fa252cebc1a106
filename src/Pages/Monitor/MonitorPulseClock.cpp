#include "MonitorPulseClock.h"

#include <QEasingCurve>
#include <QPointF>

#include <algorithm>
#include <cmath>

namespace {

// The kit's ease-in-out: the cubic Bézier (0.42, 0), (0.58, 1).
double easeInOut(double t)
{
    static const QEasingCurve curve = [] {
        QEasingCurve c(QEasingCurve::BezierSpline);
        c.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
        return c;
    }();
    return curve.valueForProgress(t);
}

} // namespace

MonitorPulseClock::MonitorPulseClock(QObject *parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &MonitorPulseClock::step);
}

double MonitorPulseClock::phaseAt(qint64 ms)
{
    if (ms <= 0)
        return 0;
    const qint64 inBreath = ms % (2 * kHalfPeriodMs);
    const double t = double(inBreath) / kHalfPeriodMs;
    return t <= 1 ? easeInOut(t) : easeInOut(2 - t);
}

qint64 MonitorPulseClock::nextStepAt(qint64 ms, double shown)
{
    ms = std::max<qint64>(ms, 0);
    // The curve is monotonic within each half of a breath, so walking it
    // forward in small strides finds the step; a stride of 4 ms is well under
    // a frame, and a half period holds only 200 of them.
    constexpr qint64 kStride = 4;
    for (qint64 t = ms + kStride; t <= ms + kHalfPeriodMs; t += kStride) {
        const double phase = phaseAt(t);
        const bool turn = t % kHalfPeriodMs < kStride;
        if (std::abs(phase - shown) >= kMinPhaseStep || (turn && phase != shown))
            return turn ? t - t % kHalfPeriodMs : t;
    }
    return ms + kHalfPeriodMs;
}

void MonitorPulseClock::setRunning(bool running)
{
    if (running == m_running)
        return;
    m_running = running;
    if (running) {
        m_clock.start();
        scheduleNext();
    } else {
        m_timer.stop();
    }
    emit runningChanged();
}

void MonitorPulseClock::setStepMs(int ms)
{
    ms = std::max(1, ms);
    if (ms == m_stepMs)
        return;
    m_stepMs = ms;
    emit stepMsChanged();
}

void MonitorPulseClock::scheduleNext()
{
    const qint64 now = m_clock.elapsed();
    const qint64 due = std::max(nextStepAt(now, m_phase), now + m_stepMs);
    m_timer.start(int(due - now));
}

void MonitorPulseClock::step()
{
    if (!m_running)
        return;
    const qint64 now = m_clock.elapsed();
    // The step due now; a late timer shows where the breath is, not where it
    // was meant to be.
    const double phase = phaseAt(now);
    const bool turn = now % kHalfPeriodMs < m_stepMs;
    const double shown = turn ? phaseAt(now - now % kHalfPeriodMs) : phase;
    if (shown != m_phase) {
        m_phase = shown;
        emit phaseChanged();
    }
    scheduleNext();
}
