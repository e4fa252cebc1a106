#include "Pages/Monitor/MonitorPageFlow.h"

#include "ManualFlowTimer.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QObject>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Stands in for the view model and the shared state: writes every call into
// one log, so the order across the two shows.
class CallLog : public MonitorSampling
{
    Q_OBJECT
public:
    QStringList calls;
    // Set by a test to take the page off screen from inside a call.
    std::function<void(const QString &)> during;

    void startMonitoring() override { record(QStringLiteral("startMonitoring")); }
    void update() override { record(QStringLiteral("update")); }
    Q_INVOKABLE void refreshStorageCategories() { record(QStringLiteral("refreshStorageCategories")); }

    void record(const QString &call)
    {
        calls << call;
        if (during)
            during(call);
    }
    int count(const QString &call) const { return int(calls.count(call)); }
};

// Runs the event-loop turn in which a page that came on screen appears.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

struct Page
{
    ManualFlowTimer *clock = nullptr;
    CallLog log;
    std::unique_ptr<MonitorPageFlow> flow;

    Page()
    {
        auto timer = std::make_unique<ManualFlowTimer>();
        clock = timer.get();
        flow = std::make_unique<MonitorPageFlow>(std::move(timer));
        flow->setViewModel(&log);
        flow->setAppState(&log);
        QObject::connect(flow.get(), &MonitorPageFlow::isVisibleChanged, &log,
                         [this] { log.calls << QStringLiteral("isVisible=%1").arg(flow->isVisible()); });
    }

    void show()
    {
        flow->setOnScreen(true);
        settle();
    }
};

TEST(MonitorPageFlow, AppearsInOrderThenTicksEveryTwoSeconds)
{
    Page page;
    EXPECT_FALSE(page.flow->isVisible());
    EXPECT_FALSE(page.flow->isTimerRunning());
    EXPECT_TRUE(page.log.calls.isEmpty());

    page.show();
    EXPECT_EQ(page.log.calls, QStringList({QStringLiteral("isVisible=1"), QStringLiteral("startMonitoring"),
                                           QStringLiteral("refreshStorageCategories")}));
    EXPECT_TRUE(page.flow->isVisible());
    EXPECT_TRUE(page.flow->isTimerRunning());
    EXPECT_EQ(page.clock->nextDue(), 2000);

    // The first tick comes 2 s after appearing, then one every 2 s; a tick
    // does nothing but update().
    page.clock->advance(1999);
    EXPECT_EQ(page.log.count(QStringLiteral("update")), 0);
    page.clock->advance(1);
    EXPECT_EQ(page.log.count(QStringLiteral("update")), 1);
    page.clock->advance(1999);
    EXPECT_EQ(page.log.count(QStringLiteral("update")), 1);
    page.clock->advance(1);
    EXPECT_EQ(page.log.count(QStringLiteral("update")), 2);
    page.clock->advance(6000);
    EXPECT_EQ(page.log.count(QStringLiteral("update")), 5);
    EXPECT_EQ(page.log.calls.size(), 3 + 5);
    EXPECT_EQ(page.log.count(QStringLiteral("startMonitoring")), 1);
    EXPECT_EQ(page.clock->pending(), 1);
}

TEST(MonitorPageFlow, LeavingStopsTheTimerAndComingBackStartsAgain)
{
    Page page;
    page.show();
    page.clock->advance(4000);
    ASSERT_EQ(page.log.count(QStringLiteral("update")), 2);

    page.flow->setOnScreen(false);
    EXPECT_FALSE(page.flow->isTimerRunning());
    EXPECT_EQ(page.clock->pending(), 0);
    page.clock->advance(60000);
    EXPECT_EQ(page.log.count(QStringLiteral("update")), 2);
    // The entrance flag stays: cards that entered do not enter again.
    EXPECT_TRUE(page.flow->isVisible());

    // Back on screen: monitoring starts again and a fresh 2 s timer runs,
    // counted from the return, not from the old ticks.
    page.clock->advance(500);
    page.log.calls.clear();
    page.show();
    EXPECT_EQ(page.log.calls, QStringList({QStringLiteral("startMonitoring"), QStringLiteral("refreshStorageCategories")}));
    EXPECT_EQ(page.clock->nextDue(), 2000);
    page.clock->advance(2000);
    EXPECT_EQ(page.log.count(QStringLiteral("update")), 1);
    EXPECT_EQ(page.flow->appearCount(), 2);

    // The same value again changes nothing.
    page.show();
    EXPECT_EQ(page.log.count(QStringLiteral("startMonitoring")), 1);
    EXPECT_EQ(page.clock->pending(), 1);
}


