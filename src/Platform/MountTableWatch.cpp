#include "Platform/MountTableWatch.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

MountTableWatch::MountTableWatch(std::function<QByteArray()> mountInfo)
    : m_mountInfo(std::move(mountInfo))
{
}

MountTableWatch::~MountTableWatch()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

const MountTable &MountTableWatch::current()
{
    bool changed = true;
    if (!m_opened) {
        // Opened before the first read: a change after it is reported by the
        // next poll, so none falls between the read and the watch.
        m_opened = true;
        m_fd = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    } else if (m_fd >= 0) {
        pollfd watch{m_fd, POLLPRI, 0};
        const int ready = ::poll(&watch, 1, 0);
        // A failed poll (EINTR) counts as a change: reading again is safe.
        changed = ready < 0 || (ready > 0 && (watch.revents & (POLLERR | POLLPRI | POLLNVAL)) != 0);
    }
    if (changed) {
        m_table = m_mountInfo ? MountTable::parse(m_mountInfo())
                  : m_fd >= 0 ? MountTable::read(m_fd)
                              : MountTable::read();
        ++m_reads;
    }
    return m_table;
}
