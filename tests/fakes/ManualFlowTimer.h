#pragma once

#include "Platform/FlowTimer.h"

#include <QObject>
#include <QPointer>

#include <algorithm>
#include <functional>
#include <map>
#include <utility>

// A FlowTimer whose time moves only when a test says so. advance(ms) runs
// every step that comes due, in due order (scheduling order for equal times),
// each at its own moment: a step that schedules another inside the advanced
// span sees it run within the same advance. Main thread only.
//     auto timer = std::make_unique<ManualFlowTimer>();
//     ManualFlowTimer *clock = timer.get();
//     SmartCleanViewModel vm(std::move(timer));
//     clock->advance(299);  // nothing yet
//     clock->advance(1);    // the 300 ms step runs
class ManualFlowTimer final : public FlowTimer
{
public:
    StepId after(int ms, const QObject *owner, std::function<void()> step) override
    {
        const StepId id = ++m_next;
        m_steps.emplace(Key{m_now + std::max(0, ms), id}, Step{owner, owner != nullptr, std::move(step)});
        return id;
    }

    void cancel(StepId id) override
    {
        for (auto it = m_steps.begin(); it != m_steps.end(); ++it) {
            if (it->first.id == id) {
                m_steps.erase(it);
                return;
            }
        }
    }

    void cancelAll(const QObject *owner) override
    {
        std::erase_if(m_steps, [owner](const auto &entry) {
            return entry.second.hasOwner && entry.second.owner == owner;
        });
    }

    int pending() const override { return int(m_steps.size()); }

    // Moves time forward by `ms` (negative counts as 0), running what comes due.
    void advance(qint64 ms)
    {
        const qint64 end = m_now + std::max<qint64>(0, ms);
        while (!m_steps.empty() && m_steps.begin()->first.due <= end) {
            auto first = m_steps.begin();
            m_now = first->first.due;
            Step step = std::move(first->second);
            m_steps.erase(first);
            if (step.run && (!step.hasOwner || step.owner))
                step.run();
        }
        m_now = end;
    }

    // Runs everything pending, however far ahead, and what those steps
    // schedule, up to `limit` ms from now (a guard against endless chains).
    void runAll(qint64 limit = 3'600'000)
    {
        const qint64 end = m_now + limit;
        while (!m_steps.empty() && m_steps.begin()->first.due <= end)
            advance(m_steps.begin()->first.due - m_now);
    }

    // Milliseconds since the timer was made.
    qint64 now() const { return m_now; }
    // Milliseconds until the next pending step, or -1 when none.
    qint64 nextDue() const { return m_steps.empty() ? -1 : m_steps.begin()->first.due - m_now; }

private:
    struct Key
    {
        qint64 due;
        StepId id;
        bool operator<(const Key &other) const { return due != other.due ? due < other.due : id < other.id; }
    };
    struct Step
    {
        QPointer<const QObject> owner;
        bool hasOwner = false;
        std::function<void()> run;
    };

    std::map<Key, Step> m_steps;
    qint64 m_now = 0;
    StepId m_next = 0;
};
