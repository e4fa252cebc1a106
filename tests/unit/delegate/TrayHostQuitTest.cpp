#include "AppDelegate.h"
#include "Platform/ChildProcess.h"
#include "TestSupport.h"
#include "TidewispApp.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QQuickWindow>
#include <QSocketNotifier>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Ctrl+Q in the whole app, on a session bus of the test's own, on the X
// server of the test's own (offscreen, Qt makes no tray icon at all): the app
// makes its tray icon once a host is there, and Ctrl+Q hides it only while
// that icon can be on screen. Each run is a child of this binary (the app, and
// a stand-in tray watcher beside it) started on a dbus-daemon that only this
// test talks to; the test tells the app child when to take Ctrl+Q.

namespace {

const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");
// What the app child's event loop returns when the test ends it after seeing
// the app hidden: only a loop that outlived the quit request gives it.
constexpr int kLoopOutlivedTheRequest = 5;

void say(const QByteArray &line)
{
    std::printf("%s\n", line.constData());
    std::fflush(stdout);
}

// The StatusNotifierWatcher a tray host registers with, telling whether a host
// is there. Tells the test of each question about the host, of each item
// registered with it, and of a host registering.
class FakeStatusNotifierWatcher : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ isStatusNotifierHostRegistered)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ registeredStatusNotifierItems)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)

public:
    explicit FakeStatusNotifierWatcher(bool hostRegistered) : m_hostRegistered(hostRegistered) {}
    bool isStatusNotifierHostRegistered() const
    {
        say("host asked");
        return m_hostRegistered;
    }
    QStringList registeredStatusNotifierItems() const { return m_items; }
    int protocolVersion() const { return 0; }

public slots:
    void RegisterStatusNotifierItem(const QString &service)
    {
        m_items.append(service);
        say("item registered: " + service.toUtf8());
    }
    void RegisterStatusNotifierHost(const QString &)
    {
        m_hostRegistered = true;
        say("host registered");
        emit StatusNotifierHostRegistered();
    }

signals:
    void StatusNotifierHostRegistered();

private:
    bool m_hostRegistered;
    QStringList m_items;
};

// A watcher that hangs: it takes every call and never answers.
class SilentStatusNotifierWatcher : public QDBusVirtualObject
{
public:
    QString introspect(const QString &) const override { return {}; }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &) override
    {
        say("question arrived: " + message.interface().toUtf8() + '.' + message.member().toUtf8());
        return true;
    }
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

// The X server every app child of this binary draws on: one Xvfb, on a
// display number it picks itself, started at the first use and gone with the
// binary. Empty when it could not start.
QString privateDisplay()
{
    static ChildProcess server;
    static QString display = [] {
        ChildProcess::Launch launch;
        launch.program = QStringLiteral("Xvfb");
        launch.arguments = {QStringLiteral("-displayfd"),   QStringLiteral("1"),
                            QStringLiteral("-screen"),      QStringLiteral("0"),
                            QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                            QStringLiteral("tcp"),          QStringLiteral("-noreset")};
        if (!server.start(launch))
            return QString();
        QByteArray out;
        TestSupport::waitUntil(
            [&] {
                out += server.read(200);
                return out.contains('\n') || !server.running();
            },
            std::chrono::seconds(60));
        return out.contains('\n') ? QStringLiteral(":") + QString::fromUtf8(out.left(out.indexOf('\n')).trimmed())
                                  : QString();
    }();
    return display;
}

// Private home, config, data and run-time folders, on `bus`; offscreen (the
// watcher) or on `display` (the app).
QProcessEnvironment childEnvironment(const QTemporaryDir &dir, const QString &bus, const QString &display = {})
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
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus);
    if (display.isEmpty()) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    } else {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), display);
        // The tray is what is under test: the software scene graph draws the
        // same window in a third of the time a GL stack under the sanitizers
        // takes to start.
        env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    }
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