// A flow QML made moves onto a test's timer: the pending tick leaves the old
// timer and comes a whole interval after the move on the new one.
TEST(MonitorPageFlow, MovesItsPendingTickOntoAnotherTimer)
{
    Page page;
    page.show();
    page.clock->advance(1500);
    auto next = std::make_unique<ManualFlowTimer>();
    ManualFlowTimer *stepped = next.get();
    page.flow->setTimer(std::move(next));
    page.clock = stepped; // the old timer went with the move
    EXPECT_TRUE(page.flow->isTimerRunning());
    EXPECT_EQ(stepped->nextDue(), 2000);
    stepped->advance(2000);
    EXPECT_EQ(page.log.count(QStringLiteral("update")), 1);
    EXPECT_EQ(stepped->nextDue(), 2000);

    // Off screen, a move schedules nothing.
    page.flow->setOnScreen(false);
    auto idle = std::make_unique<ManualFlowTimer>();
    ManualFlowTimer *quiet = idle.get();
    page.flow->setTimer(std::move(idle));
    EXPECT_EQ(quiet->pending(), 0);
    EXPECT_FALSE(page.flow->isTimerRunning());
}

TEST(MonitorPageFlow, GoingOffScreenDuringAppearOrTickStartsNoTimer)
{
    Page page;
    page.log.during = [&page](const QString &call) {
        if (call == QLatin1String("startMonitoring"))
            page.flow->setOnScreen(false);
    };
    page.show();
    EXPECT_FALSE(page.flow->isTimerRunning());
    EXPECT_EQ(page.clock->pending(), 0);

    page.log.during = [&page](const QString &call) {
        if (call == QLatin1String("update"))
            page.flow->setOnScreen(false);
    };
    page.show();
    page.clock->advance(2000);
    EXPECT_EQ(page.log.count(QStringLiteral("update")), 1);
    EXPECT_FALSE(page.flow->isTimerRunning());
    page.clock->advance(10000);
    EXPECT_EQ(page.log.count(QStringLiteral("update")), 1);
}

TEST(MonitorPageFlow, AppearsOnceTheStateHasSettled)
{
    Page page;
    // Shown and hidden within one turn: nothing happens.
    page.flow->setOnScreen(true);
    page.flow->setOnScreen(false);
    settle();
    EXPECT_TRUE(page.log.calls.isEmpty());
    EXPECT_FALSE(page.flow->isVisible());

    // A window restored through a passing state: one appearance.
    page.flow->setOnScreen(true);
    page.flow->setOnScreen(false);
    page.flow->setOnScreen(true);
    EXPECT_TRUE(page.log.calls.isEmpty());
    settle();
    EXPECT_EQ(page.log.count(QStringLiteral("startMonitoring")), 1);
    EXPECT_EQ(page.flow->appearCount(), 1);
    EXPECT_EQ(page.clock->pending(), 1);

    // Leaving is at once.
    page.flow->setOnScreen(false);
    EXPECT_EQ(page.clock->pending(), 0);
    EXPECT_FALSE(page.flow->isTimerRunning());
}

TEST(MonitorPageFlow, WorksWithoutAViewModelOrState)
{
    auto timer = std::make_unique<ManualFlowTimer>();
    ManualFlowTimer *clock = timer.get();
    MonitorPageFlow flow(std::move(timer));
    flow.setOnScreen(true);
    settle();
    EXPECT_TRUE(flow.isVisible());
    clock->advance(4000);
    EXPECT_TRUE(flow.isTimerRunning());
    flow.setOnScreen(false);
    EXPECT_EQ(clock->pending(), 0);
}

TEST(MonitorPageFlow, MadeByQmlItWaitsOneTurnAfterCompletion)
{
    Page page;
    page.flow->classBegin();
    page.flow->setOnScreen(true);
    settle();
    EXPECT_TRUE(page.log.calls.isEmpty());
    page.flow->componentComplete();
    EXPECT_TRUE(page.log.calls.isEmpty());
    EXPECT_FALSE(page.flow->isVisible());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return page.flow->isVisible(); }));
    EXPECT_EQ(page.log.count(QStringLiteral("startMonitoring")), 1);
    EXPECT_TRUE(page.flow->isTimerRunning());
}

} // namespace

#include "MonitorPageFlowTest.moc"
