/*
 * Sends notifications over a real session D-Bus and needs dbus-run-session. The first test runs
 * while nothing owns the notification service name. It expects each failure to be logged as an
 * error in the "notifications" category and not to stop the test. The second test registers
 * FakeNotificationServer and triggers a cap check, then inspects the Notify call that arrives: app
 * name, title, body, timeout and a per-notice request-id hint. It also checks that the shared
 * notifier asks for capabilities only once.
 */
#include "Platform/Log.h"
#include "Platform/Notifications.h"
#include "Services/DataUsage/DataUsageCap.h"
#include "Services/DataUsage/DataUsageNotifier.h"
#include "UsageTestSupport.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace UsageTest;

namespace {

// A stand-in for the desktop's notification server, on its own bus connection
// so that calls travel through the session bus like real ones.
class FakeNotificationServer : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    // The Notify arguments kept for inspection; the icon and the actions are dropped.
    struct Received
    {
        QString appName;
        uint replacesId;
        QString summary;
        QString body;
        QVariantMap hints;
        int expireTimeout;
    };

    // The connection has its own name, so the destructor can close exactly this connection.
    // registered() is true only if both the object path and the service name were taken.
    FakeNotificationServer()
        : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-notification-server")))
    {
        m_registered = m_bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this,
                                            QDBusConnection::ExportAllSlots)
            && m_bus.registerService(QStringLiteral("org.freedesktop.Notifications"));
    }
    // The service name is released before the object is removed and the connection closed, so the
    // bus keeps no server once the test ends.
    ~FakeNotificationServer() override
    {
        m_bus.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
        m_bus.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-notification-server"));
    }

    bool registered() const { return m_registered; }
    QList<Received> received;
    int capabilityRequests = 0;

public slots:
    // Counts the calls so that a test can prove the capability query is not repeated for each
    // notice.
    QStringList GetCapabilities()
    {
        ++capabilityRequests;
        return {QStringLiteral("body"), QStringLiteral("sound")};
    }
    uint Notify(const QString &appName, uint replacesId, const QString &appIcon, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &hints, int expireTimeout)
    {
        Q_UNUSED(appIcon);
        Q_UNUSED(actions);
        received.append({appName, replacesId, summary, body, hints, expireTimeout});
        // The returned id is the number of notices received so far, so ids start at 1 and each
        // notice gets a new one.
        return uint(received.size());
    }

private:
    QDBusConnection m_bus;
    bool m_registered = false;
};

} // namespace

TEST(DataUsageNotifier, MissingNotificationServiceIsLoggedNotFatal)
{
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "run under dbus-run-session";
    Log::TestSink sink;
    Notifications center;
    center.requestAuthorization();
    center.post({QStringLiteral("Tidewisp"), QStringLiteral("Data Usage 80%"), QStringLiteral("body"), {}, {}});
    // Notifications fail asynchronously, so the test waits until at least two log records have
    // arrived before checking that all of them are errors.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return sink.records().size() >= 2; }));
    for (const auto &r : sink.records()) {
        EXPECT_EQ(r.priority, int(Log::Error));
        EXPECT_EQ(r.category, QStringLiteral("notifications"));
    }
    // The last record names the posted title, which ties the logged failure to this notice.
    EXPECT_TRUE(sink.records().last().message.contains(QStringLiteral("Data Usage 80%")));
}

TEST(DataUsageNotifier, TheCapNoticeArrivesAtTheNotificationServer)
{
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "run under dbus-run-session";
    FakeNotificationServer server;
    ASSERT_TRUE(server.registered());

    StoreFixture f;
    f.clock.set(at(2026, 6, 20, 12, 0));
    auto store = f.make();
    UsageData data;
    // One record for today with a 50 GB cap: 41.37e9 / 50e9 is 82.74 %, which crosses the 80
    // threshold and prints 82 in the body.
    data.dailyRecords = {day(midnight(2026, 6, 20), 41'370'000'000)};
    data.dataCapGB = 50;
    store->setData(data);

    // No notifier given: the shared desktop notifier is made now and posts.
    ASSERT_EQ(DataUsageCap::check(*store), 80);
    // D-Bus delivery is asynchronous, so the test waits for the server's slot to run.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return server.received.size() == 1; }));
    const auto n = server.received[0];
    EXPECT_EQ(n.appName, QStringLiteral("Tidewisp"));
    EXPECT_EQ(n.replacesId, 0u);
    EXPECT_EQ(n.summary, QStringLiteral("Data Usage 80%"));
    EXPECT_EQ(n.body, QStringLiteral("You've used 82% of your 50 GB monthly cap."));
    // replacesId 0 asks for a new notification rather than replacing one, and an expire timeout of
    // -1 leaves the duration to the server.
    EXPECT_EQ(n.expireTimeout, -1);
    // The hint must be the fixed prefix followed by an uppercase hexadecimal UUID in 8-4-4-4-12
    // groups.
    const QRegularExpression id(QStringLiteral(
        "^tidewisp\\.data-usage\\.[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    EXPECT_TRUE(id.match(n.hints.value(QStringLiteral("x-tidewisp-request-id")).toString()).hasMatch())
        << n.hints.value(QStringLiteral("x-tidewisp-request-id")).toString().toStdString();

    // The service was asked once, when the notifier was made.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return server.capabilityRequests == 1; }));

    // Every notice carries its own identifier.
    DataUsageNotifier::shared().notify(QStringLiteral("t"), QStringLiteral("b"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return server.received.size() == 2; }));
    EXPECT_NE(server.received[1].hints.value(QStringLiteral("x-tidewisp-request-id")),
              n.hints.value(QStringLiteral("x-tidewisp-request-id")));
    // Still one capability request after a second notice, so the shared notifier is reused and not
    // rebuilt.
    EXPECT_EQ(server.capabilityRequests, 1);
}

#include "DataUsageNotifierTest.moc"
