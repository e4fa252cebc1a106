#pragma once

#include "Platform/MountIdentity.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

#include <sys/stat.h>

// Removal of a path the way "rm -rf --one-file-system" removes it, except
// that a symbolic link is never followed: a link (to a file or a folder) is
// unlinked itself, and a folder tree is walked with openat/unlinkat so that a
// link met inside it, or a folder swapped for a link during the walk, never
// leads outside the tree. A path that is, or holds, a mount point (bind
// mounts of the same file system included) is refused whole before anything
// of it is removed: removing around a mount would lose the data beside it and
// still fail, and a mounted folder is never emptied.
namespace FileRemoval {

// One entry of a tree about to be removed, as the removability check sees it.
struct Candidate
{
    const QByteArray &path;   // the entry's path
    int folderFd;             // the folder holding it, open
    const char *name;         // its name in that folder
    const struct stat &folder;
    const struct stat &entry; // not followed
    std::uint64_t folderAttributes; // statx attributes (STATX_ATTR_IMMUTABLE, STATX_ATTR_APPEND)
    std::uint64_t entryAttributes;
};

// Whether this user can take `Candidate` out of its folder: 0, or the errno
// the removal would meet. Tests replace it (as root every permission holds).
using RemovableProbe = std::function<int(const Candidate &)>;

// The system's rules for this process's effective user: the folder writable
// and searchable (access with AT_EACCESS), neither immutable nor
// append-only; in a sticky folder the entry owned by the user unless the
// folder is (root passes); the entry neither immutable nor append-only.
// Reads only; any thread.
int systemRemovable(const Candidate &candidate);

// Removes `path` (a file, a link or a folder tree). Returns true when it is
// gone; otherwise false with `error` (when given) naming the first entry that
// could not be removed and why; what could be removed is removed. A path that
// is, or holds below it, a mount point (as `mounts` tells them: its own mount
// id, and the mount table) fails with "<that mount point>: Device or
// resource busy" and nothing of it is removed; a mount made below it during
// the removal is not entered. A missing path is an error. Refuses "", "/",
// "." and "..". Any thread; blocks on the disk.
bool removePath(const QString &path, QString *error, const MountIdentity &mounts = {});
// The same for a path given as the bytes of its name on disk.
bool removePath(const QByteArray &path, QString *error, const MountIdentity &mounts = {});

// Whether `path` is neither a mount point nor holds one below it: false, with
// `error` "<the mount point>: Device or resource busy", when it is or does
// (decided from its mount id and the mount table, without walking it; a link
// holds nothing); true otherwise, also when `path` is missing. Reads only;
// any thread.
bool staysOnOneFileSystem(const QString &path, QString *error, const MountIdentity &mounts = {});

// Whether this user can remove the whole of `path`: every entry of the tree
// (links not followed, the entry itself included) passes `probe` (empty: the
// system's rules) and every folder of it can be opened and listed. False
// with `error` naming the first entry that fails and why. True for a missing
// path. Reads only, never removes; any thread; blocks on the disk.
bool canRemoveWhole(const QString &path, QString *error, const RemovableProbe &probe = {});

} // namespace FileRemoval
