/*
 * Implements the Trash namespace on byte paths, so names that are not UTF-8 still reach their
 * entries. Single moves are handed to a one-item TrashBatch. Mount points are found by walking up
 * parent folders while the mount identity stays the same. The files folders of every trash are
 * gathered from the mount table. Entries are listed and removed, and their .trashinfo records are
 * read.
 */
#include "Platform/Trash.h"

#include "Platform/BytePath.h"
#include "Platform/FileRemoval.h"
#include "Platform/TrashBatch.h"
#include "Platform/TrashFolder.h"
#include "Platform/XdgFolders.h"

#include <QByteArray>
#include <QFile>
#include <QSet>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Trash {

using BytePath::baseNameOf;
using BytePath::join;
using BytePath::parentOf;
using BytePath::realPath;
using BytePath::withoutTrailingSlashes;

namespace {

QString errorText(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

// Uses lstat, so a symbolic link to a folder is not a real folder; `out` is filled only on
// success.
bool isRealFolder(const QByteArray &p, struct stat *out = nullptr)
{
    struct stat st;
    if (::lstat(p.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    if (out)
        *out = st;
    return true;
}

} // namespace

QString homeTrashFolder()
{
    return XdgFolders::dataHome() + QStringLiteral("/Trash");
}

QString userTrashFolder()
{
    return homeTrashFolder() + QStringLiteral("/files");
}

Result moveToTrash(const QString &path)
{
    return moveToTrash(path, homeTrashFolder());
}

Result moveToTrash(const QString &path, const QString &homeTrash, const MountIdentity &mounts, const Rename &rename)
{
    return moveBytesToTrash(QFile::encodeName(path), homeTrash, mounts, rename);
}

Result moveBytesToTrash(const QByteArray &pathBytes)
{
    return moveBytesToTrash(pathBytes, homeTrashFolder());
}

Result moveBytesToTrash(const QByteArray &pathBytes, const QString &homeTrash, const MountIdentity &mounts,
                        const Rename &rename)
{
    return TrashBatch(homeTrash, mounts, rename).moveBytes(pathBytes);
}

QString topdirTrashFolder(const QString &topdir)
{
    return QFile::decodeName(TrashFolder::openTopdir(QFile::encodeName(topdir)).path());
}

QString mountPointOf(const QString &path, const MountIdentity &mounts)
{
    const QByteArray given = withoutTrailingSlashes(QFile::encodeName(path));
    if (given.isEmpty())
        return {};
    // The root has no parent to resolve and is the top of its own mount.
    if (given == "/")
        return mountPointOfResolved(given, mounts);
    struct stat st;
    MountIdentity::Id reported = 0;
    if (!MountIdentity::statAt(AT_FDCWD, given.constData(), st, reported))
        return {};
    // Only the parent is resolved and the last name is appended as given, so a link at `path` is
    // measured as the link; the stat before it makes a missing path give an empty result.
    const std::optional<QByteArray> parent = realPath(parentOf(given));
    if (!parent)
        return {};
    return mountPointOfResolved(join(*parent, baseNameOf(given)), mounts);
}

QString mountPointOfResolved(const QByteArray &canonical, const MountIdentity &mounts)
{
    QByteArray current = canonical;
    struct stat st;
    MountIdentity::Id reported = 0;
    if (current.isEmpty() || !MountIdentity::statAt(AT_FDCWD, current.constData(), st, reported))
        return {};
    const MountIdentity::Id mount = mounts.of(current, reported);
    // Walks up until a parent's mount differs or its stat fails. For /home/a/b with /home a
    // separate mount, current becomes /home/a, then /home; the parent / differs, so /home is
    // returned.
    while (current != "/") {
        const QByteArray parent = parentOf(current);
        if (!MountIdentity::statAt(AT_FDCWD, parent.constData(), st, reported) || mounts.of(parent, reported) != mount)
            break;
        current = parent;
    }
    return QFile::decodeName(current);
}

QStringList allTrashFolders()
{
    return allTrashFolders(QStringLiteral("/proc/self/mountinfo"));
}

QStringList allTrashFolders(const QString &mountInfoPath)
{
    // File systems that hold no user files are skipped without being looked at.
    static const QSet<QByteArray> pseudo = {
        "proc", "sysfs", "devtmpfs", "devpts", "cgroup", "cgroup2", "debugfs", "tracefs", "securityfs",
        "pstore", "bpf", "configfs", "fusectl", "mqueue", "hugetlbfs", "autofs", "binfmt_misc",
        "rpc_pipefs", "nsfs", "efivarfs", "ramfs"};
    // The home trash's files folder comes first and is listed even when it does not exist;
    // removeDuplicates keeps that first place.
    QStringList out{userTrashFolder()};
    const QByteArray uidText = QByteArray::number(qulonglong(::getuid()));

    const MountTable table = MountTable::read(QFile::encodeName(mountInfoPath).constData());
    for (const MountTable::Mount &mount : table.mounts()) {
        if (pseudo.contains(mount.fileSystem))
            continue;
        const QByteArray &mountPoint = mount.mountPoint;
        struct stat st;
        const QByteArray shared = join(mountPoint, ".Trash");
        // The shared .Trash counts only as a real sticky folder, and its per-user files folder is
        // checked on its own. The .Trash-uid form is looked at on every mount as well, so both can
        // be listed for one mount.
        if (isRealFolder(shared, &st) && (st.st_mode & S_ISVTX)) {
            const QByteArray files = join(join(shared, uidText), "files");
            if (isRealFolder(files))
                out.append(QFile::decodeName(files));
        }
        const QByteArray files = join(join(mountPoint, ".Trash-" + uidText), "files");
        if (isRealFolder(files))
            out.append(QFile::decodeName(files));
    }
    out.removeDuplicates();
    return out;
}

bool removeTrashEntry(const QString &pathInTrashFiles, QString *error)
{
    return removeTrashEntry(QFile::encodeName(pathInTrashFiles), error);
}

bool removeTrashEntry(const QByteArray &pathInTrashFiles, QString *error, const MountIdentity &mounts)
{
    const auto fail = [&](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    const QString shown = QFile::decodeName(pathInTrashFiles);
    const QByteArray given = withoutTrailingSlashes(pathInTrashFiles);
    const QByteArray name = baseNameOf(given);
    // A path naming the files folder itself, such as "/x/Trash/files/", gives the name "files" and
    // then fails the next check, since its parent "Trash" is not called "files".
    if (given.isEmpty() || name.isEmpty() || name == "." || name == "..")
        return fail(QStringLiteral("\"%1\" is not an entry of the Trash").arg(shown));
    // The folder is resolved but the entry name is not, so the check is on the real parent and a
    // link entry is removed as the link.
    const std::optional<QByteArray> files = realPath(parentOf(given));
    if (!files || baseNameOf(*files) != "files" || !isRealFolder(join(parentOf(*files), "info")))
        return fail(QStringLiteral("\"%1\" is not an entry of the Trash").arg(shown));

    const QByteArray entry = join(*files, name);
    const QByteArray info = join(join(parentOf(*files), "info"), name + ".trashinfo");
    struct stat st;
    // A missing entry still fails, but its .trashinfo is dropped first, since it records nothing
    // left.
    if (::lstat(entry.constData(), &st) != 0) {
        const int err = errno;
        if (err == ENOENT)
            ::unlink(info.constData()); // stale
        return fail(shown + QStringLiteral(": ") + errorText(err));
    }
    QString removalError;
    // The entry goes before its record, so a failed removal keeps the .trashinfo; a record that is
    // already gone is not an error.
    if (!FileRemoval::removePath(entry, &removalError, mounts))
        return fail(removalError);
    if (::unlink(info.constData()) != 0 && errno != ENOENT)
        return fail(QFile::decodeName(info) + QStringLiteral(": ") + errorText(errno));
    return true;
}

std::optional<QList<QByteArray>> entryNames(const QString &filesFolder)
{
    const QByteArray files = withoutTrailingSlashes(QFile::encodeName(filesFolder));
    const uid_t uid = ::getuid();
    struct stat st;
    const QByteArray info = join(parentOf(files), "info");
    // The info sibling is checked by lstat and by owner before files is opened.
    if (!isRealFolder(info, &st) || st.st_uid != uid)
        return std::nullopt;
    // Opened without following a link, and checked on what was opened.
    const int fd = ::open(files.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    if (::fstat(fd, &st) != 0 || st.st_uid != uid) {
        ::close(fd);
        return std::nullopt;
    }
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return std::nullopt;
    }
    QList<QByteArray> names;
    for (;;) {
        // errno is cleared before each readdir, because a null return means either the end of the
        // listing or an error, and only errno tells them apart.
        errno = 0;
        const dirent *e = ::readdir(dir);
        if (!e)
            break;
        const char *name = e->d_name;
        if (!(name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))))
            names.append(QByteArray(name));
    }
    const bool complete = errno == 0;
    ::closedir(dir);
    if (!complete)
        return std::nullopt;
    return names;
}

std::optional<Info> readInfo(const QString &trashInfoFile, const QString &topdir)
{
    QFile file(trashInfoFile);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QList<QByteArray> lines = file.readAll().split('\n');
    // The first line, trimmed, must be exactly the group header; otherwise the file is not taken
    // as a record.
    if (lines.isEmpty() || lines.first().trimmed() != "[Trash Info]")
        return std::nullopt;
    Info info;
    bool havePath = false;
    for (const QByteArray &line : lines) {
        // Only the first Path line counts, while a later DeletionDate line replaces an earlier
        // one.
        if (line.startsWith("Path=") && !havePath) {
            QByteArray p = QByteArray::fromPercentEncoding(line.mid(5));
            // For topdir "/mnt/usb/" and Path=dir%20a/f, the decoded "dir a/f" is joined to
            // "/mnt/usb", giving "/mnt/usb/dir a/f".
            if (!p.startsWith('/') && !topdir.isEmpty())
                p = join(withoutTrailingSlashes(QFile::encodeName(topdir)), p);
            info.path = QFile::decodeName(p);
            havePath = true;
        } else if (line.startsWith("DeletionDate=")) {
            // Read as a local time with no zone; text of any other shape, a trailing zone or
            // carriage return included, leaves the date invalid.
            info.deletionDate = QDateTime::fromString(QString::fromLatin1(line.mid(13)),
                                                      QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
        }
    }
    // A record without a Path cannot be restored anywhere, so it is rejected even when it has a
    // date.
    if (!havePath)
        return std::nullopt;
    return info;
}

} // namespace Trash
