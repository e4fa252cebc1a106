#include "Platform/TrashBatch.h"

#include "Platform/BytePath.h"
#include "Platform/FileOps.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using BytePath::baseNameOf;
using BytePath::join;
using BytePath::parentOf;

namespace {

QString errorText(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

Trash::Result failedResult(const QString &message)
{
    Trash::Result r;
    r.error = message;
    return r;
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

int renameInto(const QByteArray &from, const QByteArray &to, const Trash::Rename &rename)
{
    return rename ? rename(from, to) : FileOps::renameNoReplace(from, to);
}

enum class Move { Done, Failed, CrossDevice };

// The local time now as a DeletionDate ("2026-12-16T14:03:09"), in the zone
// last read by tzset().
QByteArray localTimeNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local;
    char text[32];
    if (!::localtime_r(&now, &local))
        return {};
    return QByteArray(text, qsizetype(std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local)));
}

// Moves `source` into the trash folder `trash` (holding files/ and info/),
// recording `infoPathValue` as its Path. The names tried are its candidates
// after the `number`-th (0: from the name itself); `number` is left at the
// one it got.
Move moveInto(const QByteArray &trash, const QByteArray &source, const QByteArray &infoPathValue, Trash::Result &result,
              const Trash::Rename &rename, int &number)
{
    const QByteArray files = join(trash, "files");
    const QByteArray info = join(trash, "info");
    const QByteArray name = baseNameOf(source);
    const QByteArray content =
        "[Trash Info]\nPath=" + encodeInfoPath(infoPathValue) + "\nDeletionDate=" + localTimeNow() + '\n';

    for (int n = number + 1; n < 100000; ++n) {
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
        if (renameInto(source, target, rename) != 0) {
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
        number = n;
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
MountIdentity::Id mountOfNearestExisting(QByteArray p, const MountIdentity &mounts, const MountTable &table, bool *ok)
{
    struct stat st;
    MountIdentity::Id id = 0;
    for (;;) {
        const std::optional<QByteArray> real = BytePath::realPath(p);
        if (real && MountIdentity::statAt(AT_FDCWD, real->constData(), st, id)) {
            *ok = true;
            return mounts.of(*real, id, table);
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

} // namespace

TrashBatch::TrashBatch(QString homeTrash, MountIdentity mounts, Trash::Rename rename)
    : m_homeTrash(std::move(homeTrash))
    , m_homeTrashBytes(QFile::encodeName(m_homeTrash))
    , m_mounts(std::move(mounts))
    , m_rename(std::move(rename))
    , m_watch(m_mounts.mountInfo)
{
}

Trash::Result TrashBatch::move(const QString &path)
{
    return moveBytes(QFile::encodeName(path));
}

const MountTable &TrashBatch::table()
{
    const MountTable &current = m_watch.current();
    // What was taken from the mounts before a change may no longer hold.
    if (m_home.takenAtRead != 0 && m_home.takenAtRead != m_watch.reads())
        m_home = {};
    if (m_topdirTrashesAtRead != m_watch.reads()) {
        m_topdirTrashes.clear();
        m_topdirTrashesAtRead = m_watch.reads();
    }
    return current;
}

std::optional<QByteArray> TrashBatch::mountAtOrBelow(const QByteArray &path)
{
    return m_mounts.mountAtOrBelow(path, table());
}

TrashBatch::HomeTrash &TrashBatch::homeTrash(const MountTable &table)
{
    if (m_home.takenAtRead == 0) {
        m_home.takenAtRead = m_watch.reads();
        m_home.mount = mountOfNearestExisting(m_homeTrashBytes, m_mounts, table, &m_home.mountKnown);
    }
    return m_home;
}

QString TrashBatch::prepareHomeTrash()
{
    // Made here when missing, data folder included: never fall back to the
    // working folder.
    for (const char *sub : {"files", "info"}) {
        const QByteArray folder = join(m_homeTrashBytes, sub);
        if (const int err = makeFolders(folder, 0700))
            return QFile::decodeName(folder) + QStringLiteral(": ") + errorText(err);
        if (const QString why = unusableTrashFolder(folder); !why.isEmpty())
            return why;
    }
    return {};
}

Trash::Result TrashBatch::moveBytes(const QByteArray &pathBytes)
{
    if (!m_zoneRead) {
        // The time zone the deletion dates are told in, read once per batch
        // (a zone file changed since the last batch is taken up).
        ::tzset();
        m_zoneRead = true;
    }
    const auto path = [&pathBytes] { return QFile::decodeName(pathBytes); };
    const QByteArray given = BytePath::withoutTrailingSlashes(pathBytes);
    const QByteArray name = baseNameOf(given);
    if (given.isEmpty() || given == "/" || name.isEmpty() || name == "." || name == "..")
        return failedResult(QStringLiteral("\"%1\" cannot go to the Trash").arg(path()));

    // The folder holding the item is resolved, once; the item itself never
    // is (a link goes to the Trash as the link).
    const std::optional<QByteArray> parent = BytePath::realPath(parentOf(given));
    if (!parent) {
        const int err = errno;
        return failedResult(path() + QStringLiteral(": ") + errorText(err));
    }
    const QByteArray absolute = join(*parent, name);
    struct stat item;
    MountIdentity::Id reported = 0;
    if (!MountIdentity::statAt(AT_FDCWD, absolute.constData(), item, reported)) {
        const int err = errno;
        return failedResult(path() + QStringLiteral(": ") + errorText(err));
    }

    const MountTable &current = table();
    // A mount moved along would sit in the Trash, and the next emptying
    // would wipe what it shows.
    if (!S_ISLNK(item.st_mode)) {
        if (const std::optional<QByteArray> mountPoint = m_mounts.mountAtOrBelowResolved(absolute, reported, current)) {
            Trash::Result refused =
                failedResult(QFile::decodeName(*mountPoint) + QStringLiteral(": ") + errorText(EBUSY));
            refused.stuckInFolder = true;
            refused.mountPoint = QFile::decodeName(*mountPoint);
            return refused;
        }
    }

    if (m_homeTrash.isEmpty() || !QDir::isAbsolutePath(m_homeTrash))
        return failedResult(QStringLiteral("No home Trash folder: the data folder is not an absolute path"));
    HomeTrash &home = homeTrash(current);
    Trash::Result result;
    if (home.mountKnown && home.mount == m_mounts.of(absolute, reported, current)) {
        if (!home.prepared) {
            home.unusable = prepareHomeTrash();
            home.prepared = true;
        }
        if (!home.unusable.isEmpty())
            return failedResult(home.unusable);
        int &number = nameNumber(m_homeTrashBytes, name);
        switch (moveInto(m_homeTrashBytes, absolute, absolute, result, m_rename, number)) {
        case Move::Done:
        case Move::Failed:
            return result;
        case Move::CrossDevice:
            break; // another mount after all: use its own trash
        }
    }
    return moveToTopdirTrash(absolute, result);
}

int &TrashBatch::nameNumber(const QByteArray &trash, const QByteArray &name)
{
    return m_nameNumbers[trash + '\0' + name];
}

QString TrashBatch::topdirTrash(const QString &topdir)
{
    const auto known = m_topdirTrashes.constFind(topdir);
    if (known != m_topdirTrashes.cend())
        return *known;
    const QString trash = Trash::topdirTrashFolder(topdir);
    m_topdirTrashes.insert(topdir, trash);
    return trash;
}

Trash::Result TrashBatch::moveToTopdirTrash(const QByteArray &absolute, Trash::Result result)
{
    const QString topdir = Trash::mountPointOfResolved(absolute, m_mounts);
    if (topdir.isEmpty())
        return failedResult(QFile::decodeName(absolute) + QStringLiteral(": ") + errorText(ENOENT));
    if (QFile::encodeName(topdir) == absolute) {
        Trash::Result refused =
            failedResult(QFile::decodeName(absolute) + QStringLiteral(": a mount point cannot go to the Trash"));
        refused.stuckInFolder = true;
        return refused;
    }
    const QString trash = topdirTrash(topdir);
    if (trash.isEmpty())
        return failedResult(QFile::decodeName(absolute) + QStringLiteral(": no Trash can be made on its volume (")
                            + topdir + QLatin1Char(')'));
    // Paths in a topdir trash are relative to the top folder, so the volume
    // may be mounted elsewhere later.
    const QByteArray top = QFile::encodeName(topdir);
    const QByteArray relative = top == "/" ? absolute.mid(1) : absolute.mid(top.size() + 1);
    const QByteArray trashBytes = QFile::encodeName(trash);
    int &number = nameNumber(trashBytes, baseNameOf(absolute));
    switch (moveInto(trashBytes, absolute, relative, result, m_rename, number)) {
    case Move::Done:
        return result;
    case Move::CrossDevice:
        return failedResult(QFile::decodeName(absolute) + QStringLiteral(": ") + errorText(EXDEV));
    case Move::Failed:
        break;
    }
    return result;
}
