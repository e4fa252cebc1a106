#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// Total and available bytes of the file system that holds a path.
struct VolumeCapacity
{
    qint64 capacity = 0;  // total blocks x fragment size
    qint64 available = 0; // blocks free to unprivileged users x fragment size

    // From statvfs(3), with f_frsize as the block size; nullopt when the call
    // fails.
    static std::optional<VolumeCapacity> read(const QString &path);

    // From the statfs(2) system call, with f_frsize as the block size;
    // nullopt when the call fails. The second way in, used when the first
    // gives nothing.
    static std::optional<VolumeCapacity> readStatfs(const QString &path);
};
