/*
 * Spawns one child with posix_spawn and follows it through the pid, the read end of its output
 * pipe and a pidfd. pump is the single waiting step: it polls the pipe and the pidfd, drains
 * output into m_buffer and reaps once the pidfd shows the end; read, gather and wait loop over it.
 * reap drains what is left and closes both descriptors, after which pump reports nothing to wait
 * for. The destructor kills and reaps a child not yet reaped.
 */
#include "Platform/ChildProcess.h"

#include <QFile>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Owns the spawn attributes and file actions for the length of one start.
struct SpawnSetup
{
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;

    SpawnSetup()
    {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup()
    {
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }
    SpawnSetup(const SpawnSetup &) = delete;
    SpawnSetup &operator=(const SpawnSetup &) = delete;
};

} // namespace

ChildProcess::~ChildProcess()
{
    // After SIGKILL the blocking reap waits only until the child has died.
    if (m_pid > 0 && !m_reaped) {
        ::kill(m_pid, SIGKILL);
        reap(0);
    }
    closeFds();
}

bool ChildProcess::start(const Launch &launch, QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    // m_pid stays set after the child is reaped, so each object starts at most once.
    if (m_pid != -1)
        return fail(QStringLiteral("a child was already started"));

    const QByteArray program = QFile::encodeName(launch.program);
    std::vector<QByteArray> argumentBytes{program};
    for (const QString &argument : launch.arguments)
        argumentBytes.push_back(QFile::encodeName(argument));
    std::vector<char *> argv;
    // argv points into argumentBytes, which must stay alive until the spawn call returns.
    for (QByteArray &bytes : argumentBytes)
        argv.push_back(bytes.data());
    argv.push_back(nullptr);

    // An inherited environment is handed on as the bytes it is.
    std::vector<QByteArray> environmentBytes;
    std::vector<char *> envp;
    // With an empty environment envp stays empty and the child gets environ.
    if (!launch.environment.isEmpty()) {
        for (const QString &entry : launch.environment.toStringList())
            environmentBytes.push_back(entry.toLocal8Bit());
        for (QByteArray &bytes : environmentBytes)
            envp.push_back(bytes.data());
        envp.push_back(nullptr);
    }

    int pipeFds[2] = {-1, -1};
    const bool captured = launch.output != Output::Inherited;
    // Both ends are close-on-exec; the dup2 actions give the child its own descriptors 1 and 2
    // without that flag.
    if (captured && ::pipe2(pipeFds, O_CLOEXEC) != 0)
        return fail(systemReason(errno));

    SpawnSetup setup;
    posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (captured) {
        posix_spawn_file_actions_adddup2(&setup.actions, pipeFds[1], STDOUT_FILENO);
        if (launch.output == Output::CapturedWithErrors)
            posix_spawn_file_actions_adddup2(&setup.actions, pipeFds[1], STDERR_FILENO);
        else
            posix_spawn_file_actions_addopen(&setup.actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    // Descriptors opened without close-on-exec (by a library, say) stay ours.
    posix_spawn_file_actions_addclosefrom_np(&setup.actions, STDERR_FILENO + 1);
    // In the child every signal goes back to its default and none is blocked.
    sigset_t defaults;
    sigfillset(&defaults);
    sigset_t mask;
    sigemptyset(&mask);
    posix_spawnattr_setsigdefault(&setup.attributes, &defaults);
    posix_spawnattr_setsigmask(&setup.attributes, &mask);
    posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    pid_t pid = -1;
    char **childEnvironment = envp.empty() ? environ : envp.data();
    // A program with a slash is taken as a path; a bare name is searched in this process's PATH by
    // posix_spawnp.
    const int rc = program.contains('/')
        ? ::posix_spawn(&pid, program.constData(), &setup.actions, &setup.attributes, argv.data(), childEnvironment)
        : ::posix_spawnp(&pid, program.constData(), &setup.actions, &setup.attributes, argv.data(), childEnvironment);
    // The write end is closed here in every case, so the read end sees end of file once the child
    // and its descendants have closed their copies.
    if (captured)
        ::close(pipeFds[1]);
    if (rc != 0) {
        if (captured)
            ::close(pipeFds[0]);
        // posix_spawn returns the error number instead of setting errno.
        return fail(systemReason(rc));
    }
    m_pid = pid;
    if (captured) {
        m_out = pipeFds[0];
        ::fcntl(m_out, F_SETFL, ::fcntl(m_out, F_GETFL) | O_NONBLOCK);
    }
    // glibc 2.36 declares pidfd_open without C linkage; the call is plain.
    m_pidfd = int(::syscall(SYS_pidfd_open, pid, 0));
    return true;
}

QByteArray ChildProcess::read(int waitMs)
{
    // Buffered bytes mean no waiting: a poll with 0 only picks up what is already there.
    pump(m_buffer.isEmpty() ? waitMs : 0);
    return std::exchange(m_buffer, {});
}

void ChildProcess::gather(int ms)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point until = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        // The time left is worked out again on each pass; pump returning false ends the loop
        // early.
        if (left <= 0 || !pump(int(left)))
            return;
    }
}

