#pragma once

#include "Platform/DeviceNumber.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>

// The file-system reads of the cleaning engine: folder listings and size
// walks. Walks never follow a symbolic link below the folder they start at
// (the starting folder itself may be reached through one); "hidden" means a
// name that begins with a dot.
namespace CleanSizeWalk {

// Most entries a folder walk looks at.
inline constexpr int kMaxWalkEntries = 50000;

// Disk space of a folder tree: st_blocks x 512 of every visible non-folder
// entry (hidden files and hidden folders are skipped, and not entered), at
// most kMaxWalkEntries entries. Stays on the folder's own file system, as
// `device` numbers it: an entry on another one (a mount below the folder) is
// neither counted nor entered. Falls back to calculateDirSizeFallback when
// the folder cannot be opened or the walk finds 0 bytes. Any thread.
qint64 calculateAllocatedSize(const QString &path, const DeviceNumber &device = {});

// Logical size of a folder tree, hidden entries included and folders counted
// with their own size, at most kMaxWalkEntries entries, on the folder's own
// file system only (as above); 0 when unreadable. Any thread.
qint64 calculateDirSizeFallback(const QString &path, const DeviceNumber &device = {});

// Disk space of one entry itself (a link is measured as the link); 0 when it
// cannot be read.
qint64 getFileAllocatedSize(const QString &path);

// Whether `path` is a folder, following a symbolic link; false when missing.
bool isFolder(const QString &path);

// Whether `path` exists, following a symbolic link (a dangling link does not).
bool exists(const QString &path, bool *folder = nullptr);

// The modification time of the entry itself (a link as the link); none when
// it cannot be read.
std::optional<std::chrono::system_clock::time_point> modificationTime(const QString &path);

// The names of a folder's direct entries in the order the file system gives
// them, dot names included ("." and ".." excepted); none when it cannot be listed.
std::optional<QList<QByteArray>> listFolder(const QString &path);

// A name as a path component, or none when it is not valid UTF-8 (such a name
// could not be turned back into the same path later).
std::optional<QString> decodedName(const QByteArray &name);

// How a large-file search of one root ended.
enum class SearchEnd { Finished, Cancelled };

// Walks `root` depth-first in listing order, hidden entries skipped and not
// entered, looking at most `maxLocations` entries (folders included). Every
// non-folder whose logical size is at least `minimumSize` is handed to
// `found` (full path, name, size); `found` returns false to leave the root.
// Checks `cancelled` at every entry.
SearchEnd findLargeFiles(const QString &root, qint64 minimumSize, int maxLocations,
                         const std::atomic<bool> &cancelled,
                         const std::function<bool(const QString &path, const QString &name, qint64 size)> &found);

} // namespace CleanSizeWalk
