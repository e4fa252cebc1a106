#include "Platform/TerminationSignals.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>

// The handlers stay installed for the rest of the process, and the first
// signal of each kind puts the default action back: one test, one SIGTERM.
TEST(TerminationSignals, ASignalReachesItsCallbackWhileTheMainThreadIsBusy)
{
    std::mutex m;
    std::condition_variable cv;
    int seen = 0;
    std::thread::id where;
    ASSERT_TRUE(TerminationSignals::install([&](int signal) {
        std::lock_guard lock(m);
        seen = signal;
        where = std::this_thread::get_id();
        cv.notify_all();
    }));

    // This thread runs no event loop: it only waits for the callback.
    ASSERT_EQ(::raise(SIGTERM), 0);
    {
        std::unique_lock lock(m);
        EXPECT_TRUE(cv.wait_for(lock, std::chrono::seconds(60), [&] { return seen != 0; }));
        EXPECT_EQ(seen, SIGTERM);
        EXPECT_NE(where, std::this_thread::get_id());
    }
    struct sigaction now = {};
    ::sigaction(SIGTERM, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL) << "a second SIGTERM ends the process";

    TerminationSignals::install({});
}
