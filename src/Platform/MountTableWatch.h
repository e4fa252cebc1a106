#pragma once

#include "Platform/MountTable.h"

#include <QByteArray>

#include <cstdint>
#include <functional>

// The mount table kept current through a run of checks (a batch of moves to
// the Trash) without reading it for every check: the kernel formats every
// mount each time /proc/self/mountinfo is read. The table is read at the
// first look and again only when the kernel reports that this namespace's
// mounts changed since the last look: poll() of the open mountinfo reports
// POLLERR | POLLPRI after any mount, unmount or move. So a mount made during
// the run is seen by the next look, as a fresh read would see it.
class MountTableWatch
{
public:
    // `mountInfo` gives the bytes of the table when set (a test's seam, as
    // MountIdentity::mountInfo); empty: this process's /proc/self/mountinfo.
    // The kernel's change reports come from /proc/self/mountinfo either way.
    // Opens and reads nothing until the first look.
    explicit MountTableWatch(std::function<QByteArray()> mountInfo = {});
    ~MountTableWatch();
    MountTableWatch(const MountTableWatch &) = delete;
    MountTableWatch &operator=(const MountTableWatch &) = delete;

    // The table as it stands: read at the first call and whenever the kernel
    // has reported a change since the last call, else the table read before
    // (one poll, no read). Where /proc/self/mountinfo cannot be opened, read
    // afresh at every call. The reference holds until the next call. One
    // thread at a time; never blocks on the poll.
    const MountTable &current();

    // How many times the table has been read so far: facts a caller took from
    // the mounts (a trash's mount) are stale once it has grown. Never reads.
    std::uint64_t reads() const { return m_reads; }

private:
    std::function<QByteArray()> m_mountInfo;
    int m_fd = -1;
    bool m_opened = false;
    std::uint64_t m_reads = 0;
    MountTable m_table;
};
