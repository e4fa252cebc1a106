/*
 * Removes a path and everything under it without following links or leaving the starting mount,
 * and can check beforehand whether a whole tree could go. Both removal and check first split the
 * path into parent and name, which refuses the root, empty, "." and "..". Removal opens the
 * parent, takes its mount id and descends by descriptor through Walk, which keeps going past
 * failures and keeps the first message. Check descends the same way but stops at the first entry
 * the probe refuses.
 */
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

// O_NOFOLLOW with O_DIRECTORY makes opening a link or a non-folder fail, so no walk descends
// through a link.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

QString reasonText(const QByteArray &where, int err)
{
    return QFile::decodeName(where) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(err));
}

// One removal walk: the mount id every entry must match and the first failure; a failed entry does
// not stop its siblings from being tried.
struct Walk
{
    const MountIdentity &mounts;
    MountIdentity::Id mount = 0; // of the folder holding the path
    QString firstError;

    void fail(const QByteArray &where, int err)
    {
        if (firstError.isEmpty())
            firstError = reasonText(where, err);
    }

    // Each entry, file or folder, is compared with the parent's id, mapped through `mounts` in the
    // same way.
    bool onMount(const QByteArray &where, MountIdentity::Id reported) const
    {
        return mounts.of(where, reported) == mount;
    }

