#pragma once

#include "Platform/Dispatch.h"

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

// Independent jobs run side by side and taken back in the order they were
// added: the way a walk over many folders uses every core while its results,
// caps and cut-offs stay those of a walk that measures one folder after the
// other.
//
// One thread, the coordinator, adds jobs, releases them to helper threads on
// a pool and waits for each in turn. While it waits it runs jobs itself, so
// the work is done even when no helper ever gets a thread; with no helpers at
// all every job runs on the coordinator, in order, and only when waited for,
// so a job dropped before it is waited for never runs. Each worker (every
// helper, and the coordinator) has Tools of its own, made on its own thread
// (a TreeWalker and its buffers, say), so jobs share nothing through them.
//
// Jobs must not block on the coordinator. A job writes its result where the
// coordinator reads it after wait() returns (wait() orders the two).
template <typename Tools>
class OrderedJobs
{
public:
    using Job = std::function<void(Tools &)>;
    using MakeTools = std::function<std::unique_ptr<Tools>()>;

    // Up to `helpers` helper threads (0: none), started on the pool of `qos`
    // when jobs are first released; `makeTools` is called once on each. With
    // a `lookahead`, no job is started `lookahead` or more places after the
    // one the coordinator last waited for, so work that a cut-off makes
    // useless stays bounded; 0: no bound.
    OrderedJobs(int helpers, Dispatch::QoS qos, MakeTools makeTools, std::size_t lookahead = 0)
        : m_state(std::make_shared<State>())
        , m_helpers(std::max(0, helpers))
        , m_qos(qos)
    {
        m_state->makeTools = std::move(makeTools);
        m_state->lookahead = lookahead;
    }

    // Drops every job not started and blocks until the running ones have
    // ended, so that nothing a job refers to is gone while it runs. Helpers
    // leave on their own afterwards.
    ~OrderedJobs()
    {
        std::unique_lock lock(m_state->mutex);
        m_state->finished = true;
        for (Status &status : m_state->status) {
            if (status == Status::Pending)
                status = Status::Dropped;
        }
        m_state->changed.notify_all();
        m_state->changed.wait(lock, [this] { return m_state->running == 0; });
    }

    OrderedJobs(const OrderedJobs &) = delete;
    OrderedJobs &operator=(const OrderedJobs &) = delete;

    // Appends a job that helpers may not start before release(); its index
    // (0 for the first). Coordinator only.
    std::size_t add(Job job)
    {
        std::lock_guard lock(m_state->mutex);
        m_state->jobs.push_back(std::move(job));
        m_state->status.push_back(Status::Pending);
        return m_state->jobs.size() - 1;
    }

    // Lets helpers start every job added so far, lowest index first, and
    // starts the helpers the first time. Coordinator only.
    void release()
    {
        {
            std::lock_guard lock(m_state->mutex);
            m_state->released = m_state->jobs.size();
            m_state->changed.notify_all();
        }
        for (; m_started < m_helpers; ++m_started) {
            Dispatch::async(m_qos, [state = m_state] { helperLoop(state); });
        }
    }

    // Blocks until job `index` has run (true) or was dropped (false).
    // Meanwhile runs jobs not yet started, released or not, from `from` on
    // (never one below it) on the calling thread with `own`. Coordinator only.
    bool wait(std::size_t index, std::size_t from, Tools &own)
    {
        std::unique_lock lock(m_state->mutex);
        if (m_state->lookahead > 0) {
            m_state->horizon = index + m_state->lookahead;
            m_state->changed.notify_all();
        }
        while (m_state->status[index] == Status::Pending || m_state->status[index] == Status::Running) {
            const std::size_t next = m_state->firstPending(from, m_state->startable(m_state->jobs.size()));
            if (next < m_state->startable(m_state->jobs.size())) {
                runLocked(*m_state, next, own, lock);
                continue;
            }
            m_state->changed.wait(lock);
        }
        return m_state->status[index] == Status::Done;
    }

    // Jobs in [from, to) that have not started never will; blocks until
    // those of them that are running have ended. Coordinator only.
    void settle(std::size_t from, std::size_t to)
    {
        std::unique_lock lock(m_state->mutex);
        to = std::min(to, m_state->jobs.size());
        for (std::size_t i = from; i < to; ++i) {
            if (m_state->status[i] == Status::Pending) {
                m_state->status[i] = Status::Dropped;
                m_state->jobs[i] = nullptr;
            }
        }
        m_state->changed.wait(lock, [&] {
            for (std::size_t i = from; i < to; ++i) {
                if (m_state->status[i] == Status::Running)
                    return false;
            }
            return true;
        });
    }

    // Jobs added so far.
    std::size_t size() const
    {
        std::lock_guard lock(m_state->mutex);
        return m_state->jobs.size();
    }

private:
    enum class Status : std::uint8_t { Pending, Running, Done, Dropped };

    struct State
    {
        std::mutex mutex;
        std::condition_variable changed;
        std::vector<Job> jobs;
        std::vector<Status> status;
        std::size_t released = 0;
        std::size_t lookahead = 0;
        std::size_t horizon = 0;    // with a lookahead, no job from here on starts
        std::size_t searchFrom = 0; // no pending job below this one
        int running = 0;
        bool finished = false;
        MakeTools makeTools;

        // Where jobs stop being startable, for a bound of `end`.
        std::size_t startable(std::size_t end) const { return lookahead > 0 ? std::min(end, horizon) : end; }

        // The lowest pending job in [from, to), or `to`.
        std::size_t firstPending(std::size_t from, std::size_t to)
        {
            while (searchFrom < status.size() && status[searchFrom] != Status::Pending)
                ++searchFrom;
            for (std::size_t i = std::max(from, searchFrom); i < to; ++i) {
                if (status[i] == Status::Pending)
                    return i;
            }
            return to;
        }
    };

    // Runs job `index` with the lock released around it.
    static void runLocked(State &state, std::size_t index, Tools &tools, std::unique_lock<std::mutex> &lock)
    {
        Job job = std::move(state.jobs[index]);
        state.jobs[index] = nullptr;
        state.status[index] = Status::Running;
        ++state.running;
        lock.unlock();
        job(tools);
        job = nullptr;
        lock.lock();
        state.status[index] = Status::Done;
        --state.running;
        state.changed.notify_all();
    }

    static void helperLoop(const std::shared_ptr<State> &state)
    {
        std::unique_ptr<Tools> tools;
        std::unique_lock lock(state->mutex);
        for (;;) {
            if (state->finished)
                break;
            const std::size_t end = state->startable(state->released);
            const std::size_t next = state->firstPending(0, end);
            if (next < end) {
                if (!tools) {
                    lock.unlock();
                    tools = state->makeTools();
                    lock.lock();
                    continue; // the job may have been taken meanwhile
                }
                runLocked(*state, next, *tools, lock);
                continue;
            }
            state->changed.wait(lock);
        }
        lock.unlock();
        tools.reset();
    }

    std::shared_ptr<State> m_state;
    const int m_helpers;
    const Dispatch::QoS m_qos;
    int m_started = 0;
};
