#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

// The clock that a thread waits on when it waits for a while (a grace period,
// a time-out). Code that waits takes a WaitClock so tests can step its time
// with a manual clock instead of waiting it out; the process uses steady().
class WaitClock
{
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    using Duration = std::chrono::steady_clock::duration;

    // What a waiting thread sleeps on: the mutex that guards its condition
    // and the condition variable its waker notifies. Held by shared_ptr so a
    // manual clock can wake sleepers without outliving them.
    struct Sleeper
    {
        std::mutex mutex;
        std::condition_variable wake;
    };

    virtual ~WaitClock() = default;

    // The current time of this clock. Any thread.
    virtual TimePoint now() const = 0;

    // With `lock` holding `sleeper->mutex`: blocks until `sleeper->wake` is
    // notified or this clock reaches `deadline`, then returns with the lock
    // held again. May return early: callers loop on their condition and on
    // now() < deadline. Any thread.
    virtual void sleepUntil(std::unique_lock<std::mutex> &lock, const std::shared_ptr<Sleeper> &sleeper,
                            TimePoint deadline) = 0;

    // The real monotonic clock (std::chrono::steady_clock). Never destroyed.
    static WaitClock &steady();
};
