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
    Bundle::setMainBundlePathForTesting(buildBundle());
    TestSupport::FixtureTree tree;
    Defaults defaults(tree.filePath(QStringLiteral("defaults.conf")));
    QWindow window;
    window.resize(400, 300);
    window.show();
    AppDelegate delegate;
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
        // The socket appears during start-up, after the handlers are in place.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return QFileInfo::exists(session.socketPath()); }, std::chrono::seconds(60)));
        ::kill(pid_t(app.processId()), signal);
        ASSERT_TRUE(app.waitForFinished(20000));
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

    TestSupport::EnvGuard runtime("XDG_RUNTIME_DIR", tree.path().toUtf8());
    EXPECT_EQ(SingleInstance::serverNameFor(QStringLiteral("com.quenthalory.tidewisp")),
              tree.path() + QStringLiteral("/com.quenthalory.tidewisp-%1.instance").arg(::geteuid()));
    TestSupport::EnvGuard relative("XDG_RUNTIME_DIR", "relative/run");
    EXPECT_TRUE(SingleInstance::serverNameFor(QStringLiteral("x")).startsWith(QDir::tempPath() + QLatin1Char('/')));
}
