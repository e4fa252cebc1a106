#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <sys/types.h>

// One child program, started with posix_spawn: no shell, the arguments as a
// list, standard input from /dev/null, and no descriptor of ours beyond the
// standard three (every other one is closed in the child, whatever its
// close-on-exec flag). Signal dispositions and the signal mask start at their
// defaults. Unlike QProcess on Qt 6.4, no code of ours runs in the child
// while it shares this process's memory, so the thread sanitizer's records
// stay whole.
//
// One object is used from one thread at a time, any thread; no Qt event loop
// is needed.
class ChildProcess
{
public:
    enum class Output {
        Captured,           // standard output is read; standard error goes to /dev/null
        CapturedWithErrors, // both are read, on one pipe, in the order written
        Inherited,          // both stay this process's own; nothing is read
    };

    struct Launch
    {
        // An absolute path, or a name looked up in this process's PATH.
        QString program;
        QStringList arguments;
        // The child's whole environment; empty: this process's own.
        QProcessEnvironment environment;
        Output output = Output::Captured;
    };

    // What a run to the end gave back.
    struct Finished
    {
        bool started = false; // false: the program could not be started
        QString error;        // why, when not started (the system's reason)
        int exitStatus = -1;  // the exit status; -1 when it died of a signal
        QByteArray output;    // everything read (empty for Output::Inherited)
    };

    ChildProcess() = default;
    // A child still running is killed (SIGKILL) and reaped; never leaves a zombie.
    ~ChildProcess();
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    // Starts `launch`. True once the program runs; false, with the system's
    // reason in `error` (when given), when it could not be started (a missing
    // program, no permission) or this object already holds a child.
    bool start(const Launch &launch, QString *error = nullptr);

    // Waits up to `waitMs` (-1: without a limit) until output is there or the
    // child has ended, and returns what it has read so far (gathered ones
    // included). Returns at once when there is nothing left to wait for.
    QByteArray read(int waitMs);

    // Reads into this object for `ms`, or until the child has ended,
    // whichever comes first, so that a child never waits on a full pipe while
    // its reader pauses; read() hands the bytes over.
    void gather(int ms);

    // True while the child has not ended (false before start()).
    bool running();

    // Sends SIGKILL to the child while it has not been reaped; else nothing.
    void kill();

    // Waits without a limit until the child has ended, then reads the rest
    // of its output into this object. The exit status, or -1 when it died of
    // a signal or none was started. Returns at once when already reaped.
    int wait();

    // Starts `launch`, reads all its output and waits for it to end. Any
    // thread; blocks for as long as the program runs, never kills it.
    static Finished run(const Launch &launch);

private:
    // Waits up to `ms` for output or the end; reads what is there. False
    // when nothing is left to wait for.
    bool pump(int ms);
    void drain();
    void reap(int options);
    void closeFds();

    pid_t m_pid = -1;
    int m_out = -1;   // read end of the output pipe, or -1
    int m_pidfd = -1; // readable once the child ends, or -1 (then the output's end stands in)
    bool m_reaped = false;
    int m_status = -1;
    QByteArray m_buffer;
};
