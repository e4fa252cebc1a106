/*
 * Holds POSIX file helpers. One writes a whole buffer despite short writes, one renames without
 * replacing an existing entry (with fallbacks where RENAME_NOREPLACE is missing), and one replaces
 * a file through a flushed temporary in the same folder.
 */
#include "Platform/FileOps.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileOps {

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

int renameNoReplace(const QByteArray &from, const QByteArray &to)
{
    return renameNoReplaceAt(AT_FDCWD, from, AT_FDCWD, to);
}

int renameNoReplaceAt(int fromDir, const QByteArray &from, int toDir, const QByteArray &to)
{
    if (::renameat2(fromDir, from.constData(), toDir, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    // Only EINVAL (the flag is refused) or ENOSYS (no renameat2) lead to the fallback; other
    // errors, EEXIST included, are returned as they are.
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    // No RENAME_NOREPLACE here. A hard link never replaces an entry either.
    if (::linkat(fromDir, from.constData(), toDir, to.constData(), 0) == 0) {
        ::unlinkat(fromDir, from.constData(), 0);
        return 0;
    }
    // EPERM is what linkat gives for a folder; any other failure, EEXIST included, is returned.
    if (errno != EPERM)
        return -1;
    // A folder cannot be linked: check the name is free, then rename.
    struct stat st;
    if (::fstatat(toDir, to.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::renameat(fromDir, from.constData(), toDir, to.constData());
}

bool writeAtomically(const QString &path, const QByteArray &bytes,
                     const std::function<bool(const QString &, const QString &)> &replace)
{
    const QFileInfo info(path);
    QByteArray tmp = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName()
                                       + QStringLiteral(".XXXXXX"));
    // mkostemp replaces the six Xs with a unique suffix and creates the file exclusively; the
    // leading dot hides it beside the target.
    const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // close runs even after a failed write so the descriptor is not leaked, and a close error
    // fails the write too.
    ok = (::close(fd) == 0) && ok;
    if (ok) {
        ok = replace ? replace(QFile::decodeName(tmp), path)
                     : ::rename(tmp.constData(), QFile::encodeName(path).constData()) == 0;
    }
    if (!ok) {
        ::unlink(tmp.constData());
        return false;
    }
    // Flushing the folder makes the rename itself durable; a failure here is ignored, since the
    // new file is already in place.
    const int dirFd = ::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

} // namespace FileOps
