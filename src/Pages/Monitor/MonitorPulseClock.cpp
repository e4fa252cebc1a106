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
    m_timer.setInterval(66);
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

void MonitorPulseClock::setRunning(bool running)
{
    if (running == m_timer.isActive())
        return;
    if (running) {
        m_clock.start();
        m_timer.start();
    } else {
        m_timer.stop();
    }
    emit runningChanged();
}

void MonitorPulseClock::setStepMs(int ms)
{
    ms = std::max(1, ms);
    if (ms == m_timer.interval())
        return;
    m_timer.setInterval(ms);
    emit stepMsChanged();
}

void MonitorPulseClock::step()
{
    const double phase = phaseAt(m_clock.elapsed());
    // Near either end of a breath the curve is nearly flat: a step that moves
    // the dot by less than the eye can tell would still cost the window a
    // whole frame.
    if (std::abs(phase - m_phase) < kMinPhaseStep)
        return;
    m_phase = phase;
    emit phaseChanged();
}
