#pragma once

#include "Platform/WaitClock.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

// A WaitClock that moves only when a test advances it. Threads sleeping on it
// wake when the time they wait for is reached, so a grace period is stepped,
// never waited out. Any thread.
class ManualWaitClock final : public WaitClock
{
public:
    TimePoint now() const override
    {
        std::lock_guard guard(m_lock);
        return m_now;
    }

    void sleepUntil(std::unique_lock<std::mutex> &lock, const std::shared_ptr<Sleeper> &sleeper,
                    TimePoint deadline) override
    {
        {
            // Registered and checked in one step with advance()'s update, so a
            // wake-up cannot slip between the check and the wait.
            std::lock_guard guard(m_lock);
            if (m_now >= deadline)
                return;
            std::erase_if(m_sleepers, [](const std::weak_ptr<Sleeper> &s) { return s.expired(); });
            m_sleepers.push_back(sleeper);
            ++m_sleeping;
        }
        sleeper->wake.wait(lock);
        std::lock_guard guard(m_lock);
        --m_sleeping;
    }

    // Moves the clock forward and wakes every sleeper to look at it.
    void advance(Duration by)
    {
        std::vector<std::shared_ptr<Sleeper>> toWake;
        {
            std::lock_guard guard(m_lock);
            m_now += by;
            for (const std::weak_ptr<Sleeper> &s : m_sleepers)
                if (auto live = s.lock())
                    toWake.push_back(std::move(live));
        }
        for (const auto &s : toWake) {
            // Taking the sleeper's mutex orders this wake after its wait began.
            std::lock_guard guard(s->mutex);
            s->wake.notify_all();
        }
    }

    // Threads blocked in sleepUntil() now.
    int sleeping() const
    {
        std::lock_guard guard(m_lock);
        return m_sleeping;
    }

private:
    mutable std::mutex m_lock;
    TimePoint m_now{};
    std::vector<std::weak_ptr<Sleeper>> m_sleepers;
    int m_sleeping = 0;
};
