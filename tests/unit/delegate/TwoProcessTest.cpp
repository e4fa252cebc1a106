#include "AppDelegate.h"
#include "Platform/Bundle.h"
#include "Platform/Defaults.h"
#include "Platform/SingleInstance.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QWindow>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <memory>
#include <unistd.h>

// These tests start the real program from the build tree's bundle (not
// installed: it is not under /Applications) beside a first copy.

namespace {

QString buildBundle()
{
    return qEnvironmentVariable("TIDEWISP_BUILD_BUNDLE");
}

QString programPath()
{
    return buildBundle() + QStringLiteral("/Contents/MacOS/Tidewisp");
}

// A private home, config, data and run-time folder for the started copies.
struct Session
{
    Session()
    {
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        for (const char *sub : {"home", "config", "data", "runtime"})
            QDir(dir.path()).mkpath(QString::fromLatin1(sub));
        QFile::setPermissions(runtime(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    QString runtime() const { return dir.filePath(QStringLiteral("runtime")); }
    // The socket the program derives from its bundle identifier and our uid.
    QString socketPath() const { return runtime() + QStringLiteral("/com.quenthalory.tidewisp-%1.instance").arg(::geteuid()); }

    QTemporaryDir dir;
    QProcessEnvironment env;
};

bool waitForOutput(QProcess &process, QByteArray &seen, const QByteArray &line, std::chrono::milliseconds timeout)
{
    return TestSupport::waitUntil([&] {
        seen += process.readAllStandardOutput();
        return seen.contains(line) || process.state() == QProcess::NotRunning;
    }, timeout) && seen.contains(line);
}

} // namespace

// The first copy of the two-process test; run only as a child process (it is
// disabled in a normal run). It uses the build bundle so that it derives the
// same socket as the program does.
TEST(DelegateChild, DISABLED_FirstCopy)
{
    TestSupport::FixtureTree tree;
    Defaults defaults(tree.filePath(QStringLiteral("defaults.conf")));
    QWindow window;
    window.resize(400, 300);
    window.show();
    AppDelegate delegate;
    delegate.setMainBundlePath(buildBundle());
    delegate.setDefaults(&defaults);
    ASSERT_EQ(delegate.applicationDidFinishLaunching(), AppDelegate::LaunchOutcome::Running);
    delegate.hideApp();
    ASSERT_FALSE(window.isVisible());
    std::printf("first copy ready\n");
    std::fflush(stdout);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return window.isVisible(); }, std::chrono::seconds(90)));
    EXPECT_EQ(delegate.activationPolicy(), AppDelegate::Regular);
    std::printf("first copy shown\n");
    std::fflush(stdout);
}

TEST(TwoProcesses, ASecondCopyNotInstalledShowsTheFirstAndEnds)
{
    ASSERT_TRUE(QFileInfo(programPath()).isExecutable()) << "build the Tidewisp target first: " << programPath().toStdString();
    Session session;

    QProcess first;
    first.setProcessEnvironment(session.env);
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=DelegateChild.DISABLED_FirstCopy"), QStringLiteral("--gtest_also_run_disabled_tests")});
    QByteArray firstOut;
    ASSERT_TRUE(waitForOutput(first, firstOut, "first copy ready", std::chrono::seconds(60))) << firstOut.toStdString();
    EXPECT_TRUE(QFileInfo::exists(session.socketPath()));

    QProcess second;
    second.setProcessEnvironment(session.env);
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.start(programPath(), {});
    ASSERT_TRUE(second.waitForFinished(90000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);

    EXPECT_TRUE(waitForOutput(first, firstOut, "first copy shown", std::chrono::seconds(30))) << firstOut.toStdString();
    ASSERT_TRUE(first.state() == QProcess::NotRunning || first.waitForFinished(30000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0) << firstOut.toStdString();
    // Ending, the first copy takes its socket with it.
    EXPECT_FALSE(QFileInfo::exists(session.socketPath()));
}

// A copy installed in /Applications (the bundle path faked) started while
// another copy runs; run only as a child process. It listens on the socket the
// parent names in TIDEWISP_TEST_INSTANCE_SOCKET.
TEST(DelegateChild, DISABLED_InstalledCopy)
{
    TestSupport::FixtureTree tree;
    Defaults defaults(tree.filePath(QStringLiteral("defaults.conf")));
    QWindow window;
    window.resize(400, 300);
    window.show();
    AppDelegate delegate;
    delegate.setMainBundlePath(QStringLiteral("/Applications/Tidewisp.app"));
    ASSERT_TRUE(delegate.isInstalled());
    delegate.setDefaults(&defaults);
    delegate.setInstanceServerName(qEnvironmentVariable("TIDEWISP_TEST_INSTANCE_SOCKET"));
    ASSERT_EQ(delegate.applicationDidFinishLaunching(), AppDelegate::LaunchOutcome::Running);
    delegate.hideApp();
    ASSERT_FALSE(window.isVisible());
    std::printf("installed copy running\n");
    std::fflush(stdout);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return window.isVisible(); }, std::chrono::seconds(90)));
    std::printf("installed copy shown\n");
    std::fflush(stdout);
}

