#include "Platform/FileRemoval.h"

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
    const DeviceNumber &device;
    dev_t fileSystem = 0; // of the folder holding the path
    bool removing = true; // false: only look for mount points
    QString firstError;

    void fail(const QByteArray &where, int err)
    {
        if (firstError.isEmpty())
            firstError = QFile::decodeName(where) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(err));
    }

    bool onFileSystem(const QByteArray &where, dev_t reported) const
    {
        return device.of(where, reported) == fileSystem;
    }

    // Empties the folder open as `dirFd` (taken over and closed here).
    // `where` names it in error messages.
    bool emptyFolder(int dirFd, const QByteArray &where)
    {
        DIR *dir = ::fdopendir(dirFd);
        if (!dir) {
            if (removing)
                fail(where, errno);
            ::close(dirFd);
            return false;
        }
        bool ok = true;
        for (;;) {
            errno = 0;
            dirent *entry = ::readdir(dir);
            if (!entry) {
                if (errno != 0 && removing) {
                    fail(where, errno);
                    ok = false;
                }
                break;
            }
            const char *name = entry->d_name;
            if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
                continue;
            // Looking over a tree costs no stat per file: mounts are met at folders.
            if (!removing && entry->d_type != DT_DIR && entry->d_type != DT_UNKNOWN)
                continue;
            if (!removeAt(::dirfd(dir), name, where + '/' + name))
                ok = false;
            if (!removing && !firstError.isEmpty())
                break; // one mount point is enough to refuse
        }
        ::closedir(dir);
        return ok;
    }

    // Removes `name` inside the folder `parentFd`, never following a link and
    // never leaving the file system; only looks when not `removing`.
    bool removeAt(int parentFd, const char *name, const QByteArray &where)
    {
        struct stat st;
        if (::fstatat(parentFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT)
                return true; // gone meanwhile
            if (removing)
                fail(where, errno);
            return false;
        }
        if (!S_ISDIR(st.st_mode)) {
            if (!onFileSystem(where, st.st_dev)) { // a file mounted over this one
                fail(where, EBUSY);
                return false;
            }
            if (removing && ::unlinkat(parentFd, name, 0) != 0 && errno != ENOENT) {
                fail(where, errno);
                return false;
            }
            return true;
        }
        // O_NOFOLLOW: if the folder was swapped for a link since fstatat, the
        // open fails instead of walking the link's target.
        const int fd = ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            if (removing)
                fail(where, errno);
            return false;
        }
        // Checked on the open folder: a mount made since fstatat is seen too.
        struct stat opened;
        if (::fstat(fd, &opened) != 0 || !onFileSystem(where, opened.st_dev)) {
            ::close(fd);
            fail(where, EBUSY);
            return false;
        }
        bool ok = emptyFolder(fd, where);
        if (removing && ::unlinkat(parentFd, name, AT_REMOVEDIR) != 0 && errno != ENOENT) {
            if (ok)
                fail(where, errno);
            ok = false;
        }
        return ok;
    }
};

// Splits `p` into its parent folder and its name; false for the paths that
// are never removed ("", "/", ".", "..").
bool split(QByteArray &p, QByteArray *parent, QByteArray *name)
{
    // "link/" would name the link's target: strip trailing slashes.
    while (p.size() > 1 && p.endsWith('/'))
        p.chop(1);
    const int slash = p.lastIndexOf('/');
    *name = slash < 0 ? p : p.mid(slash + 1);
    if (p.isEmpty() || p == "/" || name->isEmpty() || *name == "." || *name == "..")
        return false;
    *parent = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : p.left(slash);
    return true;
}

// Walks `p` (already split) without removing anything when `removing` is
// false. A missing path is an error only when removing.
QString walkPath(const QByteArray &p, const QByteArray &parent, const QByteArray &name, const DeviceNumber &device,
                 bool removing)
{
    Walk walk{device, 0, removing, {}};
    const int parentFd = ::open(parent.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parentFd < 0) {
        if (removing)
            walk.fail(parent, errno);
        return walk.firstError;
    }
    struct stat st;
    if (::fstatat(parentFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (removing)
            walk.fail(p, errno); // a missing path is reported, not taken as removed
    } else if (::fstat(parentFd, &st) != 0) {
        if (removing)
            walk.fail(parent, errno);
    } else {
        walk.fileSystem = device.of(parent, st.st_dev);
        walk.removeAt(parentFd, name.constData(), p);
    }
    ::close(parentFd);
    return walk.firstError;
}

} // namespace

bool removePath(const QByteArray &path, QString *error, const DeviceNumber &device)
{
    QByteArray p = path;
    QByteArray parent;
    QByteArray name;
    if (!split(p, &parent, &name)) {
        if (error)
            *error = QStringLiteral("Refusing to remove \"%1\"").arg(QFile::decodeName(path));
        return false;
    }
    // Looked over whole first, so that nothing beside a mount point is lost.
    QString failure = walkPath(p, parent, name, device, false);
    if (failure.isEmpty())
        failure = walkPath(p, parent, name, device, true);
    if (!failure.isEmpty()) {
        if (error)
            *error = failure;
        return false;
    }
    return true;
}

bool removePath(const QString &path, QString *error, const DeviceNumber &device)
{
    return removePath(QFile::encodeName(path), error, device);
}

bool staysOnOneFileSystem(const QString &path, QString *error, const DeviceNumber &device)
{
    QByteArray p = QFile::encodeName(path);
    QByteArray parent;
    QByteArray name;
    if (!split(p, &parent, &name))
        return true;
    const QString failure = walkPath(p, parent, name, device, false);
    if (failure.isEmpty())
        return true;
    if (error)
        *error = failure;
    return false;
}

} // namespace FileRemoval
