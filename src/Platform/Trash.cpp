#include "Platform/Trash.h"

#include "Platform/FileOps.h"

#include "Platform/FileRemoval.h"
#include "Platform/XdgFolders.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSet>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Trash {

namespace {

QString errorText(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

Result failure(const QString &message)
{
    Result r;
    r.error = message;
    return r;
}

QByteArray stripTrailingSlashes(QByteArray p)
{
    while (p.size() > 1 && p.endsWith('/'))
        p.chop(1);
    return p;
}

QByteArray parentOf(const QByteArray &p)
{
    const int slash = p.lastIndexOf('/');
    if (slash < 0)
        return QByteArray(".");
    if (slash == 0)
        return QByteArray("/");
    return p.left(slash);
}

QByteArray baseNameOf(const QByteArray &p)
{
    return p.mid(p.lastIndexOf('/') + 1);
}

QByteArray join(const QByteArray &dir, const QByteArray &name)
{
    return dir.endsWith('/') ? dir + name : dir + '/' + name;
}

std::optional<QByteArray> realPath(const QByteArray &p)
{
    char *resolved = ::realpath(p.constData(), nullptr);
    if (!resolved)
        return std::nullopt;
    QByteArray out(resolved);
    std::free(resolved);
    return out;
}

bool isRealFolder(const QByteArray &p, struct stat *out = nullptr)
{
    struct stat st;
    if (::lstat(p.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    if (out)
        *out = st;
    return true;
}

// Makes `p` and its missing parents with `mode`. Returns 0 or an errno.
int makeFolders(const QByteArray &p, mode_t mode)
{
    struct stat st;
    if (::stat(p.constData(), &st) == 0)
        return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    const QByteArray parent = parentOf(p);
    if (parent != p && parent != "/" && parent != ".") {
        if (const int err = makeFolders(parent, mode))
            return err;
    }
    if (::mkdir(p.constData(), mode) != 0 && errno != EEXIST)
        return errno;
    if (::stat(p.constData(), &st) != 0)
        return errno;
    return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

// Makes files/ and info/ inside a topdir trash; both must be real folders
// owned by the user.
bool prepareTopdirTrash(const QByteArray &trash)
{
    for (const char *sub : {"files", "info"}) {
        const QByteArray p = join(trash, sub);
        if (::mkdir(p.constData(), 0700) != 0 && errno != EEXIST)
            return false;
        struct stat st;
        if (!isRealFolder(p, &st) || st.st_uid != ::getuid())
            return false;
    }
    return true;
}

// Percent-encodes a path for the Path key: every byte outside the unreserved
// set is escaped, "/" excepted.
QByteArray encodeInfoPath(const QByteArray &path)
{
    return path.toPercentEncoding("/");
}

// Cuts a name so that "<name>.trashinfo" fits in one file-name component,
// never inside a UTF-8 sequence.
QByteArray fitName(QByteArray base, const QByteArray &suffix)
{
    const int limit = NAME_MAX - int(sizeof(".trashinfo") - 1);
    while (!base.isEmpty() && base.size() + suffix.size() > limit) {
        base.chop(1);
        while (!base.isEmpty() && (uchar(base.back()) & 0xC0) == 0x80)
            base.chop(1);
        if (!base.isEmpty() && (uchar(base.back()) & 0xC0) == 0xC0)
            base.chop(1);
    }
    return base + suffix;
}

// The n-th name tried for `name`: "report.txt", "report.2.txt", "report.3.txt".
QByteArray candidateName(const QByteArray &name, int n)
{
    if (n == 1)
        return fitName(name, {});
    const int dot = name.lastIndexOf('.');
    const bool hasExtension = dot > 0 && name.size() - dot <= 16;
    const QByteArray base = hasExtension ? name.left(dot) : name;
    const QByteArray ext = hasExtension ? name.mid(dot) : QByteArray();
    return fitName(base, '.' + QByteArray::number(n) + ext);
}

int renameNoReplace(const QByteArray &from, const QByteArray &to, const Rename &rename)
{
    return rename ? rename(from, to) : FileOps::renameNoReplace(from, to);
}

enum class Move { Done, Failed, CrossDevice };

// Moves `source` into the trash folder `trash` (holding files/ and info/),
// recording `infoPathValue` as its Path.
Move moveInto(const QByteArray &trash, const QByteArray &source, const QByteArray &infoPathValue, Result &result,
              const Rename &rename)
{
    const QByteArray files = join(trash, "files");
    const QByteArray info = join(trash, "info");
    const QByteArray name = baseNameOf(source);
    const QByteArray content = "[Trash Info]\nPath=" + encodeInfoPath(infoPathValue) + "\nDeletionDate="
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")).toLatin1() + '\n';

    for (int n = 1; n < 100000; ++n) {
        const QByteArray candidate = candidateName(name, n);
        const QByteArray infoFile = join(info, candidate + ".trashinfo");
        const QByteArray target = join(files, candidate);
        // The .trashinfo reserves the name (O_EXCL), as the freedesktop.org Trash rules ask.
        const int fd = ::open(infoFile.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            result.error = QFile::decodeName(infoFile) + QStringLiteral(": ") + errorText(errno);
            return Move::Failed;
        }
        struct stat st;
        if (::lstat(target.constData(), &st) == 0) { // an entry left without its info
            ::close(fd);
            ::unlink(infoFile.constData());
            continue;
        }
        qsizetype written = 0;
        int writeErr = 0;
        while (written < content.size()) {
            const ssize_t w = ::write(fd, content.constData() + written, size_t(content.size() - written));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0) {
                writeErr = w < 0 ? errno : EIO;
                break;
            }
            written += w;
        }
        if (::close(fd) != 0 && writeErr == 0)
            writeErr = errno;
        if (writeErr != 0) {
            ::unlink(infoFile.constData());
            result.error = QFile::decodeName(infoFile) + QStringLiteral(": ") + errorText(writeErr);
            return Move::Failed;
        }
        if (renameNoReplace(source, target, rename) != 0) {
            const int err = errno;
            ::unlink(infoFile.constData());
            if (err == EEXIST)
                continue; // taken between the check and the rename
            if (err == EXDEV)
                return Move::CrossDevice;
            result.error = QFile::decodeName(source) + QStringLiteral(": ") + errorText(err);
            // The trash's side was just written (the .trashinfo), so these
            // refusals are the item's own folder's.
            result.stuckInFolder = err == EACCES || err == EPERM || err == EROFS || err == EBUSY;
            return Move::Failed;
        }
        result.ok = true;
        result.trashedPath = QFile::decodeName(target);
        result.infoPath = QFile::decodeName(infoFile);
        result.error.clear();
        return Move::Done;
    }
    result.error = QFile::decodeName(source) + QStringLiteral(": no free name in the Trash");
    return Move::Failed;
}

// The mount of `p`, or of its nearest folder that exists (links followed:
// the home trash may lie behind a linked data folder).
MountIdentity::Id mountOfNearestExisting(QByteArray p, const MountIdentity &mounts, bool *ok)
{
    struct stat st;
    MountIdentity::Id id = 0;
    for (;;) {
        const std::optional<QByteArray> real = realPath(p);
        if (real && MountIdentity::statAt(AT_FDCWD, real->constData(), st, id)) {
            *ok = true;
            return mounts.of(*real, id);
        }
        const QByteArray parent = parentOf(p);
        if (parent == p) {
            *ok = false;
            return 0;
        }
        p = parent;
    }
}

// Why the home trash's files or info folder cannot take an item: it must be
// a real folder (a link could lead the move anywhere) owned by the user, as
// emptying requires. Empty when it can.
QString unusableTrashFolder(const QByteArray &folder)
{
    struct stat st;
    if (::lstat(folder.constData(), &st) != 0)
        return QFile::decodeName(folder) + QStringLiteral(": ") + errorText(errno);
    if (S_ISLNK(st.st_mode))
        return QFile::decodeName(folder) + QStringLiteral(": the Trash folder is a symbolic link");
    if (!S_ISDIR(st.st_mode))
        return QFile::decodeName(folder) + QStringLiteral(": the Trash folder is not a folder");
    if (st.st_uid != ::getuid())
        return QFile::decodeName(folder) + QStringLiteral(": the Trash folder belongs to another user");
    return {};
}

Result moveToTopdirTrash(const QByteArray &absolute, Result result, const MountIdentity &mounts, const Rename &rename)
{
    const QString topdir = mountPointOf(QFile::decodeName(absolute), mounts);
    if (topdir.isEmpty())
        return failure(QFile::decodeName(absolute) + QStringLiteral(": ") + errorText(ENOENT));
    if (QFile::encodeName(topdir) == absolute) {
        Result refused = failure(QFile::decodeName(absolute) + QStringLiteral(": a mount point cannot go to the Trash"));
        refused.stuckInFolder = true;
        return refused;
    }
    const QString trash = topdirTrashFolder(topdir);
    if (trash.isEmpty())
        return failure(QFile::decodeName(absolute) + QStringLiteral(": no Trash can be made on its volume (")
                       + topdir + QLatin1Char(')'));
    // Paths in a topdir trash are relative to the top folder, so the volume
    // may be mounted elsewhere later.
    const QByteArray top = QFile::encodeName(topdir);
    const QByteArray relative = top == "/" ? absolute.mid(1) : absolute.mid(top.size() + 1);
    switch (moveInto(QFile::encodeName(trash), absolute, relative, result, rename)) {
    case Move::Done:
        return result;
    case Move::CrossDevice:
        return failure(QFile::decodeName(absolute) + QStringLiteral(": ") + errorText(EXDEV));
    case Move::Failed:
        break;
    }
    return result;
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
    const QString path = QFile::decodeName(pathBytes);
    const QByteArray given = stripTrailingSlashes(pathBytes);
    const QByteArray name = baseNameOf(given);
    if (given.isEmpty() || given == "/" || name.isEmpty() || name == "." || name == "..")
        return failure(QStringLiteral("\"%1\" cannot go to the Trash").arg(path));

    struct stat item;
    if (::lstat(given.constData(), &item) != 0)
        return failure(path + QStringLiteral(": ") + errorText(errno));
    // The folder holding the item is resolved; the item itself never is (a
    // link goes to the Trash as the link).
    const std::optional<QByteArray> parent = realPath(parentOf(given));
    if (!parent)
        return failure(path + QStringLiteral(": ") + errorText(errno));
    const QByteArray absolute = join(*parent, name);

    // A mount moved along would sit in the Trash, and the next emptying
    // would wipe what it shows.
    if (!S_ISLNK(item.st_mode)) {
        if (const std::optional<QByteArray> mountPoint = mounts.mountAtOrBelow(absolute)) {
            Result refused = failure(QFile::decodeName(*mountPoint) + QStringLiteral(": ") + errorText(EBUSY));
            refused.stuckInFolder = true;
            refused.mountPoint = QFile::decodeName(*mountPoint);
            return refused;
        }
    }

    if (homeTrash.isEmpty() || !QDir::isAbsolutePath(homeTrash))
        return failure(QStringLiteral("No home Trash folder: the data folder is not an absolute path"));
    const QByteArray home = QFile::encodeName(homeTrash);
    bool known = false;
    const MountIdentity::Id homeMount = mountOfNearestExisting(home, mounts, &known);
    struct stat itemStat;
    MountIdentity::Id itemMount = 0;
    const bool itemKnown = MountIdentity::statAt(AT_FDCWD, absolute.constData(), itemStat, itemMount);
    itemMount = mounts.of(absolute, itemMount);

    Result result;
    if (known && itemKnown && homeMount == itemMount) {
        // Made here when missing, data folder included: never fall back to
        // the working folder.
        for (const char *sub : {"files", "info"}) {
            if (const int err = makeFolders(join(home, sub), 0700))
                return failure(QFile::decodeName(join(home, sub)) + QStringLiteral(": ") + errorText(err));
            if (const QString why = unusableTrashFolder(join(home, sub)); !why.isEmpty())
                return failure(why);
        }
        switch (moveInto(home, absolute, absolute, result, rename)) {
        case Move::Done:
            return result;
        case Move::Failed:
            return result;
        case Move::CrossDevice:
            break; // another mount after all: use its own trash
        }
    }
    return moveToTopdirTrash(absolute, result, mounts, rename);
}

QString topdirTrashFolder(const QString &topdir)
{
    const uid_t uid = ::getuid();
    const QByteArray top = stripTrailingSlashes(QFile::encodeName(topdir));
    const QByteArray uidText = QByteArray::number(qulonglong(uid));

    // $topdir/.Trash, shared by the users of the volume: only when it is a
    // real folder with the sticky bit, so no one can swap another user's trash.
    struct stat st;
    const QByteArray shared = join(top, ".Trash");
    if (isRealFolder(shared, &st) && (st.st_mode & S_ISVTX)) {
        const QByteArray mine = join(shared, uidText);
        if (::mkdir(mine.constData(), 0700) != 0 && errno != EEXIST) {
            // fall through to .Trash-$uid
        } else if (isRealFolder(mine, &st) && st.st_uid == uid && prepareTopdirTrash(mine)) {
            return QFile::decodeName(mine);
        }
    }
    const QByteArray own = join(top, ".Trash-" + uidText);
    if (::mkdir(own.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    if (!isRealFolder(own, &st) || st.st_uid != uid || !prepareTopdirTrash(own))
        return {};
    return QFile::decodeName(own);
}

QString mountPointOf(const QString &path, const MountIdentity &mounts)
{
    const QByteArray given = stripTrailingSlashes(QFile::encodeName(path));
    struct stat st;
    MountIdentity::Id reported = 0;
    if (given.isEmpty() || !MountIdentity::statAt(AT_FDCWD, given.constData(), st, reported))
        return {};
    QByteArray current;
    if (given == "/") {
        current = "/";
    } else {
        const std::optional<QByteArray> parent = realPath(parentOf(given));
        if (!parent)
            return {};
        current = join(*parent, baseNameOf(given));
    }
    const MountIdentity::Id mount = mounts.of(current, reported);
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
    static const QSet<QByteArray> pseudo = {
        "proc", "sysfs", "devtmpfs", "devpts", "cgroup", "cgroup2", "debugfs", "tracefs", "securityfs",
        "pstore", "bpf", "configfs", "fusectl", "mqueue", "hugetlbfs", "autofs", "binfmt_misc",
        "rpc_pipefs", "nsfs", "efivarfs", "ramfs"};
    QStringList out{userTrashFolder()};
    const QByteArray uidText = QByteArray::number(qulonglong(::getuid()));

    const MountTable table = MountTable::read(QFile::encodeName(mountInfoPath).constData());
    for (const MountTable::Mount &mount : table.mounts()) {
        if (pseudo.contains(mount.fileSystem))
            continue;
        const QByteArray &mountPoint = mount.mountPoint;
        struct stat st;
        const QByteArray shared = join(mountPoint, ".Trash");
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
    const QByteArray given = stripTrailingSlashes(pathInTrashFiles);
    const QByteArray name = baseNameOf(given);
    if (given.isEmpty() || name.isEmpty() || name == "." || name == "..")
        return fail(QStringLiteral("\"%1\" is not an entry of the Trash").arg(shown));
    const std::optional<QByteArray> files = realPath(parentOf(given));
    if (!files || baseNameOf(*files) != "files" || !isRealFolder(join(parentOf(*files), "info")))
        return fail(QStringLiteral("\"%1\" is not an entry of the Trash").arg(shown));

    const QByteArray entry = join(*files, name);
    const QByteArray info = join(join(parentOf(*files), "info"), name + ".trashinfo");
    struct stat st;
    if (::lstat(entry.constData(), &st) != 0) {
        const int err = errno;
        if (err == ENOENT)
            ::unlink(info.constData()); // stale
        return fail(shown + QStringLiteral(": ") + errorText(err));
    }
    QString removalError;
    if (!FileRemoval::removePath(entry, &removalError, mounts))
        return fail(removalError);
    if (::unlink(info.constData()) != 0 && errno != ENOENT)
        return fail(QFile::decodeName(info) + QStringLiteral(": ") + errorText(errno));
    return true;
}

std::optional<QList<QByteArray>> entryNames(const QString &filesFolder)
{
    const QByteArray files = stripTrailingSlashes(QFile::encodeName(filesFolder));
    const uid_t uid = ::getuid();
    struct stat st;
    const QByteArray info = join(parentOf(files), "info");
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
    if (lines.isEmpty() || lines.first().trimmed() != "[Trash Info]")
        return std::nullopt;
    Info info;
    bool havePath = false;
    for (const QByteArray &line : lines) {
        if (line.startsWith("Path=") && !havePath) {
            QByteArray p = QByteArray::fromPercentEncoding(line.mid(5));
            if (!p.startsWith('/') && !topdir.isEmpty())
                p = join(stripTrailingSlashes(QFile::encodeName(topdir)), p);
            info.path = QFile::decodeName(p);
            havePath = true;
        } else if (line.startsWith("DeletionDate=")) {
            info.deletionDate = QDateTime::fromString(QString::fromLatin1(line.mid(13)),
                                                      QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
        }
    }
    if (!havePath)
        return std::nullopt;
    return info;
}

} // namespace Trash
