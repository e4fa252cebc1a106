#pragma once

#include "Platform/MountTable.h"

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include <sys/stat.h>

// Which mount an entry lies on, so that removals, moves to the Trash and the
// size walks of what is about to go never reach into another mount. A device
// number cannot tell this: a bind mount of a folder of the same file system
// has the same st_dev, and emptying it would wipe the data at its source. A
// folder is a mount point when its mount id (statx, STATX_MNT_ID) differs
// from its parent's; where the kernel reports no mount id, the mount table
// (/proc/self/mountinfo) stands in. Whether a folder holds a mount below it
// is read from the mount table, never by walking the folder first.
//
// The two seams let a test stand a folder of its fixture tree for a mount
// without mounting anything: `map` gives it an id of its own, `mountInfo` a
// table that lists it (TestSupport::fakeMounts fills both). A value is
// passed in, never set process-wide.
struct MountIdentity
{
    using Id = std::uint64_t;

    // Given an entry's path (as the caller spells it: a walk's root, then "/"
    // and the names below) and its mount id as found, the id to compare.
    // Empty: the id found.
    std::function<Id(const QByteArray &path, Id found)> map;
    // The bytes of the mount table. Empty: /proc/self/mountinfo.
    std::function<QByteArray()> mountInfo;

    // The id to compare for `path`, given `reported` (statx's; 0 when the
    // kernel gave none, then the mount table's id of the path, its folder's
    // links resolved). Any thread; reads the disk only for a 0.
    Id of(const QByteArray &path, Id reported) const;
    Id of(std::string_view path, Id reported) const;

    // The mount table, read once per call. Any thread.
    MountTable table() const;

    // The first mount point that the entry at `path` is itself (its id
    // differs from its folder's), or that lies below it in the mount table
    // (compared with the entry's canonical path, realpath of its folder plus
    // its name, at a separator). None for a missing entry and for a
    // symbolic link (it is moved or removed as the link, which holds
    // nothing). Any thread; reads the mount table once.
    std::optional<QByteArray> mountAtOrBelow(const QByteArray &path) const;
    // The same with the table already read (for callers that ask about
    // several entries).
    std::optional<QByteArray> mountAtOrBelow(const QByteArray &path, const MountTable &table) const;
    // The same for an entry already examined, not a link: `canonical` is its
    // canonical path (as canonicalPath gives it) and `reported` its mount id
    // as statAt found it. Nothing is resolved here; one statx of its folder.
    std::optional<QByteArray> mountAtOrBelowResolved(const QByteArray &canonical, Id reported,
                                                     const MountTable &table) const;

    // The id to compare for the entry at `canonical`, given `reported` as in
    // of(), with the table already read (a 0 is looked up in it). Reads
    // nothing. Any thread.
    Id of(const QByteArray &canonical, Id reported, const MountTable &table) const;

    // One statx of `name` in the folder `dirFd` (AT_FDCWD for a path; ""
    // for `dirFd` itself), never following a link nor triggering an
    // automount: fills `st` and `mount` (0 when the kernel reports no mount
    // id). False with errno set when the entry cannot be examined. Any thread.
    static bool statAt(int dirFd, const char *name, struct stat &st, Id &mount);

    // The canonical path of an entry: realpath of its folder, then its name
    // (the entry itself is never resolved). None when its folder cannot be
    // resolved. Any thread.
    static std::optional<QByteArray> canonicalPath(const QByteArray &path);

    // Whether no seam is set (ids are the kernel's, the table the system's).
    bool isSystem() const { return !map && !mountInfo; }
};
