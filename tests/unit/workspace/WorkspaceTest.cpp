#include "Platform/Workspace.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QObject>

#include <gtest/gtest.h>

// The reveal over a private bus: ctest starts every test binary inside
// dbus-run-session, so the session bus here is the test's own. A small fake
// file manager registers the FileManager1 name on it.
namespace {

class FakeFileManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    QList<QStringList> calls;
    QStringList startupIds;
public slots:
    void ShowItems(const QStringList &uris, const QString &startupId)
    {
        calls.append(uris);
        startupIds.append(startupId);
    }
};

// Its own connection, so that the call really travels through the bus.
QDBusConnection serviceBus()
{
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-file-manager"));
}

} // namespace

TEST(Workspace, RevealSendsShowItemsWithTheFileUrlAndFallsBackWithoutAFileManager)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        GTEST_SKIP() << "no session bus (run through ctest, inside dbus-run-session)";
    QDBusConnection service = serviceBus();
    ASSERT_TRUE(service.isConnected());

    QList<QUrl> opened;
    Workspace::Environment env;
    env.openUrl = [&](const QUrl &url) {
        opened.append(url);
        return true;
    };

    // No file manager: the parent folder opens.
    ASSERT_FALSE(bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.FileManager1")).value());
    EXPECT_TRUE(Workspace::revealInFileManager(QStringLiteral("/home/user/.cache/com.example.Notes #1"), env));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(QStringLiteral("/home/user/.cache")));
    // Nor an opener: nothing opens, and the caller hears so.
    EXPECT_FALSE(Workspace::revealInFileManager(QStringLiteral("/home/user/.cache/x"), Workspace::Environment{}));

    FakeFileManager manager;
    ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager,
                                       QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.FileManager1")));

    EXPECT_TRUE(Workspace::revealInFileManager(QStringLiteral("/home/user/.cache/com.example.Notes #1"), env));
    const QDeadlineTimer deadline(30000);
    while (manager.calls.isEmpty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_EQ(manager.calls.size(), 1);
    EXPECT_EQ(manager.calls[0], QStringList{QStringLiteral("file:///home/user/.cache/com.example.Notes%20%231")});
    EXPECT_EQ(manager.startupIds[0], QString());
    EXPECT_EQ(opened.size(), 1); // no fallback this time

    EXPECT_FALSE(Workspace::revealInFileManager(QString(), env));
    service.unregisterService(QStringLiteral("org.freedesktop.FileManager1"));
    QDBusConnection::disconnectFromBus(QStringLiteral("fake-file-manager"));
}

#include "WorkspaceTest.moc"
