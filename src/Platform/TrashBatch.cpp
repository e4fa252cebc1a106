#include "Platform/TrashBatch.h"

#include "Platform/BytePath.h"
#include "Platform/FileOps.h"
#include "Platform/TrashFolder.h"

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

// The item renamed into the held files folder as `name`, never replacing
// anything there. The seam is asked first (with the paths the rename would
// take) and may refuse it; it never renames. 0, or -1 with errno set.
int renameInto(const QByteArray &from, int files, const QByteArray &name, const QByteArray &shownTarget,
               const Trash::Rename &rename)
{
    if (rename && rename(from, shownTarget) != 0)
        return -1;
    return FileOps::renameNoReplaceAt(AT_FDCWD, from, files, name);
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

// Moves `source` into the held trash `trash`, recording `infoPathValue` as
// its Path. Every step goes through the trash's descriptors, so a link put
// in the place of one of its folders is never followed. The names tried are
// its candidates after the `number`-th (0: from the name itself); `number`
// is left at the one it got.
Move moveInto(const TrashFolder &trash, const QByteArray &source, const QByteArray &infoPathValue,
              Trash::Result &result, const Trash::Rename &rename, int &number)
{
    const QByteArray filesPath = join(trash.path(), "files");
    const QByteArray infoPath = join(trash.path(), "info");
    const QByteArray name = baseNameOf(source);
    const QByteArray content =
        "[Trash Info]\nPath=" + encodeInfoPath(infoPathValue) + "\nDeletionDate=" + localTimeNow() + '\n';

    for (int n = number + 1; n < 100000; ++n) {
        const QByteArray candidate = candidateName(name, n);
        const QByteArray infoName = candidate + ".trashinfo";
        // The .trashinfo reserves the name (O_EXCL), as the freedesktop.org Trash rules ask.
        const int fd =
            ::openat(trash.info(), infoName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            result.error = QFile::decodeName(join(infoPath, infoName)) + QStringLiteral(": ") + errorText(errno);
            return Move::Failed;
        }
        struct stat st;
        if (::fstatat(trash.files(), candidate.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
            // an entry left without its info
            ::close(fd);
            ::unlinkat(trash.info(), infoName.constData(), 0);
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
            ::unlinkat(trash.info(), infoName.constData(), 0);
            result.error = QFile::decodeName(join(infoPath, infoName)) + QStringLiteral(": ") + errorText(writeErr);
            return Move::Failed;
        }
        const QByteArray target = join(filesPath, candidate);
        if (renameInto(source, trash.files(), candidate, target, rename) != 0) {
            const int err = errno;
            ::unlinkat(trash.info(), infoName.constData(), 0);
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
        result.infoPath = QFile::decodeName(join(infoPath, infoName));
        result.error.clear();
        return Move::Done;
    }
    result.error = QFile::decodeName(source) + QStringLiteral(": no free name in the Trash");
    return Move::Failed;
}

// A move refused because a folder of its trash no longer is where the batch
// took it: a link or another folder may stand in its place now.
Trash::Result movedAway(const QByteArray &trash)
{
    return failedResult(QFile::decodeName(trash) + QStringLiteral(": the Trash folder was moved during the deletion"));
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

std::optional<Trash::Result> TrashBatch::refusedAsMoved(const QByteArray &key, const TrashFolder *trash)
{
    const auto known = m_movedAway.constFind(key);
    if (known != m_movedAway.cend())
        return movedAway(*known);
    if (!trash || trash->stillInPlace())
        return std::nullopt;
    // Refused for the rest of the batch, a new reading of the mounts
    // included: what stands at that name now is not the folder checked.
    m_movedAway.insert(key, trash->path());
    return movedAway(trash->path());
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
        if (std::optional<Trash::Result> moved = refusedAsMoved(m_homeTrashBytes, nullptr))
            return *moved;
        if (!home.prepared) {
            home.folder = TrashFolder::openHome(m_homeTrashBytes, &home.unusable);
            home.prepared = true;
        }
        if (!home.folder.isHeld())
            return failedResult(home.unusable);
        if (std::optional<Trash::Result> moved = refusedAsMoved(m_homeTrashBytes, &home.folder))
            return *moved;
        int &number = nameNumber(m_homeTrashBytes, name);
        switch (moveInto(home.folder, absolute, absolute, result, m_rename, number)) {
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

const TrashFolder &TrashBatch::topdirTrash(const QByteArray &topdir)
{
    auto known = m_topdirTrashes.find(topdir);
    if (known == m_topdirTrashes.end())
        known = m_topdirTrashes.emplace(topdir, TrashFolder::openTopdir(topdir)).first;
    return known->second;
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
    // Paths in a topdir trash are relative to the top folder, so the volume
    // may be mounted elsewhere later.
    const QByteArray top = QFile::encodeName(topdir);
    const QByteArray relative = top == "/" ? absolute.mid(1) : absolute.mid(top.size() + 1);
    if (std::optional<Trash::Result> moved = refusedAsMoved(top, nullptr))
        return *moved;
    const TrashFolder &trash = topdirTrash(top);
    if (!trash.isHeld())
        return failedResult(QFile::decodeName(absolute) + QStringLiteral(": no Trash can be made on its volume (")
                            + topdir + QLatin1Char(')'));
    if (std::optional<Trash::Result> moved = refusedAsMoved(top, &trash))
        return *moved;
    int &number = nameNumber(trash.path(), baseNameOf(absolute));
    switch (moveInto(trash, absolute, relative, result, m_rename, number)) {
    case Move::Done:
        return result;
    case Move::CrossDevice:
        return failedResult(QFile::decodeName(absolute) + QStringLiteral(": ") + errorText(EXDEV));
    case Move::Failed:
        break;
    }
    return result;
}
