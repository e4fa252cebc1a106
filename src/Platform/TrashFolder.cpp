#include "Platform/TrashFolder.h"

#include "Platform/BytePath.h"
#include "Platform/TrashIdentity.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <utility>

namespace {

// O_PATH: a folder is reached and used as a place, which needs no right to
// list it (a volume's top may be 0711).
constexpr int kTrashLevelFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

QString trashFolderError(const QByteArray &folder, int err)
{
    return QFile::decodeName(folder) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(err));
}

// The folder at `canonical` (absolute, its links already resolved), opened
// one name at a time from "/" so that a link put on the way since is never
// followed; the missing ones made 0700 when `make`. A descriptor, or -1 with
// errno set.
int openFromRoot(const QByteArray &canonical, bool make)
{
    int fd = ::open("/", kTrashLevelFlags);
    if (fd < 0)
        return -1;
    for (const QByteArray &name : canonical.split('/')) {
        if (name.isEmpty() || name == ".")
            continue;
        int next = ::openat(fd, name.constData(), kTrashLevelFlags);
        if (next < 0 && errno == ENOENT && make) {
            if (::mkdirat(fd, name.constData(), 0700) == 0 || errno == EEXIST)
                next = ::openat(fd, name.constData(), kTrashLevelFlags);
        }
        const int err = errno;
        ::close(fd);
        if (next < 0) {
            errno = err;
            return -1;
        }
        fd = next;
    }
    return fd;
}

} // namespace

TrashFolder::~TrashFolder()
{
    close();
}

TrashFolder::TrashFolder(TrashFolder &&other) noexcept
    : m_levels(std::exchange(other.m_levels, {}))
    , m_path(std::exchange(other.m_path, {}))
    , m_watched(std::exchange(other.m_watched, 0))
{
}

TrashFolder &TrashFolder::operator=(TrashFolder &&other) noexcept
{
    if (this != &other) {
        close();
        m_levels = std::exchange(other.m_levels, {});
        m_path = std::exchange(other.m_path, {});
        m_watched = std::exchange(other.m_watched, 0);
    }
    return *this;
}

void TrashFolder::close()
{
    for (const Level &level : m_levels)
        ::close(level.fd);
    m_levels.clear();
}

int TrashFolder::files() const
{
    return m_levels[m_levels.size() - 2].fd;
}

int TrashFolder::info() const
{
    return m_levels.back().fd;
}

bool TrashFolder::start(int fd)
{
    struct stat st;
    if (fd < 0)
        return false;
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return false;
    }
    m_levels.push_back({fd, -1, {}, st.st_dev, st.st_ino, st.st_mode});
    return true;
}

QString TrashFolder::descend(const QByteArray &name, bool make, bool mine, const QByteArray &shown)
{
    return descendFrom(int(m_levels.size()) - 1, name, make, mine, shown);
}

QString TrashFolder::descendFrom(int parent, const QByteArray &name, bool make, bool mine, const QByteArray &shown)
{
    const int at = m_levels[size_t(parent)].fd;
    if (make && ::mkdirat(at, name.constData(), 0700) != 0 && errno != EEXIST)
        return trashFolderError(shown, errno);
    const int fd = ::openat(at, name.constData(), kTrashLevelFlags);
    if (fd < 0) {
        const int err = errno;
        struct stat st;
        // O_NOFOLLOW with O_DIRECTORY: a link there fails as "not a folder".
        if ((err == ENOTDIR || err == ELOOP) && ::fstatat(at, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISLNK(st.st_mode))
            return QFile::decodeName(shown) + QStringLiteral(": the Trash folder is a symbolic link");
        return trashFolderError(shown, err);
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        return trashFolderError(shown, err);
    }
    if (mine && st.st_uid != ::getuid()) {
        ::close(fd);
        return QFile::decodeName(shown) + QStringLiteral(": the Trash folder belongs to another user");
    }
    m_levels.push_back({fd, parent, name, st.st_dev, st.st_ino, st.st_mode});
    return {};
}

void TrashFolder::keepLevels(size_t count)
{
    while (m_levels.size() > count) {
        ::close(m_levels.back().fd);
        m_levels.pop_back();
    }
}

QString TrashFolder::holdFilesAndInfo()
{
    const int trash = int(m_levels.size()) - 1;
    for (const char *sub : {"files", "info"}) {
        if (QString why = descendFrom(trash, sub, true, true, BytePath::join(m_path, sub)); !why.isEmpty())
            return why;
    }
    return {};
}

TrashFolder TrashFolder::openHome(const QByteArray &trash, QString *why)
{
    TrashFolder held;
    held.m_path = trash;
    // Where the trash folder really is (the data folder, or the trash
    // itself, may be a link of the user's): resolved here once, and opened
    // from there on by descriptors.
    const QByteArray files = BytePath::join(trash, "files");
    const QByteArray canonical = BytePath::parentOf(TrashIdentity::canonicalEntryPath(files));
    if (!held.start(openFromRoot(canonical, true))) {
        if (why)
            *why = trashFolderError(files, errno);
        return {};
    }
    if (QString refused = held.holdFilesAndInfo(); !refused.isEmpty()) {
        if (why)
            *why = refused;
        return {};
    }
    // No one else can reach into the user's own trash folder: what a move
    // needs to find in place is the folder its item goes into.
    held.m_watched = held.m_levels.size() - 2;
    return held;
}

TrashFolder TrashFolder::openTopdir(const QByteArray &topdir)
{
    const QByteArray top = BytePath::withoutTrailingSlashes(topdir);
    const std::optional<QByteArray> real = BytePath::realPath(top);
    TrashFolder held;
    if (!real || !held.start(openFromRoot(*real, false)))
        return {};
    const QByteArray uid = QByteArray::number(qulonglong(::getuid()));

    // .Trash, shared by the users of the volume: only when it is a real
    // folder with the sticky bit, so no one can swap another user's trash.
    const QByteArray shared = BytePath::join(top, ".Trash");
    if (held.descend(".Trash", false, false, shared).isEmpty() && (held.m_levels.back().mode & S_ISVTX)) {
        held.m_path = BytePath::join(shared, uid);
        if (held.descend(uid, true, true, held.m_path).isEmpty() && held.holdFilesAndInfo().isEmpty()) {
            // The owner of .Trash may rename the user's folder in it.
            held.m_watched = held.m_levels.size() - 3;
            return held;
        }
    }
    held.keepLevels(1);
    held.m_path = BytePath::join(top, ".Trash-" + uid);
    if (held.descend(".Trash-" + uid, true, true, held.m_path).isEmpty() && held.holdFilesAndInfo().isEmpty()) {
        // Whoever may write the volume's top may rename the user's folder there.
        held.m_watched = held.m_levels.size() - 3;
        return held;
    }
    return {};
}

bool TrashFolder::stillInPlace() const
{
    struct stat st;
    const Level &level = m_levels[m_watched];
    return ::fstatat(m_levels[size_t(level.parent)].fd, level.name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0
           && st.st_dev == level.device && st.st_ino == level.inode;
}
