/*
 * Routes SIGTERM and SIGINT through a self-pipe. install() stores the callback under a lock, makes
 * the pipe once, starts a detached reader thread and only then sets the handlers, so a signal
 * never arrives before its reader exists. The handler writes one byte, and readSignals runs the
 * callback for it.
 */
#include "Platform/TerminationSignals.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace {

// Read and write ends; both stay -1 until install() succeeds, which is how a later call knows the
// setup is already done.
int g_pipe[2] = {-1, -1};

std::mutex &callbackLock()
{
    static std::mutex m;
    return m;
}

std::function<void(int)> &callback()
{
    static std::function<void(int)> f;
    return f;
}

extern "C" void onTerminationSignal(int signal)
{
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    // The write end is non-blocking, so a full pipe drops the byte rather than stalling the
    // handler.
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
    struct sigaction deflt = {};
    deflt.sa_handler = SIG_DFL;
    sigemptyset(&deflt.sa_mask);
    ::sigaction(signal, &deflt, nullptr);
    errno = savedErrno;
}

// Blocks in read until a handler writes; lives as long as the process.
void readSignals()
{
    for (;;) {
        unsigned char byte = 0;
        const ssize_t n = ::read(g_pipe[0], &byte, 1);
        if (n == 1) {
            std::function<void(int)> f;
            {
                // The callback is copied under the lock and called after it is released, so a long
                // callback never blocks install() from replacing it.
                std::lock_guard<std::mutex> lock(callbackLock());
                f = callback();
            }
            if (f)
                f(int(byte));
        } else if (n == 0 || errno != EINTR) {
            return;
        }
    }
}

} // namespace

namespace TerminationSignals {

bool install(std::function<void(int signal)> onSignal)
{
    {
        std::lock_guard<std::mutex> lock(callbackLock());
        callback() = std::move(onSignal);
    }
    if (g_pipe[0] >= 0)
        return true;
    if (::pipe2(g_pipe, O_CLOEXEC) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        return false;
    }
    // The handler must never block; the reader does.
    ::fcntl(g_pipe[1], F_SETFL, ::fcntl(g_pipe[1], F_GETFL) | O_NONBLOCK);
    try {
        std::thread(readSignals).detach();
    } catch (const std::system_error &) {
        ::close(g_pipe[0]);
        ::close(g_pipe[1]);
        g_pipe[0] = g_pipe[1] = -1;
        return false;
    }

    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    const bool ok = ::sigaction(SIGTERM, &action, nullptr) == 0 && ::sigaction(SIGINT, &action, nullptr) == 0;
    return ok;
}

} // namespace TerminationSignals
