/*
 * Checks that callers arriving while one body runs wait for it and get its result or its
 * exception, and that a caller after it ends starts a new flight. The last two tests give run a
 * pool and a grace period on a ManualWaitClock: the pool runs the body if it picks it up in time;
 * otherwise the caller runs it once the grace has passed, and the pool's late start does nothing.
 * Threads are put in order by spinning on atomics, on waiters() and on the clock's sleeping()
 * count.
 */
#include "Platform/SingleFlight.h"

#include "ManualWaitClock.h"
#include "Gate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Spins, yielding the processor, until the condition holds; the tests use it to put threads in a
// known order without sleeping for a guessed time.
void waitFor(const std::function<bool()> &condition)
{
    while (!condition())
        std::this_thread::yield();
}

} // namespace

TEST(SingleFlight, CallersDuringAFlightShareItsResultAndTheNextCallerStartsAnother)
{
    SingleFlight<int> flight;
    Gate gate;
    std::atomic<int> bodies{0};
    std::atomic<bool> started{false};
    auto body = [&] {
        ++bodies;
        started = true;
        gate.pass();
        return 42;
    };
    std::vector<int> results(4, 0);
    std::vector<std::thread> callers;
    // The first caller enters run and blocks at the gate; waiting for started makes sure it owns
    // the flight before the other three arrive.
    callers.emplace_back([&] { results[0] = flight.run(body); });
    waitFor([&] { return started.load(); });
    for (int i = 1; i < 4; ++i)
        callers.emplace_back([&, i] { results[i] = flight.run([] { return -1; }); });
    // Opening the gate only after all three are counted as waiters makes sure every one of them
    // joins this flight.
    waitFor([&] { return flight.waiters() == 3; });
    EXPECT_TRUE(flight.inFlight());
    gate.open();
    for (auto &t : callers)
        t.join();
    EXPECT_EQ(results, (std::vector<int>{42, 42, 42, 42}));
    EXPECT_EQ(bodies.load(), 1);
    EXPECT_EQ(flight.waiters(), 0);
    EXPECT_FALSE(flight.inFlight());

    // With the flight over, the next call runs its own body, 7 here, not the cached 42.
    EXPECT_EQ(flight.run([] { return 7; }), 7);
}

TEST(SingleFlight, AnExceptionReachesEveryCallerOfThatFlight)
{
    SingleFlight<int> flight;
    Gate gate;
    std::atomic<bool> started{false};
    std::atomic<int> caught{0};
    auto call = [&](std::function<int()> body) {
        try {
            flight.run(std::move(body));
        } catch (const std::runtime_error &) {
            ++caught;
        }
    };
    std::thread first(call, [&]() -> int {
        started = true;
        gate.pass();
        throw std::runtime_error("failed");
    });
    waitFor([&] { return started.load(); });
    std::thread second(call, [] { return 1; });
    // The second caller must be waiting before the gate opens, so the throw reaches it too and
    // caught ends at 2.
    waitFor([&] { return flight.waiters() == 1; });
    gate.open();
    first.join();
    second.join();
    EXPECT_EQ(caught.load(), 2);
    // A flight that threw leaves nothing behind, so a new call runs normally.
    EXPECT_EQ(flight.run([] { return 3; }), 3);
}

TEST(SingleFlight, ThePoolRunsTheBodyWhenItPicksItUpWithinTheGrace)
{
    ManualWaitClock clock;
    SingleFlight<int> flight(1000ms, clock);
    std::thread::id ranOn;
    std::vector<std::thread> pool;
    const int result = flight.run(
        [&] {
            ranOn = std::this_thread::get_id();
            return 5;
        },
        [&](std::function<void()> job) { pool.emplace_back(std::move(job)); });
    for (auto &t : pool)
        t.join();
    EXPECT_EQ(result, 5);
    ASSERT_EQ(pool.size(), 1u);
    EXPECT_NE(ranOn, std::this_thread::get_id());
}

TEST(SingleFlight, ACallerRunsTheBodyItselfOnceTheGraceHasPassedOnItsClock)
{
    ManualWaitClock clock;
    SingleFlight<int> flight(1000ms, clock);
    std::function<void()> parked; // a pool that never gets to it
    std::atomic<int> bodies{0};
    std::atomic<int> result{0};
    std::thread::id ranOn;
    std::thread caller([&] {
        result = flight.run(
            [&] {
                ++bodies;
                ranOn = std::this_thread::get_id();
                return 9;
            },
            [&](std::function<void()> job) { parked = std::move(job); });
    });
    const std::thread::id callerId = caller.get_id();
    // The caller is asleep on the manual clock, which moves only through advance.
    waitFor([&] { return clock.sleeping() == 1; });
    clock.advance(999ms);
    // Still within the grace: the caller sleeps again and has not run it.
    waitFor([&] { return clock.sleeping() == 1; });
    EXPECT_EQ(bodies.load(), 0);
    // 999ms plus 1ms reaches the full 1000ms grace, so the caller wakes and runs the body on its
    // own thread.
    clock.advance(1ms);
    caller.join();
    EXPECT_EQ(result.load(), 9);
    EXPECT_EQ(bodies.load(), 1);
    EXPECT_EQ(ranOn, callerId);

    // The pool's late start finds the flight taken and does nothing.
    ASSERT_TRUE(parked);
    // The parked job runs only now, after the caller has already run the body; the body count
    // staying at 1 shows it ran nothing.
    parked();
    EXPECT_EQ(bodies.load(), 1);
}
