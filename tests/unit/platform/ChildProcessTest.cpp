#include "Platform/ChildProcess.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace {

ChildProcess::Launch launch(const QString &program, const QStringList &arguments = {})
{
    return {program, arguments, {}, ChildProcess::Output::Captured};
}

ChildProcess::Finished shell(const QString &script, ChildProcess::Output output = ChildProcess::Output::Captured,
                             const QProcessEnvironment &environment = {})
{
    return ChildProcess::run({QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script}, environment, output});
}

} // namespace

TEST(ChildProcess, OutputStreamsAndExitStatus)
{
    struct Case
    {
        const char *script;
        ChildProcess::Output output;
        QByteArray expected;
        int status;
    };
    const Case cases[] = {
        {"printf out; printf err >&2; exit 3", ChildProcess::Output::Captured, "out", 3},
        {"printf out; printf err >&2", ChildProcess::Output::CapturedWithErrors, "outerr", 0},
        {"printf out", ChildProcess::Output::Inherited, "", 0},
        {"kill -9 $$", ChildProcess::Output::Captured, "", -1},
        // More than a pipe holds: the child never waits on its reader.
        {"head -c 1048576 /dev/zero | tr '\\0' x", ChildProcess::Output::Captured, QByteArray(1 << 20, 'x'), 0},
        // Arguments are one each, never split or expanded by a shell of ours.
        {"printf '%s|' \"$0\"", ChildProcess::Output::Captured, "/bin/sh|", 0},
    };
    for (const Case &c : cases) {
        const ChildProcess::Finished run = shell(QString::fromUtf8(c.script), c.output);
        EXPECT_TRUE(run.started) << c.script;
        EXPECT_EQ(run.output, c.expected) << c.script;
        EXPECT_EQ(run.exitStatus, c.status) << c.script;
    }
    const ChildProcess::Finished spaced = ChildProcess::run(
        launch(QStringLiteral("/usr/bin/printf"), {QStringLiteral("[%s]"), QStringLiteral("a b;$(x)"), QStringLiteral("*")}));
    EXPECT_EQ(spaced.output, "[a b;$(x)][*]");
}