    // Empties the folder open as `dirFd` (taken over and closed here).
    // `where` names it in error messages.
    bool emptyFolder(int dirFd, const QByteArray &where)
    {
        // On success fdopendir owns dirFd and closedir below closes it, so only the failure path
        // closes it by hand.
        DIR *dir = ::fdopendir(dirFd);
        if (!dir) {
            fail(where, errno);
            ::close(dirFd);
            return false;
        }
        bool ok = true;
        for (;;) {
            // readdir returns null both at the end and on error; only a set errno tells them
            // apart, hence the reset.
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

    // Removes `name` inside the folder `parentFd`, never following a link and
    // never leaving the mount.
    bool removeAt(int parentFd, const char *name, const QByteArray &where)
    {
        struct stat st;
        MountIdentity::Id reported = 0;
        if (!MountIdentity::statAt(parentFd, name, st, reported)) {
            if (errno == ENOENT)
                return true; // gone meanwhile
            fail(where, errno);
            return false;
        }
        if (!S_ISDIR(st.st_mode)) {
            if (!onMount(where, reported)) { // a file mounted over this one
                fail(where, EBUSY);
                return false;
            }
            if (::unlinkat(parentFd, name, 0) != 0 && errno != ENOENT) {
                fail(where, errno);
                return false;
            }
            return true;
        }
        // O_NOFOLLOW: if the folder was swapped for a link since it was
        // examined, the open fails instead of walking the link's target.
        const int fd = ::openat(parentFd, name, kFolderFlags);
        if (fd < 0) {
            fail(where, errno);
            return false;
        }
        // Checked on the open folder: a mount made since the table was read
        // is seen too.
        struct stat opened;
        MountIdentity::Id openedMount = 0;
        // The open folder itself is examined (empty name); a failure or a different mount id is
        // reported as EBUSY, and nothing inside is touched.
        if (!MountIdentity::statAt(fd, "", opened, openedMount) || !onMount(where, openedMount)) {
            ::close(fd);
            fail(where, EBUSY);
            return false;
        }
        bool ok = emptyFolder(fd, where);
        // The folder's own removal is tried even after a partial failure; its error is recorded
        // only when emptying succeeded, since otherwise the leftover entries already explain it.
        if (::unlinkat(parentFd, name, AT_REMOVEDIR) != 0 && errno != ENOENT) {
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
    // For example, "/a/b/" becomes "/a/b", the slash is at 2, the parent is "/a" and the name "b";
    // "/x" gives parent "/" and "x" gives ".".
    const qsizetype slash = p.lastIndexOf('/');
    *name = slash < 0 ? p : p.mid(slash + 1);
    if (p.isEmpty() || p == "/" || name->isEmpty() || *name == "." || *name == "..")
        return false;
    *parent = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : p.left(slash);
    return true;
}

QString mountRefusal(const QByteArray &path, const MountIdentity &mounts)
{
    // When `mounts` reports a mount point for this path, the refusal names that mount point with
    // EBUSY's text; empty means no refusal.
    if (const std::optional<QByteArray> mountPoint = mounts.mountAtOrBelow(path))
        return reasonText(*mountPoint, EBUSY);
    return {};
}

std::uint64_t attributesAt(int dirFd, const char *name)
{
    struct statx sx;
    // AT_NO_AUTOMOUNT keeps the look from triggering an automount; an empty name with
    // AT_EMPTY_PATH describes dirFd itself.
    const int flags = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | (name[0] == '\0' ? AT_EMPTY_PATH : 0);
    if (::statx(dirFd, name, flags, STATX_TYPE, &sx) != 0)
        return 0;
    // Only attributes the file system says it supports count; a failed statx gives 0, no
    // attributes.
    return sx.stx_attributes & sx.stx_attributes_mask;
}

// The look over a tree before a whole-or-nothing removal.
struct Check
{
    const RemovableProbe &probe;
    QString firstError;

    // `name` in the folder `folderFd` (described by `folder`).
    bool entry(int folderFd, const struct stat &folder, std::uint64_t folderAttributes, const char *name,
               const QByteArray &where)
    {
        struct stat st;
        if (::fstatat(folderFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT)
                return true;
            firstError = reasonText(where, errno);
            return false;
        }
        // The candidate carries the parent folder's stat and attributes beside the entry's, which
        // the sticky-bit and immutable checks need.
        const Candidate candidate{where, folderFd, name, folder, st, folderAttributes, attributesAt(folderFd, name)};
        // A given probe replaces the system check entirely; any nonzero result is an errno value
        // that stops the check.
        if (const int err = probe ? probe(candidate) : systemRemovable(candidate)) {
            firstError = reasonText(where, err);
            return false;
        }
        if (!S_ISDIR(st.st_mode))
            return true;
        const int fd = ::openat(folderFd, name, kFolderFlags);
        if (fd < 0) {
            firstError = reasonText(where, errno);
            return false;
        }
        struct stat self;
        if (::fstat(fd, &self) != 0) {
            firstError = reasonText(where, errno);
            ::close(fd);
            return false;
        }
        // This folder's stat (`self`, from the open descriptor) and attributes become the parent
        // data for its children.
        const std::uint64_t attributes = candidate.entryAttributes;
        DIR *dir = ::fdopendir(fd);
        if (!dir) {
            firstError = reasonText(where, errno);
            ::close(fd);
            return false;
        }
        bool ok = true;
        for (;;) {
            errno = 0;
            const dirent *e = ::readdir(dir);
            if (!e) {
                if (errno != 0) {
                    firstError = reasonText(where, errno);
                    ok = false;
                }
                break;
            }
            if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
                continue;
            if (!entry(::dirfd(dir), self, attributes, e->d_name, where + '/' + e->d_name)) {
                ok = false;
                // Unlike Walk, the first refusal ends the whole check, since one refused entry
                // already means the tree cannot go whole.
                break;
            }
        }
        ::closedir(dir);
        return ok;
    }
};

} // namespace

int systemRemovable(const Candidate &c)
{
    constexpr std::uint64_t locked = STATX_ATTR_IMMUTABLE | STATX_ATTR_APPEND;
    // Unlinking any entry needs write and search permission on its parent folder for the effective
    // user.
    if (::faccessat(c.folderFd, ".", W_OK | X_OK, AT_EACCESS) != 0)
        return errno;
    // An immutable or append-only parent cannot lose entries, and such an entry cannot be
    // unlinked.
    if ((c.folderAttributes & locked) || (c.entryAttributes & locked))
        return EPERM;
    const uid_t user = ::geteuid();
    // In a sticky folder only root, the entry's owner or the folder's owner may remove an entry:
    // in a root-owned folder of mode 1777, user 1000 cannot remove a file of user 1001.
    if ((c.folder.st_mode & S_ISVTX) && user != 0 && c.entry.st_uid != user && c.folder.st_uid != user)
        return EPERM;
    return 0;
}

bool removePath(const QByteArray &path, QString *error, const MountIdentity &mounts)
{
    QByteArray p = path;
    QByteArray parent;
    QByteArray name;
    const auto fail = [&](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    if (!split(p, &parent, &name))
        return fail(QStringLiteral("Refusing to remove \"%1\"").arg(QFile::decodeName(path)));
    // Decided before anything goes, so that nothing beside a mount point is lost.
    if (const QString refusal = mountRefusal(p, mounts); !refusal.isEmpty())
        return fail(refusal);

    Walk walk{mounts, 0, {}};
    // The parent path is followed normally; only the final name is looked at without following a
    // link.
    const int parentFd = ::open(parent.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parentFd < 0)
        return fail(reasonText(parent, errno));
    struct stat st;
    MountIdentity::Id reported = 0;
    if (::fstatat(parentFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        walk.fail(p, errno); // a missing path is reported, not taken as removed
    } else if (!MountIdentity::statAt(parentFd, "", st, reported)) {
        walk.fail(parent, errno);
    } else {
        walk.mount = mounts.of(parent, reported);
        walk.removeAt(parentFd, name.constData(), p);
    }
    ::close(parentFd);
    // The first error wins even though the removal went on past it, so a partial removal still
    // returns false.
    if (!walk.firstError.isEmpty())
        return fail(walk.firstError);
    return true;
}

bool removePath(const QString &path, QString *error, const MountIdentity &mounts)
{
    return removePath(QFile::encodeName(path), error, mounts);
}

bool staysOnOneFileSystem(const QString &path, QString *error, const MountIdentity &mounts)
{
    QByteArray p = QFile::encodeName(path);
    QByteArray parent;
    QByteArray name;
    if (!split(p, &parent, &name))
        return true;
    const QString refusal = mountRefusal(p, mounts);
    if (refusal.isEmpty())
        return true;
    if (error)
        *error = refusal;
    return false;
}

bool canRemoveWhole(const QString &path, QString *error, const RemovableProbe &probe)
{
    QByteArray p = QFile::encodeName(path);
    QByteArray parent;
    QByteArray name;
    if (!split(p, &parent, &name)) {
        if (error)
            *error = QStringLiteral("Refusing to remove \"%1\"").arg(path);
        return false;
    }
    const int parentFd = ::open(parent.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A missing parent leaves nothing to remove, so the check passes, while removePath reports the
    // same case as an error.
    if (parentFd < 0) {
        if (errno == ENOENT)
            return true;
        if (error)
            *error = reasonText(parent, errno);
        return false;
    }
    Check check{probe, {}};
    struct stat folder;
    bool ok = ::fstat(parentFd, &folder) == 0;
    if (!ok)
        check.firstError = reasonText(parent, errno);
    else
        ok = check.entry(parentFd, folder, attributesAt(parentFd, ""), name.constData(), p);
    ::close(parentFd);
    if (!ok && error)
        *error = check.firstError;
    return ok;
}

} // namespace FileRemoval
