/*
 * Gives the process one clock on std::chrono::steady_clock, whose sleep is a condition-variable
 * wait bounded by the deadline.
 */
#include "Platform/WaitClock.h"

namespace {

class SteadyWaitClock final : public WaitClock
{
public:
    TimePoint now() const override { return std::chrono::steady_clock::now(); }
    void sleepUntil(std::unique_lock<std::mutex> &lock, const std::shared_ptr<Sleeper> &sleeper,
                    TimePoint deadline) override
    {
        // This may return early on notify or spuriously; callers loop on their own condition.
        sleeper->wake.wait_until(lock, deadline);
    }
};

} // namespace

WaitClock &WaitClock::steady()
{
    // Allocated once and never deleted, so the reference stays valid through process exit.
    static SteadyWaitClock *clock = new SteadyWaitClock;
    return *clock;
}
