#pragma once

#include "Models/DiskVolume.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

// The volumes the Disk Analyzer offers: the startup volume "/" first, then the
// real file systems mounted under /media, /run/media/<user> and /mnt, in the
// order the mount table lists them.
namespace DiskVolumes {

// What is read of one mounted volume.
struct Facts
{
    qint64 totalBytes = 0;
    qint64 availableBytes = 0;     // free to the user (not the reserve)
    std::optional<QString> label;  // the file system's label, when it has one
};

// One line of a mountinfo table.
struct Mount
{
    QString mountPoint; // escapes (\040 and the like) decoded
    QString fsType;     // "ext4", "fuse.sshfs", ...
    QString source;     // "/dev/sdb1", ...
    QString device;     // "major:minor"
};

struct Environment
{
    // A /proc/self/mountinfo. Empty: the process's own.
    QString mountInfoPath;
    // Whose /run/media folder holds their volumes. Empty: the user running
    // this process, from the user database.
    QString userName;
    // The capacity, free space and label of the volume at a path. Null: the
    // system's (statvfs; the label from /dev/disk/by-label for "/").
    std::function<std::optional<Facts>(const QString &path)> read;
    // The folder of label links. Empty: /dev/disk/by-label.
    QString byLabelFolder;
};

// The volumes, startup volume first: "/" named after its label, else
// "Linux" (listed even with a capacity of 0; left out when it cannot be
// read); then one volume per real file system mounted under the mount
// folders, named after its mount folder (not its label), skipping a folder
// named "Macintosh HD", any that cannot be read and any with a capacity
// below 1 byte. Pseudo file systems are never volumes. Synchronous (reads
// the mount table and asks statvfs); any thread; never writes.
QList<DiskVolume> detectVolumes(const Environment &environment = {});

// The lines of a mountinfo table, in order; malformed lines are dropped.
// Pure; any thread.
QList<Mount> parseMountInfo(const QByteArray &bytes);

// Kinds of file system that hold no files of a disk (proc, tmpfs, the
// desktop's virtual fuse folders, ...). Pure.
bool isPseudoKind(const QString &fsType);

} // namespace DiskVolumes
