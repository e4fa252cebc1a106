#pragma once

#include <condition_variable>
#include <mutex>

// A point where pool work waits until the test opens it, counting who came
// and who went through. Any thread.
class Gate
{
public:
    // Blocks the caller until open() (or until it is already open).
    void pass()
    {
        std::unique_lock lock(m_mutex);
        ++m_entered;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_open; });
        ++m_left;
        m_changed.notify_all();
    }

    void open()
    {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }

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

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
    int m_entered = 0;
    int m_left = 0;
};
