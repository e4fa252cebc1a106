#pragma once

#include "Platform/WaitClock.h"

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

// One expensive computation shared by every caller that asks for it while it
// runs (a walk of big folders, a memory free-up that must never run twice at
// once). The first caller starts a flight; callers that come while it is in
// flight wait for it and get the same result; the next caller after it ended
// starts a new one. Nothing is cached beyond the flight: keep a cache beside
// it when results stay valid for longer.
//
// Any thread; every run() blocks its caller until its flight has ended, so
// never call it on the main thread. One object per kind of computation,
// living longer than every caller.
template <typename T>
class SingleFlight
{
public:
    // Hands a job to a pool (e.g. a Dispatch::async of some quality).
    using Runner = std::function<void(std::function<void()>)>;

    // `pickUpGrace`: how long a starting caller waits for the runner's pool to
    // pick the job up before it runs the job itself (see run(body, runner)).
    // `clock` times that wait; tests give a manual clock and step it.
    explicit SingleFlight(std::chrono::milliseconds pickUpGrace = std::chrono::seconds(1),
                          WaitClock &clock = WaitClock::steady())
        : m_grace(pickUpGrace)
        , m_clock(clock)
    {
    }
    SingleFlight(const SingleFlight &) = delete;
    SingleFlight &operator=(const SingleFlight &) = delete;

    // Joins the flight in progress, or starts one that runs `body` on the
    // calling thread. Returns the flight's result; when `body` threw, every
    // caller of that flight gets the exception.
    T run(std::function<T()> body) { return run(std::move(body), Runner()); }

    // Joins the flight in progress, or starts one by handing `body` to
    // `runner` (an empty runner: the calling thread runs it). A pool that has
    // not picked the job up within the grace (it may be full of long jobs, or
    // the caller may be one of its own threads) does not hold the caller
    // hostage: the caller then runs `body` itself, and the pool's late start
    // does nothing. `body` runs exactly once per flight, while its starter is
    // still inside this call, so it may refer to the starter's state.
    T run(std::function<T()> body, const Runner &runner)
    {
        std::shared_ptr<Flight> flight;
        bool starter = false;
        {
            std::lock_guard guard(m_lock);
            if (!m_current) {
                m_current = std::make_shared<Flight>();
                m_current->body = std::move(body);
                starter = true;
            } else {
                ++m_waiters;
            }
            flight = m_current;
        }

        if (starter) {
            if (runner) {
                runner([this, flight] { claimAndRun(flight); });
                std::unique_lock lock(flight->mutex);
                const WaitClock::TimePoint deadline = m_clock.now() + m_grace;
                while (!flight->claimed && m_clock.now() < deadline)
                    m_clock.sleepUntil(lock, flight, deadline);
                if (!flight->claimed) {
                    lock.unlock();
                    claimAndRun(flight);
                }
            } else {
                claimAndRun(flight);
            }
        }

        std::unique_lock lock(flight->mutex);
        flight->wake.wait(lock, [&] { return flight->done; });
        lock.unlock();
        if (!starter) {
            std::lock_guard guard(m_lock);
            --m_waiters;
        }
        if (flight->error)
            std::rethrow_exception(flight->error);
        return *flight->result;
    }

    // Callers waiting for a flight that another caller started. For tests
    // and diagnostics.
    int waiters() const
    {
        std::lock_guard guard(m_lock);
        return m_waiters;
    }

    // Whether a flight is running now.
    bool inFlight() const
    {
        std::lock_guard guard(m_lock);
        return m_current != nullptr;
    }

private:
    struct Flight : WaitClock::Sleeper
    {
        bool claimed = false;
        bool done = false;
        std::function<T()> body;
        std::optional<T> result;
        std::exception_ptr error;
    };

    // Runs the flight's body unless someone else claimed it first. Touches
    // `this` only after a successful claim, while the starter still waits
    // inside run(), so a pool's late start is harmless after the object died.
    void claimAndRun(const std::shared_ptr<Flight> &flight)
    {
        {
            std::lock_guard guard(flight->mutex);
            if (flight->claimed)
                return;
            flight->claimed = true;
        }
        flight->wake.notify_all();
        std::optional<T> result;
        std::exception_ptr error;
        try {
            result.emplace(flight->body());
        } catch (...) {
            error = std::current_exception();
        }
        {
            // The next caller starts a new flight from here on.
            std::lock_guard guard(m_lock);
            if (m_current == flight)
                m_current.reset();
        }
        {
            std::lock_guard guard(flight->mutex);
            flight->result = std::move(result);
            flight->error = error;
            flight->done = true;
            flight->body = nullptr;
        }
        flight->wake.notify_all();
    }

    const std::chrono::milliseconds m_grace;
    WaitClock &m_clock;
    mutable std::mutex m_lock;
    std::shared_ptr<Flight> m_current;
    int m_waiters = 0;
};
