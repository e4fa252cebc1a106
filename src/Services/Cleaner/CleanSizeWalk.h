#pragma once

#include "Platform/MountIdentity.h"
#include "Platform/TreeWalker.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>

// The file-system reads of the cleaning engine: folder listings and size
// walks, each a policy on TreeWalker. Walks never follow a symbolic link below
// the folder they start at (the starting folder itself may be reached through
// one); "hidden" means a name that begins with a dot.
//
// An object holds the walkers its walks reuse, with their buffers: one per
// thread (a thread may use it for any number of walks; two threads never use
// one at once). The static functions are the same walks on a walker of their own.
// A path given as a QByteArray is the bytes of its names on disk, which need
// not be UTF-8; a QString path is encoded with QFile::encodeName.
class CleanSizeWalk
{
public:
    // Most entries a folder walk looks at.
    static constexpr int kMaxWalkEntries = 50000;

    // How a large-file search of one root ended.
    enum class SearchEnd { Finished, Cancelled };

    // Walks that stay on the mount of the folder they start at, as `mounts`
    // tells them.
    explicit CleanSizeWalk(MountIdentity mounts = {});
    ~CleanSizeWalk();
    CleanSizeWalk(const CleanSizeWalk &) = delete;
    CleanSizeWalk &operator=(const CleanSizeWalk &) = delete;

    // Disk space of a folder tree: st_blocks x 512 of every visible non-folder
    // entry (hidden files and hidden folders are skipped, and not entered), at
    // most kMaxWalkEntries entries (folders included). An entry on another
    // mount than the folder's (a mount point below it, bind mounts included,
    // or a file mounted over one) is neither counted nor entered. Falls back to logicalSize when the
    // folder cannot be opened or the walk finds 0 bytes. Never fails; a branch
    // that cannot be opened is passed over.
    qint64 allocatedSize(const QString &path);
    qint64 allocatedSize(const QByteArray &path);

    // Logical size of a folder tree, hidden entries included and folders
    // counted with their own size, at most kMaxWalkEntries entries, on the
    // folder's own mount only (as above); 0 when unreadable.
    qint64 logicalSize(const QString &path);
    qint64 logicalSize(const QByteArray &path);

    // allocatedSize for a folder, getFileAllocatedSize otherwise.
    qint64 measure(const QString &path, bool isFolder);
    qint64 measure(const QByteArray &path, bool isFolder);

    // The names of a folder's direct entries in the order the file system
    // gives them, dot names included ("." and ".." excepted), following a
    // link to the folder; none when it cannot be listed.
    std::optional<QList<QByteArray>> listFolder(const QString &path);

    // Walks `root` depth-first in listing order, hidden entries skipped and not
    // entered, looking at most `maxLocations` entries (folders included), into
    // other file systems too (never pseudo ones). Every non-folder whose
    // logical size is at least `minimumSize` is handed to `found` (full path,
    // name, size); `found` returns false to leave the root. Ends Cancelled as
    // soon as `cancelled` is seen set before an entry. A name that is not
    // valid UTF-8 is never handed over.
    SearchEnd findLargeFiles(const QString &root, qint64 minimumSize, int maxLocations,
                             const std::atomic<bool> &cancelled,
                             const std::function<bool(const QString &path, const QString &name, qint64 size)> &found);

    // allocatedSize and logicalSize on a walker of their own. Any thread.
    static qint64 calculateAllocatedSize(const QString &path, const MountIdentity &mounts = {});
    static qint64 calculateDirSizeFallback(const QString &path, const MountIdentity &mounts = {});

    // Disk space of one entry itself (a link is measured as the link); 0 when
    // it cannot be read. Any thread.
    static qint64 getFileAllocatedSize(const QString &path);
    static qint64 getFileAllocatedSize(const QByteArray &path);

    // Whether `path` is a folder, following a symbolic link; false when missing.
    static bool isFolder(const QString &path);

    // Whether `path` itself is a folder: false for a link, whatever it
    // points at, and when missing. What is measured (and freed) of an entry.
    static bool isRealFolder(const QString &path);
    static bool isRealFolder(const QByteArray &path);

    // Whether `path` exists, following a symbolic link (a dangling link does not).
    static bool exists(const QString &path, bool *folder = nullptr);

    // The modification time of the entry itself (a link as the link); none
    // when it cannot be read.
    static std::optional<std::chrono::system_clock::time_point> modificationTime(const QString &path);

    // A name as a path component, or none when it is not valid UTF-8 (such a
    // name could not be turned back into the same path later).
    static std::optional<QString> decodedName(const QByteArray &name);

private:
    MountIdentity m_mounts;
    TreeWalker m_allocated;
    TreeWalker m_logical;
    TreeWalker m_listing;
};
