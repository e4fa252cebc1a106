#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <cstdint>
#include <optional>

// The mounts of this process's mount namespace, as /proc/self/mountinfo
// lists them. Mount points are kept as the bytes of their paths, the octal
// escapes of the table (\040 for a space, \011, \012, \134) decoded.
class MountTable
{
public:
    struct Mount
    {
        std::uint64_t id = 0;       // the kernel's mount id (statx's stx_mnt_id)
        std::uint64_t parentId = 0;
        QByteArray root;            // the folder of the file system mounted (a bind mount's source)
        QByteArray mountPoint;      // absolute, as the namespace sees it
        QByteArray fileSystem;      // "ext4", "tmpfs", ...
    };

    MountTable() = default;

    // The mounts of `bytes` (a mountinfo) in their order. A line that does
    // not hold an id, a parent id, an absolute mount point and the "-"
    // separator followed by a type is skipped; an escape that is not a
    // backslash and three octal digits of a byte is kept as written. Pure;
    // any thread.
    static MountTable parse(QByteArrayView bytes);

    // The mounts of the file at `path` (by default this process's
    // /proc/self/mountinfo); empty when it cannot be read. Any thread.
    static MountTable read(const char *path = "/proc/self/mountinfo");
    // The mounts of the open descriptor `fd` (a mountinfo), read from its
    // start; empty when it cannot be read. The descriptor stays open. Any
    // thread, one at a time per descriptor.
    static MountTable read(int fd);

    const QList<Mount> &mounts() const { return m_mounts; }
    bool isEmpty() const { return m_mounts.isEmpty(); }

    // The first mount point (in table order) that `canonicalPath` is itself,
    // or else the first one strictly below it (compared at a separator:
    // "/a/bc" is not below "/a/b"); none when it holds none. `canonicalPath`
    // must be absolute with its links resolved (the table's paths are).
    // Pure; any thread.
    std::optional<QByteArray> mountAtOrBelow(const QByteArray &canonicalPath) const;

    // The id of the mount `canonicalPath` lies on: the last mount (the one on
    // top) whose mount point is the longest that is, or holds, the path; 0
    // when none does. Pure; any thread.
    std::uint64_t mountIdOf(const QByteArray &canonicalPath) const;

    // True when `inner` is `outer` or lies below it, at a separator. Pure.
    static bool isAtOrBelow(const QByteArray &inner, const QByteArray &outer);

private:
    QList<Mount> m_mounts;
};