bool ChildProcess::running()
{
    if (m_pid <= 0)
        return false;
    if (!m_reaped)
        reap(WNOHANG);
    return !m_reaped;
}

void ChildProcess::kill()
{
    // Until it is reaped the number cannot pass to another process.
    if (m_pid > 0 && !m_reaped)
        ::kill(m_pid, SIGKILL);
}

int ChildProcess::wait()
{
    if (m_pid <= 0)
        return -1;
    // Reading while waiting: a child never blocks on a full pipe.
    while (pump(-1)) {
    }
    return m_status;
}

ChildProcess::Finished ChildProcess::run(const Launch &launch)
{
    Finished finished;
    ChildProcess child;
    if (!child.start(launch, &finished.error))
        return finished;
    finished.started = true;
    finished.exitStatus = child.wait();
    // After wait all output is in the buffer, so read(0) hands it over without waiting.
    finished.output = child.read(0);
    return finished;
}

bool ChildProcess::pump(int ms)
{
    if (m_pid <= 0 || (m_reaped && m_out < 0))
        return false;
    pollfd fds[2];
    nfds_t count = 0;
    if (m_out >= 0)
        fds[count++] = {m_out, POLLIN, 0};
    const bool watchEnd = m_pidfd >= 0 && !m_reaped;
    if (watchEnd)
        fds[count++] = {m_pidfd, POLLIN, 0};
    if (count == 0) {
        // Nothing to poll (inherited output, no pidfd): only the end is left.
        if (ms > 0)
            ::poll(nullptr, 0, ms);
        // A negative wait blocks in waitpid; otherwise it sleeps `ms` and then checks without
        // blocking.
        reap(ms < 0 ? 0 : WNOHANG);
        return !m_reaped;
    }
    if (::poll(fds, count, ms) < 0)
        return true; // interrupted: the caller's loop asks again
    // When the pipe is open it is always the first entry, and the pidfd the last.
    if (m_out >= 0 && fds[0].revents != 0)
        drain();
    if (watchEnd && fds[count - 1].revents != 0)
        reap(0);
    else if (m_out < 0 && m_pidfd < 0 && !m_reaped)
        reap(0); // without a pidfd the output's end stands for the child's
    // True while the pipe is still open or the child has not been reaped.
    return !(m_reaped && m_out < 0);
}

void ChildProcess::drain()
{
    char chunk[65536];
    while (m_out >= 0) {
        const ssize_t n = ::read(m_out, chunk, sizeof chunk);
        if (n > 0) {
            m_buffer.append(chunk, qsizetype(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            // EAGAIN means the pipe is empty but still open, so it is kept; end of file or any
            // other error closes it.
            if (n == 0 || errno != EAGAIN) {
                ::close(m_out);
                m_out = -1;
            }
            return;
        }
    }
}

void ChildProcess::reap(int options)
{
    int status = 0;
    pid_t got;
    do {
        got = ::waitpid(m_pid, &status, options);
    } while (got < 0 && errno == EINTR);
    if (got == 0)
        return; // still running
    m_reaped = true;
    // A waitpid failure gives -1, the same as death by a signal.
    m_status = got == m_pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // What the child wrote before it ended is read; a descendant that still
    // holds the pipe is not waited for.
    if (m_out >= 0) {
        // Takes only what the pipe holds now, without blocking.
        drain();
        if (m_out >= 0) {
            ::close(m_out);
            m_out = -1;
        }
    }
    if (m_pidfd >= 0) {
        ::close(m_pidfd);
        m_pidfd = -1;
    }
}

void ChildProcess::closeFds()
{
    for (int *fd : {&m_out, &m_pidfd}) {
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
    }
}