// A tray host registering with the watcher on the bus at `address`, as a
// panel does once it is up. True when the watcher took it.
bool registerHost(const QString &address)
{
    const QString name = QStringLiteral("tray-host-quit-test");
    bool taken = false;
    {
        QDBusConnection bus = QDBusConnection::connectToBus(address, name);
        const QDBusMessage reply =
            bus.call(QDBusMessage::createMethodCall(kWatcherService, kWatcherPath, kWatcherService,
                                                    QStringLiteral("RegisterStatusNotifierHost"))
                     << QStringLiteral("org.kde.StatusNotifierHost-test"));
        taken = reply.type() == QDBusMessage::ReplyMessage;
    }
    QDBusConnection::disconnectFromBus(name);
    return taken;
}

} // namespace

// The stand-in watcher, run only as a child: registers on the session bus and
// serves until the parent ends it. With TIDEWISP_TEST_NO_HOST_BEHIND_WATCHER
// it tells of no host until one registers; with TIDEWISP_TEST_SILENT_WATCHER it
// answers nothing at all.
TEST(TrayHostChild, DISABLED_FakeHost)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    FakeStatusNotifierWatcher watcher(!qEnvironmentVariableIsSet("TIDEWISP_TEST_NO_HOST_BEHIND_WATCHER"));
    SilentStatusNotifierWatcher silent;
    if (qEnvironmentVariableIsSet("TIDEWISP_TEST_SILENT_WATCHER"))
        ASSERT_TRUE(bus.registerVirtualObject(kWatcherPath, &silent, QDBusConnection::SubPath));
    else
        ASSERT_TRUE(bus.registerObject(kWatcherPath, &watcher,
                                       QDBusConnection::ExportAllProperties | QDBusConnection::ExportAllSlots
                                           | QDBusConnection::ExportAllSignals));
    ASSERT_TRUE(bus.registerService(kWatcherService));
    say("tray watcher registered");
    // Only a guard against an orphan; the parent kills this child.
    QTimer::singleShot(std::chrono::minutes(3), [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

// The app as the program starts it, run only as a child. Once its window is
// on screen it waits for a line on the FIFO TIDEWISP_TEST_CTRL_Q, read from
// its event loop: then Ctrl+Q reaches the window.
TEST(TrayHostChild, DISABLED_App)
{
    TidewispApp app; // the real environment: the session bus is asked
    ASSERT_EQ(app.delegate()->applicationDidFinishLaunching(), AppDelegate::LaunchOutcome::Running);
    ASSERT_TRUE(app.start());
    const int fifo = ::open(qgetenv("TIDEWISP_TEST_CTRL_Q").constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(fifo, 0);
    QQuickWindow *window = app.mainWindow();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return window->isExposed(); }, std::chrono::seconds(60)));
    say("window on screen");

    QSocketNotifier told(fifo, QSocketNotifier::Read);
    QObject::connect(&told, &QSocketNotifier::activated, [&] {
        char byte = 0;
        if (::read(fifo, &byte, 1) != 1)
            return;
        told.setEnabled(false);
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
    QTimer::singleShot(std::chrono::seconds(90), [] { QCoreApplication::exit(9); });
    const int code = QCoreApplication::exec();
    ::close(fifo);
    say("event loop ended with " + QByteArray::number(code));
}

TEST(TrayHostQuit, CtrlQEndsTheAppUnlessItsTrayIconIsOnScreenAndAHostThatComesLaterGetsTheIcon)
{
    const QString display = privateDisplay();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb did not start";
    enum class Watcher { None, WithoutHost, WithHost, WithHostAfterTheWindow, HostRegistersAfterTheWindow, Silent };
    struct Case
    {
        const char *name;
        Watcher watcher;
        bool ends;
    };
    const Case cases[] = {
        {"no tray host", Watcher::None, true},
        {"a watcher that has no tray host", Watcher::WithoutHost, true},
        {"a tray host from the start", Watcher::WithHost, false},
        {"a watcher and its host coming onto the bus once the window is on screen", Watcher::WithHostAfterTheWindow,
         false},
        {"a watcher from the start whose host registers once the window is on screen",
         Watcher::HostRegistersAfterTheWindow, false},
        {"a watcher that never answers", Watcher::Silent, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PrivateBus bus;
        ASSERT_FALSE(bus.address.isEmpty()) << "dbus-daemon did not start";
        QTemporaryDir dir;
        QProcessEnvironment watcherEnv = childEnvironment(dir, bus.address);
        QProcessEnvironment appEnv = childEnvironment(dir, bus.address, display);
        const QString ctrlQ = dir.filePath(QStringLiteral("ctrl-q"));
        ASSERT_EQ(::mkfifo(QFile::encodeName(ctrlQ).constData(), 0600), 0);
        appEnv.insert(QStringLiteral("TIDEWISP_TEST_CTRL_Q"), ctrlQ);

        ChildProcess watcher;
        QByteArray watcherOut;
        const auto startWatcher = [&] {
            ASSERT_TRUE(watcher.start(childTest("DISABLED_FakeHost", watcherEnv)));
            ASSERT_TRUE(readUntil(watcher, watcherOut, "tray watcher registered", std::chrono::seconds(60)))
                << watcherOut.toStdString();
        };
        if (c.watcher == Watcher::WithoutHost || c.watcher == Watcher::HostRegistersAfterTheWindow)
            watcherEnv.insert(QStringLiteral("TIDEWISP_TEST_NO_HOST_BEHIND_WATCHER"), QStringLiteral("1"));
        if (c.watcher == Watcher::Silent)
            watcherEnv.insert(QStringLiteral("TIDEWISP_TEST_SILENT_WATCHER"), QStringLiteral("1"));
        if (c.watcher != Watcher::None && c.watcher != Watcher::WithHostAfterTheWindow)
            startWatcher();

        ChildProcess app;
        QByteArray out;
        ASSERT_TRUE(app.start(childTest("DISABLED_App", appEnv)));
        ASSERT_TRUE(readUntil(app, out, "window on screen", std::chrono::seconds(90))) << out.toStdString();
        if (c.watcher == Watcher::WithHostAfterTheWindow)
            startWatcher();
        if (c.watcher == Watcher::HostRegistersAfterTheWindow) {
            // The app has asked and heard "no host" before the host comes.
            ASSERT_TRUE(readUntil(watcher, watcherOut, "host asked", std::chrono::seconds(60)))
                << watcherOut.toStdString();
            ASSERT_TRUE(registerHost(bus.address));
        }
        if (c.watcher == Watcher::Silent)
            ASSERT_TRUE(readUntil(watcher, watcherOut, "question arrived", std::chrono::seconds(60)))
                << watcherOut.toStdString();
        // With a host, the app's tray icon is on screen before the keys come.
        if (!c.ends)
            EXPECT_TRUE(readUntil(watcher, watcherOut, "item registered: ", std::chrono::seconds(60)))
                << watcherOut.toStdString();

        const int told = ::open(QFile::encodeName(ctrlQ).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(told, 0);
        ASSERT_EQ(::write(told, "q", 1), 1);
        ::close(told);
        // A watcher that hangs holds nothing up: Qt's own question about it
        // would hold the window for D-Bus's 25 s.
        const int status = finish(app, out, std::chrono::seconds(c.watcher == Watcher::Silent ? 10 : 90));
        // For the record: the run's own lines.
        std::printf("[%s] exit status %d\n", c.name, status);
        for (const QByteArray &line : out.split('\n'))
            if (line.startsWith("quit request") || line.contains("event loop") || line.startsWith("window on"))
                std::printf("  %s\n", line.constData());
        for (const QByteArray &line : watcherOut.split('\n'))
            if (line.startsWith("item registered") || line.startsWith("question arrived")
                || line.startsWith("host registered"))
                std::printf("  watcher: %s\n", line.constData());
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