TEST(TwoProcesses, AnInstalledCopyTakesOverOnceTheFirstIsGone)
{
    ASSERT_TRUE(QFileInfo(programPath()).isExecutable()) << "build the Tidewisp target first: " << programPath().toStdString();
    Session session;
    session.env.insert(QStringLiteral("TIDEWISP_TEST_INSTANCE_SOCKET"), session.socketPath());

    // The first copy: listening where the program looks.
    auto first = std::make_unique<SingleInstance>(session.socketPath());
    int firstAsked = 0;
    QObject::connect(first.get(), &SingleInstance::activationRequested, [&] { ++firstAsked; });
    ASSERT_FALSE(first->activateRunningCopyOrListen());

    QProcess installed;
    installed.setProcessEnvironment(session.env);
    installed.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    installed.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=DelegateChild.DISABLED_InstalledCopy"), QStringLiteral("--gtest_also_run_disabled_tests")});
    QByteArray out;
    ASSERT_TRUE(waitForOutput(installed, out, "installed copy running", std::chrono::seconds(60))) << out.toStdString();
    // It found the first copy, asked it to show itself and went on beside it.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return firstAsked == 1; }, std::chrono::seconds(10)));

    // The first copy quits: its socket goes with it, and the installed copy
    // puts its own in place.
    first.reset();
    ASSERT_FALSE(QFileInfo::exists(session.socketPath()));
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        out += installed.readAllStandardOutput();
        return QFileInfo::exists(session.socketPath()) || installed.state() == QProcess::NotRunning;
    }, std::chrono::seconds(30)) && QFileInfo::exists(session.socketPath())) << out.toStdString();

    // A later launch of a copy that is not installed finds the installed one,
    // shows it and ends.
    QProcess later;
    later.setProcessEnvironment(session.env);
    later.setProcessChannelMode(QProcess::ForwardedChannels);
    later.start(programPath(), {});
    ASSERT_TRUE(later.waitForFinished(90000));
    EXPECT_EQ(later.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(later.exitCode(), 0);

    EXPECT_TRUE(waitForOutput(installed, out, "installed copy shown", std::chrono::seconds(30))) << out.toStdString();
    ASSERT_TRUE(installed.state() == QProcess::NotRunning || installed.waitForFinished(30000));
    EXPECT_EQ(installed.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(installed.exitCode(), 0) << out.toStdString();
}

TEST(TwoProcesses, TermAndInterruptEndTheProgramAtOnce)
{
    ASSERT_TRUE(QFileInfo(programPath()).isExecutable()) << "build the Tidewisp target first: " << programPath().toStdString();
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        Session session;
        QProcess app;
        app.setProcessEnvironment(session.env);
        app.setProcessChannelMode(QProcess::ForwardedChannels);
        app.start(programPath(), {});
        ASSERT_TRUE(app.waitForStarted());
        // The socket appears during start-up, after the handlers are in
        // place and before the interface loads: the signal comes while the
        // main thread is busy loading and drawing, and must not wait for it.
        ASSERT_TRUE(TestSupport::waitUntil([&] {
            return QFileInfo::exists(session.socketPath()) || app.state() == QProcess::NotRunning;
        }, std::chrono::seconds(120)));
        ASSERT_EQ(app.state(), QProcess::Running);
        ::kill(pid_t(app.processId()), signal);
        // Only a guard against a hang; the program ends as soon as it runs.
        ASSERT_TRUE(app.waitForFinished(120000));
        EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(app.exitCode(), 0);
    }
}

TEST(SingleInstance, AStaleSocketFileIsReplacedAndTheNameIsPerUser)
{
    TestSupport::FixtureTree tree;
    const QString name = tree.write(QStringLiteral("left-behind.instance"), "a crashed copy's socket");
    SingleInstance instance(name);
    EXPECT_FALSE(instance.activateRunningCopyOrListen());
    EXPECT_TRUE(instance.isListening());

    SingleInstance::Environment env;
    env.tempFolder = tree.mkdir(QStringLiteral("tmp"));
    TestSupport::EnvGuard runtime("XDG_RUNTIME_DIR", tree.path().toUtf8());
    EXPECT_EQ(SingleInstance::placeFor(QStringLiteral("com.quenthalory.tidewisp"), env).serverName,
              tree.path() + QStringLiteral("/com.quenthalory.tidewisp-%1.instance").arg(::geteuid()));
    TestSupport::EnvGuard relative("XDG_RUNTIME_DIR", "relative/run");
    EXPECT_EQ(SingleInstance::placeFor(QStringLiteral("x"), env).serverName,
              env.tempFolder + QStringLiteral("/tidewisp-%1/x-%1.instance").arg(::geteuid()));
}
