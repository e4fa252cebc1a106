// One command run as a process of its own, timed the same way whichever side
// of a comparison it is: started by fork and exec (no shell between), its
// output drained through a pipe as a caller parsing it would, its processor
// time taken from the kernel's account of the child (every thread, user and
// system), its wall time from fork to reap and its peak resident memory.
#pragma once

#include <cerrno>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

struct ChildRun
{
    double cpuSeconds = 0;
    double wallSeconds = 0;
    double peakMiB = 0; // the child's largest resident set
};

// Runs `argv` (argv[0] looked up in PATH) with stdin and stderr on /dev/null
// and reads its whole output. The run's times, or nullopt when it could not
// start, was killed or exited with a status other than 0. Blocks the calling
// thread until the child ends; never goes through a shell.
inline std::optional<ChildRun> runChild(const std::vector<std::string> &argv)
{
    if (argv.empty())
        return std::nullopt;
    std::vector<char *> args;
    for (const std::string &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);

    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        return std::nullopt;
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(out[0]);
        ::close(out[1]);
        return std::nullopt;
    }
    if (child == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        if (null >= 0) {
            ::dup2(null, STDIN_FILENO);
            ::dup2(null, STDERR_FILENO);
        }
        ::dup2(out[1], STDOUT_FILENO);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    ::close(out[1]);
    char buffer[65536];
    while (true) {
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n > 0)
            continue;
        if (n < 0 && errno == EINTR)
            continue;
        break;
    }
    ::close(out[0]);
    int status = 0;
    struct rusage usage = {};
    pid_t reaped;
    do
        reaped = ::wait4(child, &status, 0, &usage);
    while (reaped < 0 && errno == EINTR);
    const auto end = std::chrono::steady_clock::now();
    if (reaped != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    ChildRun run;
    run.cpuSeconds = double(usage.ru_utime.tv_sec) + double(usage.ru_utime.tv_usec) / 1e6
                     + double(usage.ru_stime.tv_sec) + double(usage.ru_stime.tv_usec) / 1e6;
    run.wallSeconds = std::chrono::duration<double>(end - start).count();
    run.peakMiB = double(usage.ru_maxrss) / 1024.0;
    return run;
}
