#include "Platform/FileRemoval.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileRemoval {

namespace {

struct Walk
{
    QString firstError;

    void fail(const QByteArray &where, int err)
    {
        if (firstError.isEmpty())
            firstError = QFile::decodeName(where) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(err));
    }

    // Empties the folder open as `dirFd` (taken over and closed here).
    // `where` names it in error messages.
    bool emptyFolder(int dirFd, const QByteArray &where)
    {
        DIR *dir = ::fdopendir(dirFd);
        if (!dir) {
            fail(where, errno);
            ::close(dirFd);
            return false;
        }
        bool ok = true;
        for (;;) {
            errno = 0;
            dirent *entry = ::readdir(dir);
            if (!entry) {
                if (errno != 0) {
                    fail(where, errno);
                    ok = false;
                }
                break;
            }
            const char *name = entry->d_name;
            if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
                continue;
            if (!removeAt(::dirfd(dir), name, where + '/' + name))
                ok = false;
        }
        ::closedir(dir);
        return ok;
    }

    // Removes `name` inside the folder `parentFd`, never following a link.
    bool removeAt(int parentFd, const char *name, const QByteArray &where)
    {
        struct stat st;
        if (::fstatat(parentFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT)
                return true; // gone meanwhile
            fail(where, errno);
            return false;
        }
        if (!S_ISDIR(st.st_mode)) {
            if (::unlinkat(parentFd, name, 0) != 0 && errno != ENOENT) {
                fail(where, errno);
                return false;
            }
            return true;
        }
        // O_NOFOLLOW: if the folder was swapped for a link since fstatat, the
        // open fails instead of walking the link's target.
        const int fd = ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            fail(where, errno);
            return false;
        }
        bool ok = emptyFolder(fd, where);
        if (::unlinkat(parentFd, name, AT_REMOVEDIR) != 0 && errno != ENOENT) {
            if (ok)
                fail(where, errno);
            ok = false;
        }
        return ok;
    }
};

} // namespace

bool removePath(const QString &path, QString *error)
{
    QByteArray p = QFile::encodeName(path);
    // "link/" would name the link's target: strip trailing slashes.
    while (p.size() > 1 && p.endsWith('/'))
        p.chop(1);
    const int slash = p.lastIndexOf('/');
    const QByteArray name = slash < 0 ? p : p.mid(slash + 1);
    if (p.isEmpty() || p == "/" || name.isEmpty() || name == "." || name == "..") {
        if (error)
            *error = QStringLiteral("Refusing to remove \"%1\"").arg(path);
        return false;
    }
    const QByteArray parent = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : p.left(slash);

    Walk walk;
    const int parentFd = ::open(parent.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parentFd < 0) {
        walk.fail(parent, errno);
    } else {
        struct stat st;
        if (::fstatat(parentFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            walk.fail(p, errno); // a missing path is reported, not taken as removed
        else
            walk.removeAt(parentFd, name.constData(), p);
        ::close(parentFd);
    }
    if (!walk.firstError.isEmpty()) {
        if (error)
            *error = walk.firstError;
        return false;
    }
    return true;
}

} // namespace FileRemoval
