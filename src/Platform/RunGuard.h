#pragma once

#include <QtGlobal>

#include <atomic>
#include <memory>

// Which run of an owner's repeated work is the current one, and a cancel
// token for each run. An owner keeps one RunGuard per kind of run (a scan, a
// clean); starting a run cancels the one before it, and results that arrive
// for an older run are dropped by checking isCurrent() on the main thread:
//     const RunGuard::Ticket run = m_scans.start();
//     Dispatch::run(QoS::UserInitiated, this,
//                   [run] { return scan(run.token()); },        // stops when cancelled
//                   [this, run](Items items) {
//                       if (m_scans.isCurrent(run)) show(items);
//                   });
// The guard itself is used on one thread (its owner's, the main thread);
// tickets and tokens may be copied to and read on any thread. Destroying the
// guard cancels its current run, so work of an owner that has gone stops at
// its next look at the token.
class RunGuard
{
public:
    // A run's cancel flag; copies share it. A default token is never
    // cancelled.
    class Token
    {
    public:
        Token() = default;
        // Any thread; never blocks.
        bool isCancelled() const { return m_flag && m_flag->load(std::memory_order_relaxed); }
        // The flag itself, for walkers that take a `const std::atomic<bool> *`
        // (nullptr for a default token). Valid while any copy of this token lives.
        const std::atomic<bool> *flag() const { return m_flag.get(); }

    private:
        friend class RunGuard;
        std::shared_ptr<std::atomic<bool>> m_flag;
    };

    // One run: its number and its token. Copyable, readable on any thread.
    class Ticket
    {
    public:
        Ticket() = default;
        // 0 for a default ticket; runs count from 1.
        quint64 number() const { return m_number; }
        const Token &token() const { return m_token; }
        bool isCancelled() const { return m_token.isCancelled(); }

    private:
        friend class RunGuard;
        quint64 m_number = 0;
        Token m_token;
    };

    RunGuard() = default;
    // Cancels the current run.
    ~RunGuard();
    RunGuard(const RunGuard &) = delete;
    RunGuard &operator=(const RunGuard &) = delete;

    // Cancels the current run's token (if any) and starts the next run, whose
    // ticket it returns. The owner's thread only.
    Ticket start();
    // Sets the current run's token without starting another: that run stays
    // current (its end is still delivered), it is only asked to stop. No
    // effect without a run. The owner's thread only.
    void cancel();
    // True when `ticket` belongs to the latest started run, cancelled or not;
    // false for older runs and for a default ticket. The owner's thread only.
    bool isCurrent(const Ticket &ticket) const { return ticket.m_number != 0 && ticket.m_number == m_current.m_number; }
    // The latest run's ticket (a default ticket before the first start).
    const Ticket &current() const { return m_current; }

private:
    Ticket m_current;
};
