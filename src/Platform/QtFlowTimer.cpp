/*
 * Schedules one-shot steps, each keyed by a rising id and driven by its own precise single-shot
 * QTimer parented to m_timers. after() records the step's due time on the clock and starts its
 * timer. fire() runs a step only once that due time has passed, and only while its owner still
 * exists. cancel() and cancelAll() stop the timers and drop the steps without running them.
 */
#include "Platform/QtFlowTimer.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <climits>

struct QtFlowTimer::Step
{
    QPointer<const QObject> owner;
    // Tells a step scheduled with no owner, which always runs, from one whose owner was destroyed,
    // where the QPointer reads null and the step is skipped.
    bool hasOwner = false;
    std::function<void()> run;
    qint64 due = 0;
    QTimer *timer = nullptr;
};

std::unique_ptr<FlowTimer> FlowTimer::makeReal()
{
    return std::make_unique<QtFlowTimer>();
}

QtFlowTimer::QtFlowTimer(Clock clock)
    : m_clock(std::move(clock))
{
    if (!m_clock) {
        m_clock = [] {
            // QElapsedTimer's clock is monotonic; its epoch is irrelevant here.
            QElapsedTimer t;
            t.start();
            return t.msecsSinceReference();
        };
    }
}

QtFlowTimer::~QtFlowTimer() = default;

FlowTimer::StepId QtFlowTimer::after(int ms, const QObject *owner, std::function<void()> step)
{
    // m_next starts at 0 and is pre-incremented, so the first id is 1.
    const StepId id = ++m_next;
    auto s = std::make_unique<Step>();
    s->owner = owner;
    s->hasOwner = owner != nullptr;
    s->run = std::move(step);
    const int delay = std::max(0, ms);
    // A negative delay counts as 0. With the clock at 1000 and ms of -5, the step is due at 1000
    // and its timer starts at 0.
    s->due = m_clock() + delay;
    s->timer = new QTimer(&m_timers);
    s->timer->setSingleShot(true);
    s->timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(s->timer, &QTimer::timeout, &m_timers, [this, id] { fire(id); });
    s->timer->start(delay);
    m_steps.emplace(id, std::move(s));
    return id;
}

void QtFlowTimer::fire(StepId id)
{
    const auto found = m_steps.find(id);
    if (found == m_steps.end())
        return;
    Step &s = *found->second;
    // With due at 1500 and the clock at 1497, left is 3, so the timer restarts for 3 ms and the
    // step stays pending.
    const qint64 left = s.due - m_clock();
    if (left > 0) {
        s.timer->start(int(std::min<qint64>(left, INT_MAX)));
        return;
    }
    // The step leaves the map before it runs, so run() can call after() or cancel() freely and
    // pending() no longer counts it.
    std::unique_ptr<Step> done = std::move(found->second);
    m_steps.erase(found);
    // Deleted later: this runs inside the timer's own signal.
    done->timer->deleteLater();
    if (done->run && (!done->hasOwner || done->owner))
        done->run();
}

void QtFlowTimer::cancel(StepId id)
{
    const auto found = m_steps.find(id);
    if (found == m_steps.end())
        return;
    found->second->timer->stop();
    found->second->timer->deleteLater();
    m_steps.erase(found);
}

void QtFlowTimer::cancelAll(const QObject *owner)
{
    for (auto it = m_steps.begin(); it != m_steps.end();) {
        // Called with a null owner, this drops steps whose owner was destroyed but keeps steps
        // scheduled with no owner.
        if (it->second->hasOwner && it->second->owner == owner) {
            it->second->timer->stop();
            it->second->timer->deleteLater();
            it = m_steps.erase(it);
        } else {
            ++it;
        }
    }
}
