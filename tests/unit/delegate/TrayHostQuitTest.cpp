#include "AppDelegate.h"
#include "Platform/ChildProcess.h"
#include "TestSupport.h"
#include "TidewispApp.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QQuickWindow>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <optional>

// Ctrl+Q in the whole app, on a session bus of the test's own: the app asks
// the bus whether a tray host is there when the keys come. Each run is a child
// of this binary (the app, and a fake tray host beside it) started on a
// dbus-daemon that only this test talks to.

namespace {

const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
// What the app child's event loop returns when the test ends it after seeing
// the app hidden: only a loop that outlived the quit request gives it.
constexpr int kLoopOutlivedTheRequest = 5;

// The StatusNotifierWatcher a tray host registers with, telling whether a host
// is there. Takes the items the app's tray icon registers and drops them.
class FakeStatusNotifierWatcher : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ isStatusNotifierHostRegistered)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ registeredStatusNotifierItems)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)

public:
    explicit FakeStatusNotifierWatcher(bool hostRegistered) : m_hostRegistered(hostRegistered) {}
    bool isStatusNotifierHostRegistered() const { return m_hostRegistered; }
    QStringList registeredStatusNotifierItems() const { return m_items; }
    int protocolVersion() const { return 0; }

public slots:
    void RegisterStatusNotifierItem(const QString &service) { m_items.append(service); }
    void RegisterStatusNotifierHost(const QString &) {}

private:
    bool m_hostRegistered;
    QStringList m_items;
};

// A dbus-daemon of the test's own; it goes with this object.
struct PrivateBus
{
    PrivateBus()
    {
        ChildProcess::Launch launch;
        launch.program = QStringLiteral("dbus-daemon");
        launch.arguments = {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")};
        if (!daemon.start(launch))
            return;
        QByteArray out;
        TestSupport::waitUntil([&] {
            out += daemon.read(200);
            return out.contains('\n') || !daemon.running();
        }, std::chrono::seconds(30));
        if (out.contains('\n'))
            address = QString::fromUtf8(out.left(out.indexOf('\n')).trimmed());
    }
    ChildProcess daemon;
    QString address;
};

// Private home, config, data and run-time folders, offscreen, on `bus`.
QProcessEnvironment childEnvironment(const QTemporaryDir &dir, const QString &bus)
{
    for (const char *sub : {"home", "config", "data", "runtime"})
        QDir(dir.path()).mkpath(QString::fromLatin1(sub));
    QFile::setPermissions(dir.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("runtime")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus);
    return env;
}

ChildProcess::Launch childTest(const char *test, const QProcessEnvironment &env)
{
    return {QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_filter=TrayHostChild.") + QString::fromLatin1(test),
             QStringLiteral("--gtest_also_run_disabled_tests")},
            env,
            ChildProcess::Output::CapturedWithErrors};
}

// Reads `child` into `seen` until `line` has come, the child has ended or
// `timeout` has passed; true when the line came.
bool readUntil(ChildProcess &child, QByteArray &seen, const QByteArray &line, std::chrono::seconds timeout)
{
    TestSupport::waitUntil([&] {
        seen += child.read(200);
        return seen.contains(line) || !child.running();
    }, timeout);
    seen += child.read(0);
    return seen.contains(line);
}

// Reads `child` to its end (killed after `timeout`); its exit status.
int finish(ChildProcess &child, QByteArray &seen, std::chrono::seconds timeout)
{
    TestSupport::waitUntil([&] {
        seen += child.read(200);
        return !child.running();
    }, timeout);
    child.kill();
    const int status = child.wait();
    seen += child.read(0);
    return status;
}

void say(const char *line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

} // namespace

