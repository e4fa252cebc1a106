#include "Platform/Dispatch.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

using TestSupport::waitUntil;

namespace {

// Runs in a child of the test binary, which ends the application its main()
// made and then makes and ends a series of others in the same process, the
// way a host that restarts its application object does. Never returns: the
// child's main() still holds the first application, already destroyed.
[[noreturn]] void outliveApplications()
{
    constexpr int kApplications = 40;
    // The application running as far as the poster can tell (0: none).
    static std::atomic<int> postedUnder{1};
    static int running = 1; // main thread only
    static std::atomic<int> strays{0};
    static std::atomic<int> ran{0};
    static int argc = 1;
    static char name[] = "dispatch-lifetime";
    static char *argv[] = {name, nullptr};

    int failures = 0;
    auto fail = [&](const char *what, int application) {
        std::fprintf(stderr, "application %d: %s\n", application, what);
        ++failures;
    };

    // One poster that never pauses, across every end and start: a job must run
    // in the application it was posted under or not at all. Which one that was
    // is known only once the post has returned: one application may end and the
    // next begin between the poster's look and its post. So the poster looks
    // before and after, and a job is held to an application only when both
    // looks saw it (the number never comes back once it has changed). A job
    // that runs before its poster has said is not held to anything.
    std::atomic<bool> stop{false};
    std::thread poster([&] {
        while (!stop.load()) {
            auto under = std::make_shared<std::atomic<int>>(-1);
            const int before = postedUnder.load();
            Dispatch::main([under] {
                ++ran;
                const int posted = under->load();
                if (posted > 0 && posted != running)
                    ++strays;
            });
            const int after = postedUnder.load();
            under->store(before == after ? before : 0);
            std::this_thread::yield();
        }
    });

    QCoreApplication *app = QCoreApplication::instance();
    std::unique_ptr<QCoreApplication> owned;
    for (int application = 1; application <= kApplications; ++application) {
        const int before = ran.load();
        if (!waitUntil([&] { return ran.load() > before + 10; }))
            fail("the poster's jobs did not run", application);

        // Still waiting when the application ends: destroyed there, uncalled,
        // and so is a hand-off whose owner outlives the application.
        auto held = std::make_shared<int>(0);
        const std::weak_ptr<int> watch = held;
        std::atomic<bool> pendingRan{false};
        Dispatch::main([held, &pendingRan] { pendingRan = true; });
        QObject owner;
        bool handedRan = false;
        Dispatch::Handoff(&owner).post([&handedRan] { handedRan = true; });
        held.reset();

        postedUnder = 0;
        if (owned)
            owned.reset();
        else
            std::destroy_at(app); // main()'s own: its storage stays, never used again
        if (!watch.expired())
            fail("a pending job outlived its application", application);

        // Nothing is posted while no application runs.
        bool between = false;
        Dispatch::main([&between] { between = true; });

        running = application + 1;
        owned = std::make_unique<QCoreApplication>(argc, argv);
        postedUnder = application + 1;
        if (!TestSupport::mainPostsDelivered())
            fail("the next application's posts did not run", application + 1);
        if (pendingRan || handedRan || between)
            fail("a job of an ended application ran in the next", application);
    }
    stop = true;
    poster.join();
    if (!TestSupport::mainPostsDelivered())
        fail("the last posts did not run", kApplications + 1);
    if (strays.load() != 0) {
        std::fprintf(stderr, "%d jobs ran in an application after the one they were posted under\n",
                     strays.load());
        ++failures;
    }
    owned.reset();
    if (failures == 0)
        std::fprintf(stderr, "every job stayed in its application\n");
    std::fflush(stderr);
    std::_Exit(failures == 0 ? 0 : 1);
}

} // namespace

// Run in a child by the test below, alone.
TEST(DispatchLifetime, DISABLED_OutliveApplications)
{
    outliveApplications();
}

TEST(DispatchLifetime, PostsNeverOutliveTheirApplicationNorReachTheNext)
{
    // A child of its own: it ends the application its main() made, and shares
    // no threads or pools with the tests that ran before it here.
    const TestSupport::ChildRun run = TestSupport::runAlone(QStringLiteral("DispatchLifetime.DISABLED_OutliveApplications"));
    EXPECT_EQ(run.status, 0) << run.output.constData();
    EXPECT_TRUE(run.output.contains("every job stayed in its application")) << run.output.constData();
}
