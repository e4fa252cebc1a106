#pragma once

#include "Platform/MountIdentity.h"

#include <QString>
#include <QtGlobal>

// The logical sizes the App Uninstaller shows: what each item says it holds
// (st_size), not the disk space it takes. Walks never follow a symbolic link,
// not even at the path they start from, and stay on the mount of that path
// (as `mounts` tells them): a mount point inside a bundle or a leftover
// folder, a bind mount included, is never measured with it, as it would
// never be removed with it.
namespace AppSizeWalk {

// Most entries one walk looks at; a larger tree is under-counted, never
// walked further.
inline constexpr qint64 kMaxEntries = 50000;

// The logical size of the tree below the folder at `path`: the st_size of
// each of the first kMaxEntries entries below it (hidden ones included;
// folders and links with their own size, links never followed), read with
// lstat. An entry that cannot be examined still counts toward the cap and
// adds nothing. The folder's own size is not counted. 0 when `path` is
// missing, is not a folder (a file, or a link to anything) or cannot be
// listed. Any thread; blocks for the walk; never writes.
qint64 calculateDirSize(const QString &path, const MountIdentity &mounts = {});

// The size of the one item at `path`: calculateDirSize(path) when it is a
// folder (a link at `path` is followed for this test only, so a link to a
// folder measures 0), else its own st_size as lstat gives it (a link to a
// file measures the link); 0 when nothing is there or it cannot be read.
// Any thread; never writes.
qint64 calculateSize(const QString &path, const MountIdentity &mounts = {});

} // namespace AppSizeWalk
