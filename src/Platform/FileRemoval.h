#pragma once

#include "Platform/DeviceNumber.h"

#include <QByteArray>
#include <QString>

// Removal of a path the way "rm -rf --one-file-system" removes it, except
// that a symbolic link is never followed: a link (to a file or a folder) is
// unlinked itself, and a folder tree is walked with openat/unlinkat so that a
// link met inside it, or a folder swapped for a link during the walk, never
// leads outside the tree. A path that is, or holds, a mount point is refused
// whole before anything of it is removed: removing around a mount would lose
// the data beside it and still fail, and a mounted volume is never emptied.
namespace FileRemoval {

// Removes `path` (a file, a link or a folder tree). Returns true when it is
// gone; otherwise false with `error` (when given) naming the first entry that
// could not be removed and why; what could be removed is removed. A path that
// is, or holds below it, an entry on another file system than the folder
// holding it (as `device` numbers them) fails with "<that entry>: Device or
// resource busy" and nothing of it is removed. A missing path is an error.
// Refuses "", "/", "." and "..". Any thread; blocks on the disk.
bool removePath(const QString &path, QString *error, const DeviceNumber &device = {});
// The same for a path given as the bytes of its name on disk.
bool removePath(const QByteArray &path, QString *error, const DeviceNumber &device = {});

// Whether `path` stays on the file system of the folder holding it: false,
// with `error` "<first mount point met>: Device or resource busy", when it
// is a mount point or holds one below it (links are not followed, a folder
// that cannot be read is passed over); true otherwise, also when `path` is
// missing. Reads only; any thread.
bool staysOnOneFileSystem(const QString &path, QString *error, const DeviceNumber &device = {});

} // namespace FileRemoval
