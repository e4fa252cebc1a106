/*
 * Publishes running time in whole steps. runningMs() adds the current run's clock time to the
 * banked time, and tick() rounds that down to a multiple of stepMs, emitting only when it changes.
 * scheduleNext() then arms a single-shot timer for the next boundary.
 */
#include "Utilities/TurnClock.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>

TurnClock::TurnClock(QObject *parent)
    : QObject(parent)
    , m_now([] {
        // A function-local static, so every TurnClock using the default clock reads one timer,
        // started on first use.
        static QElapsedTimer clock = [] {
            QElapsedTimer t;
            t.start();
            return t;
        }();
        return clock.elapsed();
    })
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &TurnClock::tick);
}

double TurnClock::angle(double elapsedMs, double periodMs, double turnDegrees)
{
    if (!(periodMs > 0) || !(elapsedMs > 0))
        return 0;
    // For 2500 ms into a 1000 ms period of 360 degrees, fmod gives 500, so the angle is 180.
    return turnDegrees * std::fmod(elapsedMs, periodMs) / periodMs;
}

double TurnClock::steppedElapsed(double runningMs, int stepMs)
{
    if (runningMs <= 0)
        return 0;
    if (stepMs < 1)
        return runningMs;
    return std::floor(runningMs / stepMs) * stepMs;
}

void TurnClock::setNow(Now now)
{
    if (now)
        m_now = std::move(now);
}

double TurnClock::runningMs() const
{
    return m_running ? m_banked + double(m_now() - m_runStart) : m_banked;
}

void TurnClock::setRunning(bool running)
{
    if (running == m_running)
        return;
    if (running) {
        m_runStart = m_now();
        m_running = true;
        scheduleNext();
    } else {
        // Banked before m_running clears, since runningMs() reads it.
        m_banked = runningMs();
        m_running = false;
        m_timer.stop();
    }
    emit runningChanged();
}

void TurnClock::setStepMs(int ms)
{
    ms = std::max(1, ms);
    if (ms == m_stepMs)
        return;
    m_stepMs = ms;
    emit stepMsChanged();
    if (m_running)
        tick();
}

void TurnClock::tick()
{
    if (!m_running)
        return;
    const double due = steppedElapsed(runningMs(), m_stepMs);
    if (due != m_elapsed) {
        m_elapsed = due;
        emit elapsedChanged();
    }
    scheduleNext();
}

void TurnClock::scheduleNext()
{
    const double now = runningMs();
    // From 620 ms with 250 ms steps the next boundary is 750, so the timer waits 130 ms; it never
    // waits less than 1.
    const double next = (std::floor(now / m_stepMs) + 1) * m_stepMs;
    m_timer.start(std::max(1, int(std::ceil(next - now))));
}
