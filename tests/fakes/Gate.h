#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

// A point where work on another thread waits until the test lets it through,
// counting who came and who went. Every member may be called from any thread.
//
// Callers are let through either all at once (open()) or by number: each
// release() lets that many callers through, whether they are already waiting
// or come later.
class Gate
{
public:
    // Blocks the caller until it is let through. Never times out.
    void pass()
    {
        std::unique_lock lock(m_mutex);
        ++m_entered;
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return mayPass(); });
        takePass();
        m_changed.notify_all();
    }

    // As pass(), but also gives up once `cancel` is set (nothing signals a
    // flag, so it is looked at every few milliseconds). Returns true when the
    // caller was let through, false when it gave up; a caller that gave up
    // still counts as having left.
    bool pass(const std::atomic<bool> *cancel)
    {
        std::unique_lock lock(m_mutex);
        ++m_entered;
        m_changed.notify_all();
        bool through = false;
        while (!(through = mayPass()) && !(cancel && cancel->load()))
            m_changed.wait_for(lock, std::chrono::milliseconds(5));
        if (through) {
            takePass();
        } else {
            ++m_left;
            m_changed.notify_all();
        }
        return through;
    }

    // Lets every caller through, now and from now on.
    void open()
    {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }

    // Lets `count` more callers through.
    void release(int count = 1)
    {
        std::lock_guard lock(m_mutex);
        m_passes += count;
        m_changed.notify_all();
    }

    // Lets through every caller that has arrived so far (none to come).
    void releaseArrived()
    {
        std::lock_guard lock(m_mutex);
        const int waiting = m_entered - m_left;
        if (m_passes < waiting)
            m_passes = waiting;
        m_changed.notify_all();
    }

    // How many callers have arrived, and how many have gone through.
    int entered() const
    {
        std::lock_guard lock(m_mutex);
        return m_entered;
    }
    int left() const
    {
        std::lock_guard lock(m_mutex);
        return m_left;
    }

    // Blocks until `count` callers have arrived. For tests off the main
    // thread; on it, wait with TestSupport::waitUntil so events still run.
    void waitForEntered(int count) const
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_entered >= count; });
    }

private:
    bool mayPass() const { return m_open || m_passes > 0; }
    void takePass()
    {
        if (!m_open)
            --m_passes;
        ++m_left;
        m_changed.notify_all();
    }

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    bool m_open = false;
    int m_passes = 0; // callers still to be let through by number
    int m_entered = 0;
    int m_left = 0;
};
