#include "Services/CleanSizeWalk.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace CleanSizeWalk {

namespace {

enum class Step { Enter, Next, Stop };

// The file system a walk started on. Unbounded walks (no `device`) enter
// every folder the way they always did.
struct Boundary
{
    const DeviceNumber *device = nullptr;
    dev_t start = 0;

    // Whether the entry `name` of `folderPath`, with the st_dev reported for
    // it, is on the starting file system. The path is only spelled out when a
    // test maps device numbers.
    bool holds(const std::string &folderPath, const char *name, dev_t reported) const
    {
        if (!device)
            return true;
        if (!device->map)
            return reported == start;
        QByteArray path(folderPath.data(), qsizetype(folderPath.size()));
        path += '/';
        path += name;
        return device->of(path, reported) == start;
    }
};

bool isDotOrDotDot(const char *name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Depth-first, pre-order walk of the folder open at `fd` (taken over and
// closed here) in listing order. `visit(dirFd, name, dType, folderPath)` says
// whether to enter a folder, go on, or stop the whole walk. Subfolders are
// opened relative to their parent with O_NOFOLLOW, so a link is never entered
// and a folder swapped for a link meanwhile is not either; a subfolder on
// another file system than the boundary's is not entered. Returns false when
// stopped.
template <typename Visit>
bool walkOpenFolder(int fd, std::string &folderPath, const Boundary &boundary, Visit &visit)
{
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return true;
    }
    const int dirFd = ::dirfd(dir);
    bool going = true;
    while (going) {
        const dirent *entry = ::readdir(dir);
        if (!entry)
            break;
        const char *name = entry->d_name;
        if (isDotOrDotDot(name))
            continue;
        const Step step = visit(dirFd, name, entry->d_type, static_cast<const std::string &>(folderPath));
        if (step == Step::Stop) {
            going = false;
        } else if (step == Step::Enter) {
            const int sub = ::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub < 0)
                continue;
            struct stat st;
            if (boundary.device && (::fstat(sub, &st) != 0 || !boundary.holds(folderPath, name, st.st_dev))) {
                ::close(sub);
                continue;
            }
            const size_t length = folderPath.size();
            folderPath += '/';
            folderPath += name;
            going = walkOpenFolder(sub, folderPath, boundary, visit);
            folderPath.resize(length);
        }
    }
    ::closedir(dir);
    return going;
}

// Opens the starting folder, following a link to it, and walks it; with a
// `device`, only on the starting folder's file system (`boundary` is set up
// here, for `visit` to check the entries it counts). Returns false when the
// folder cannot be opened.
template <typename Visit>
bool walkFolder(const QString &path, Visit visit, Boundary *boundary = nullptr)
{
    const QByteArray encoded = QFile::encodeName(path);
    const int fd = ::open(encoded.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    Boundary none;
    if (boundary && boundary->device) {
        struct stat st;
        if (::fstat(fd, &st) != 0) {
            ::close(fd);
            return false;
        }
        boundary->start = boundary->device->of(encoded, st.st_dev);
    }
    std::string folderPath(encoded.constData(), size_t(encoded.size()));
    walkOpenFolder(fd, folderPath, boundary ? *boundary : none, visit);
    return true;
}

enum class EntryKind { Folder, Other, Unreadable };

// What a listed entry is, links not followed. The listing's type settles a
// folder without a stat; anything else is stat'ed, and `st` holds the result
// when the answer is Other.
EntryKind entryKind(int dirFd, const char *name, unsigned char type, struct stat *st)
{
    if (type == DT_DIR)
        return EntryKind::Folder;
    if (::fstatat(dirFd, name, st, AT_SYMLINK_NOFOLLOW) != 0)
        return EntryKind::Unreadable;
    return S_ISDIR(st->st_mode) ? EntryKind::Folder : EntryKind::Other;
}

} // namespace

qint64 calculateAllocatedSize(const QString &path, const DeviceNumber &device)
{
    qint64 total = 0;
    int counter = 0;
    Boundary boundary{&device};
    const bool opened = walkFolder(
        path,
        [&](int dirFd, const char *name, unsigned char type, const std::string &folderPath) {
            if (name[0] == '.')
                return Step::Next;
            if (counter >= kMaxWalkEntries)
                return Step::Stop;
            ++counter;
            struct stat st;
            if (const EntryKind kind = entryKind(dirFd, name, type, &st); kind != EntryKind::Other)
                return kind == EntryKind::Folder ? Step::Enter : Step::Next;
            if (boundary.holds(folderPath, name, st.st_dev))
                total += qint64(st.st_blocks) * 512;
            return Step::Next;
        },
        &boundary);
    if (!opened || total <= 0)
        return calculateDirSizeFallback(path, device);
    return total;
}

qint64 calculateDirSizeFallback(const QString &path, const DeviceNumber &device)
{
    qint64 total = 0;
    int counter = 0;
    Boundary boundary{&device};
    walkFolder(
        path,
        [&](int dirFd, const char *name, unsigned char type, const std::string &folderPath) {
            if (++counter > kMaxWalkEntries)
                return Step::Stop;
            struct stat st;
            if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                return type == DT_DIR ? Step::Enter : Step::Next;
            if (!boundary.holds(folderPath, name, st.st_dev))
                return Step::Next;
            total += qint64(st.st_size);
            return S_ISDIR(st.st_mode) ? Step::Enter : Step::Next;
        },
        &boundary);
    return total;
}

qint64 getFileAllocatedSize(const QString &path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return qint64(st.st_blocks) * 512;
}

bool exists(const QString &path, bool *folder)
{
    struct stat st;
    const bool found = ::stat(QFile::encodeName(path).constData(), &st) == 0;
    if (folder)
        *folder = found && S_ISDIR(st.st_mode);
    return found;
}

bool isFolder(const QString &path)
{
    bool folder = false;
    exists(path, &folder);
    return folder;
}

std::optional<std::chrono::system_clock::time_point> modificationTime(const QString &path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    const auto sinceEpoch = std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec);
    return std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(sinceEpoch));
}