TEST(ChildProcess, AProgramThatCannotStartSaysWhy)
{
    const ChildProcess::Finished missing = ChildProcess::run(launch(QStringLiteral("/nonexistent/tool")));
    EXPECT_FALSE(missing.started);
    EXPECT_EQ(missing.error, QStringLiteral("No such file or directory"));
    EXPECT_EQ(missing.exitStatus, -1);
    const ChildProcess::Finished unnamed = ChildProcess::run(launch(QStringLiteral("no-such-tool-anywhere")));
    EXPECT_FALSE(unnamed.started);
    EXPECT_FALSE(unnamed.error.isEmpty());
    const ChildProcess::Finished byName = ChildProcess::run(launch(QStringLiteral("true")));
    EXPECT_TRUE(byName.started);
    EXPECT_EQ(byName.exitStatus, 0);

    ChildProcess twice;
    ASSERT_TRUE(twice.start(launch(QStringLiteral("true"))));
    QString why;
    EXPECT_FALSE(twice.start(launch(QStringLiteral("true")), &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(twice.wait(), 0);
}

// The child gets what it is meant to and nothing more: input from /dev/null,
// no descriptor of ours (close-on-exec or not), the given environment only,
// default signal handling with nothing blocked.
TEST(ChildProcess, TheChildInheritsOnlyWhatIsMeant)
{
    const int leaked = ::fcntl(::open("/dev/null", O_RDONLY), F_DUPFD, 100);
    ASSERT_GE(leaked, 100);
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGTERM);
    sigset_t old;
    ASSERT_EQ(::pthread_sigmask(SIG_BLOCK, &blocked, &old), 0);
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction oldPipe = {};
    ::sigaction(SIGPIPE, &ignore, &oldPipe);

    const auto output = [](const char *program, QStringList arguments, const QProcessEnvironment &environment = {}) {
        const ChildProcess::Finished run = ChildProcess::run({QString::fromUtf8(program), arguments, environment, ChildProcess::Output::Captured});
        EXPECT_TRUE(run.started) << program << ": " << qPrintable(run.error);
        return run.output;
    };
    const QByteArray input = output("/bin/readlink", {QStringLiteral("/proc/self/fd/0")});
    const QByteArray descriptors = output("/bin/ls", {QStringLiteral("/proc/self/fd")}); // 3: ls's own listing
    QProcessEnvironment only;
    only.insert(QStringLiteral("ONLY"), QStringLiteral("this"));
    const QByteArray environment = output("/usr/bin/env", {}, only);
    const QByteArray signalState = output("/bin/grep", {QStringLiteral("-E"), QStringLiteral("^Sig(Blk|Ign)"),
                                                        QStringLiteral("/proc/self/status")});

    ::sigaction(SIGPIPE, &oldPipe, nullptr);
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
    ::close(leaked);
    EXPECT_EQ(input.toStdString(), "/dev/null\n");
    EXPECT_EQ(descriptors.toStdString(), "0\n1\n2\n3\n");
    EXPECT_EQ(environment.toStdString(), "ONLY=this\n");
    // The standard signals (1 to 31); glibc's spawn keeps the two it reserves
    // for itself (32, 33) ignored.
    const QList<QByteArray> masks = signalState.split('\n');
    ASSERT_GE(masks.size(), 2) << signalState.constData();
    for (const QByteArray &line : masks.mid(0, 2))
        EXPECT_EQ(line.mid(line.indexOf('\t') + 1).toULongLong(nullptr, 16) & 0x7fffffffULL, 0u) << line.constData();
}

TEST(ChildProcess, ReadsAsItComesAndEndsWithTheChild)
{
    ChildProcess child;
    // The child waits for nothing but its own end: a first line, then a
    // sleep that only a kill ends.
    ASSERT_TRUE(child.start(launch(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("echo first; exec sleep 600")})));
    QByteArray seen;
    while (!seen.contains('\n'))
        seen += child.read(-1);
    EXPECT_EQ(seen, "first\n");
    EXPECT_TRUE(child.running());
    child.kill();
    EXPECT_EQ(child.wait(), -1);
    EXPECT_FALSE(child.running());
    EXPECT_TRUE(child.read(-1).isEmpty()) << "nothing is left to wait for";

    // A descendant still holding the output does not hold up the end.
    const ChildProcess::Finished run = shell(QStringLiteral("sleep 600 & echo $!"));
    EXPECT_EQ(run.exitStatus, 0);
    const pid_t descendant = run.output.trimmed().toInt();
    ASSERT_GT(descendant, 0) << run.output.constData();
    ::kill(descendant, SIGKILL);

    // gather() keeps the output flowing while its reader pauses, and stops
    // at the child's end.
    ChildProcess chatty;
    ASSERT_TRUE(chatty.start(launch(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("head -c 300000 /dev/zero")})));
    while (chatty.running())
        chatty.gather(60000);
    EXPECT_EQ(chatty.read(0).size(), 300000);
    EXPECT_EQ(chatty.wait(), 0);
}

// Children started from several threads at once, then plain locked work on
// threads: under ThreadSanitizer a child that ran code of ours in this
// process's memory leaves its records corrupt, and this reports a race
// between accesses under one mutex.
TEST(ChildProcess, ChildrenStartedFromThreadsLeaveThisProcessWhole)
{
    std::vector<std::thread> starters;
    for (int i = 0; i < 4; ++i)
        starters.emplace_back([] {
            for (int n = 0; n < 5; ++n)
                EXPECT_EQ(ChildProcess::run(launch(QStringLiteral("true"))).exitStatus, 0);
        });
    for (std::thread &t : starters)
        t.join();

    std::mutex mutex;
    int counter = 0;
    std::vector<std::thread> workers;
    for (int i = 0; i < 4; ++i)
        workers.emplace_back([&] {
            for (int n = 0; n < 1000; ++n) {
                std::lock_guard lock(mutex);
                ++counter;
            }
        });
    for (std::thread &t : workers)
        t.join();
    EXPECT_EQ(counter, 4000);
}
