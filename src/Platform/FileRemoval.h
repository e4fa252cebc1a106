#pragma once

#include <QString>

// Removal of a path the way "rm -rf" removes it, except that a symbolic link
// is never followed: a link (to a file or a folder) is unlinked itself, and a
// folder tree is walked with openat/unlinkat so that a link met inside it, or
// a folder swapped for a link during the walk, never leads outside the tree.
namespace FileRemoval {

// Removes `path` (a file, a link or a folder tree). Returns true when it is
// gone; otherwise false with `error` (when given) naming the first entry that
// could not be removed and why; what could be removed is removed. A missing
// path is an error. Refuses "", "/", "." and "..".
bool removePath(const QString &path, QString *error);

} // namespace FileRemoval