std::optional<QList<QByteArray>> listFolder(const QString &path)
{
    DIR *dir = ::opendir(QFile::encodeName(path).constData());
    if (!dir)
        return std::nullopt;
    QList<QByteArray> names;
    while (const dirent *entry = ::readdir(dir)) {
        if (!isDotOrDotDot(entry->d_name))
            names.append(QByteArray(entry->d_name));
    }
    ::closedir(dir);
    return names;
}

std::optional<QString> decodedName(const QByteArray &name)
{
    QString decoded = QFile::decodeName(name);
    if (QFile::encodeName(decoded) != name)
        return std::nullopt;
    return decoded;
}

SearchEnd findLargeFiles(const QString &root, qint64 minimumSize, int maxLocations, const std::atomic<bool> &cancelled,
                         const std::function<bool(const QString &, const QString &, qint64)> &found)
{
    SearchEnd end = SearchEnd::Finished;
    int counter = 0;
    walkFolder(root, [&](int dirFd, const char *name, unsigned char type, const std::string &folderPath) {
        if (name[0] == '.')
            return Step::Next;
        if (++counter > maxLocations)
            return Step::Stop;
        if (cancelled.load(std::memory_order_relaxed)) {
            end = SearchEnd::Cancelled;
            return Step::Stop;
        }
        struct stat st;
        if (const EntryKind kind = entryKind(dirFd, name, type, &st); kind != EntryKind::Other)
            return kind == EntryKind::Folder ? Step::Enter : Step::Next;
        if (qint64(st.st_size) < minimumSize)
            return Step::Next;
        QByteArray fullPath(folderPath.data(), qsizetype(folderPath.size()));
        fullPath += '/';
        fullPath += name;
        const std::optional<QString> decoded = decodedName(fullPath);
        if (!decoded)
            return Step::Next;
        const QString foundName = decoded->mid(decoded->lastIndexOf(QLatin1Char('/')) + 1);
        return found(*decoded, foundName, qint64(st.st_size)) ? Step::Next : Step::Stop;
    });
    return end;
}

} // namespace CleanSizeWalk
