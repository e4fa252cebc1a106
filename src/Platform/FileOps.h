#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// File helpers shared by the engines that write or move files in place.
// Paths are bytes (or Qt strings encoded with QFile::encodeName); nothing here
// follows a link at `to` or replaces an existing entry unless it says so.
// Any thread.
namespace FileOps {

// Writes all of `bytes` to `fd`, retrying after signals. False on any error.
bool writeAll(int fd, const QByteArray &bytes);

// Renames `from` to `to` only if nothing exists at `to`: 0 on success, else -1
// with errno set (EEXIST when `to` exists). On a file system without
// RENAME_NOREPLACE a file is hard-linked and then unlinked (which never
// replaces either); a folder there is renamed after checking `to` is free.
int renameNoReplace(const QByteArray &from, const QByteArray &to);
// The same with `from` taken in the folder `fromDir` and `to` in the folder
// `toDir` (descriptors, or AT_FDCWD for a path): the name `to` is looked up in
// the very folder `toDir` holds, whatever its path now leads to.
int renameNoReplaceAt(int fromDir, const QByteArray &from, int toDir, const QByteArray &to);

// Replaces `path` with `bytes` so that readers see the old or the new whole
// file: a temporary file in the same folder, flushed to disk, handed to
// `replace(temporary, path)` (a plain rename over `path` when empty), and the
// folder flushed. False, with the temporary removed, when any step fails.
bool writeAtomically(const QString &path, const QByteArray &bytes,
                     const std::function<bool(const QString &from, const QString &to)> &replace = {});

} // namespace FileOps