// The fake tray host, run only as a child: registers the watcher on the
// session bus and serves it until the parent ends it. With
// TIDEWISP_TEST_NO_HOST_BEHIND_WATCHER the watcher runs but tells of no host.
TEST(TrayHostChild, DISABLED_FakeHost)
{
    FakeStatusNotifierWatcher watcher(!qEnvironmentVariableIsSet("TIDEWISP_TEST_NO_HOST_BEHIND_WATCHER"));
    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), &watcher,
                                   QDBusConnection::ExportAllProperties | QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(bus.registerService(kWatcherService));
    say("tray host registered");
    // Only a guard against an orphan; the parent kills this child.
    QTimer::singleShot(std::chrono::minutes(3), [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

// The app as the program starts it, run only as a child. Once its window is
// on screen (and, with TIDEWISP_TEST_WAIT_FOR_HOST, once a tray host has come
// onto the bus) Ctrl+Q reaches the window from inside the running event loop.
TEST(TrayHostChild, DISABLED_App)
{
    TidewispApp app; // the real environment: the session bus is asked
    ASSERT_EQ(app.delegate()->applicationDidFinishLaunching(), AppDelegate::LaunchOutcome::Running);
    ASSERT_TRUE(app.start());
    QQuickWindow *window = app.mainWindow();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return window->isExposed(); }, std::chrono::seconds(60)));
    if (qEnvironmentVariableIsSet("TIDEWISP_TEST_WAIT_FOR_HOST")) {
        say("app running without a tray host");
        ASSERT_TRUE(TestSupport::waitUntil([] {
            return QDBusConnection::sessionBus().interface()->isServiceRegistered(kWatcherService).value();
        }, std::chrono::seconds(60)));
    }

    QTimer::singleShot(0, [&] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier);
        QCoreApplication::sendEvent(window, &press);
        if (app.delegate()->terminationGranted()) {
            say("quit request: the process ends");
            return;
        }
        if (!window->isVisible() && app.delegate()->activationPolicy() == AppDelegate::Accessory)
            say("quit request: the window is hidden");
        // A loop that goes on after the request runs this; one that the
        // request ended never does.
        QTimer::singleShot(0, [] {
            say("the event loop goes on after the quit request");
            QCoreApplication::exit(kLoopOutlivedTheRequest);
        });
    });
    // Only a guard against a hang.
    QTimer::singleShot(std::chrono::seconds(60), [] { QCoreApplication::exit(9); });
    const int code = QCoreApplication::exec();
    std::printf("event loop ended with %d\n", code);
    std::fflush(stdout);
}

TEST(TrayHostQuit, CtrlQEndsTheAppWhileNoTrayHostIsOnTheBusAndHidesItOtherwise)
{
    enum class Host { None, WatcherWithoutHost, FromTheStart, AfterTheAppStarted };
    struct Case
    {
        const char *name;
        Host host;
        bool ends;
    };
    const Case cases[] = {
        {"no tray host", Host::None, true},
        {"a watcher that has no tray host", Host::WatcherWithoutHost, true},
        {"a tray host from the start", Host::FromTheStart, false},
        {"a tray host registered after the app started", Host::AfterTheAppStarted, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PrivateBus bus;
        ASSERT_FALSE(bus.address.isEmpty()) << "dbus-daemon did not start";
        QTemporaryDir dir;
        QProcessEnvironment env = childEnvironment(dir, bus.address);

        ChildProcess host;
        QByteArray hostOut;
        const auto startHost = [&] {
            ASSERT_TRUE(host.start(childTest("DISABLED_FakeHost", env)));
            ASSERT_TRUE(readUntil(host, hostOut, "tray host registered", std::chrono::seconds(60))) << hostOut.toStdString();
        };
        if (c.host == Host::WatcherWithoutHost)
            env.insert(QStringLiteral("TIDEWISP_TEST_NO_HOST_BEHIND_WATCHER"), QStringLiteral("1"));
        if (c.host == Host::FromTheStart || c.host == Host::WatcherWithoutHost)
            startHost();
        if (c.host == Host::AfterTheAppStarted)
            env.insert(QStringLiteral("TIDEWISP_TEST_WAIT_FOR_HOST"), QStringLiteral("1"));

        ChildProcess app;
        QByteArray out;
        ASSERT_TRUE(app.start(childTest("DISABLED_App", env)));
        if (c.host == Host::AfterTheAppStarted) {
            ASSERT_TRUE(readUntil(app, out, "app running without a tray host", std::chrono::seconds(90))) << out.toStdString();
            startHost();
        }
        const int status = finish(app, out, std::chrono::seconds(120));
        // For the record: the run's own lines.
        std::printf("[%s] exit status %d\n", c.name, status);
        for (const QByteArray &line : out.split('\n'))
            if (line.startsWith("quit request") || line.contains("event loop") || line.startsWith("app running"))
                std::printf("  %s\n", line.constData());
        EXPECT_EQ(status, 0) << out.toStdString();
        if (c.ends) {
            EXPECT_TRUE(out.contains("quit request: the process ends")) << out.toStdString();
            EXPECT_TRUE(out.contains("event loop ended with 0\n")) << out.toStdString();
            EXPECT_FALSE(out.contains("the event loop goes on")) << out.toStdString();
        } else {
            EXPECT_TRUE(out.contains("quit request: the window is hidden")) << out.toStdString();
            EXPECT_TRUE(out.contains("the event loop goes on after the quit request")) << out.toStdString();
            EXPECT_TRUE(out.contains(QByteArray("event loop ended with ") + QByteArray::number(kLoopOutlivedTheRequest)))
                << out.toStdString();
        }
    }
}

#include "TrayHostQuitTest.moc"
