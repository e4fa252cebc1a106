#include "NoFollowRemoval.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace NoFollowRemoval {

namespace {

constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

struct Fd
{
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
};

std::string reason(int error)
{
    return std::strerror(error);
}

// Which mount an entry lies on: the kernel's mount id, or (a kernel that
// reports none) its device number, which the mount table backs up.
struct Mount
{
    std::uint64_t id = 0;
    dev_t device = 0;
    bool operator==(const Mount &other) const
    {
        return id != 0 && other.id != 0 ? id == other.id : device == other.device;
    }
};

// statx of `name` in `dirFd` ("" for `dirFd` itself), never following a link.
bool examine(int dirFd, const char *name, struct stat &st, Mount &mount)
{
    int flags = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT;
    if (name[0] == '\0')
        flags |= AT_EMPTY_PATH;
    struct statx sx;
    if (::statx(dirFd, name, flags, STATX_BASIC_STATS | STATX_MNT_ID, &sx) != 0)
        return false;
    st = {};
    st.st_mode = sx.stx_mode;
    st.st_ino = sx.stx_ino;
    st.st_dev = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    mount.id = (sx.stx_mask & STATX_MNT_ID) ? sx.stx_mnt_id : 0;
    mount.device = st.st_dev;
    return true;
}

// The mount points of a mountinfo, its octal escapes (\040 for a space)
// decoded. Empty when it cannot be read.
std::vector<std::string> mountPoints(const char *mountInfo)
{
    std::vector<std::string> points;
    FILE *file = std::fopen(mountInfo, "re");
    if (!file)
        return points;
    char *line = nullptr;
    size_t capacity = 0;
    while (::getline(&line, &capacity, file) > 0) {
        // id parent major:minor root mount-point ...
        const std::string text = line;
        size_t at = 0;
        for (int field = 0; field < 4 && at != std::string::npos; ++field) {
            const size_t space = text.find(' ', at);
            at = space == std::string::npos ? space : space + 1;
        }
        if (at == std::string::npos)
            continue;
        const size_t end = text.find(' ', at);
        const std::string raw = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        std::string point;
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '\\' && i + 3 < raw.size() && raw[i + 1] >= '0' && raw[i + 1] <= '3'
                && raw[i + 2] >= '0' && raw[i + 2] <= '7' && raw[i + 3] >= '0' && raw[i + 3] <= '7') {
                const char c = char((raw[i + 1] - '0') * 64 + (raw[i + 2] - '0') * 8 + (raw[i + 3] - '0'));
                if (c != '\0') {
                    point += c;
                    i += 3;
                    continue;
                }
            }
            point += raw[i];
        }
        if (!point.empty() && point.front() == '/')
            points.push_back(point);
    }
    std::free(line);
    std::fclose(file);
    return points;
}

// The first mount point that is `path` or lies below it, at a separator.
std::string mountAtOrBelow(const std::string &path, const std::vector<std::string> &points)
{
    for (const std::string &point : points) {
        if (point == path)
            return point;
    }
    for (const std::string &point : points) {
        if (point.size() > path.size() && point.compare(0, path.size(), path) == 0 && point[path.size()] == '/')
            return point;
    }
    return {};
}

// Removes `name` in the folder `parent` (shown as `shown`), staying on
// `mount`. Keeps going after a failure; the first one is kept in `error`.
bool removeEntry(int parent, const std::string &name, const std::string &shown, const Mount &mount, std::string &error)
{
    auto fail = [&](const std::string &why) {
        if (error.empty())
            error = shown + ": " + why;
        return false;
    };
    struct stat st;
    Mount own;
    if (!examine(parent, name.c_str(), st, own))
        return fail(reason(errno));
    if (!(own == mount))
        return fail(reason(EBUSY)); // mounted here since the table was read
    if (!S_ISDIR(st.st_mode))
        return ::unlinkat(parent, name.c_str(), 0) == 0 || fail(reason(errno));

    Fd folder(::openat(parent, name.c_str(), folderFlags));
    if (folder.fd < 0)
        return fail(reason(errno));
    struct stat opened;
    Mount openedMount;
    // The folder looked at and the folder opened must be one: nothing may
    // have been swapped in between.
    if (!examine(folder.fd, "", opened, openedMount) || !(openedMount == mount) || opened.st_dev != st.st_dev
        || opened.st_ino != st.st_ino)
        return fail(reason(EBUSY));

    // List first, then remove: removing while reading a listing may skip names.
    std::vector<std::string> names;
    {
        const int listing = ::dup(folder.fd);
        DIR *dir = listing >= 0 ? ::fdopendir(listing) : nullptr;
        if (!dir) {
            if (listing >= 0)
                ::close(listing);
            return fail(reason(errno));
        }
        while (const dirent *entry = ::readdir(dir)) {
            const std::string entryName = entry->d_name;
            if (entryName != "." && entryName != "..")
                names.push_back(entryName);
        }
        ::closedir(dir);
    }
    bool ok = true;
    for (const std::string &entryName : names)
        ok = removeEntry(folder.fd, entryName, shown + "/" + entryName, mount, error) && ok;
    if (!ok)
        return false;
    return ::unlinkat(parent, name.c_str(), AT_REMOVEDIR) == 0 || fail(reason(errno));
}

} // namespace

Outcome remove(const std::string &path, const char *mountInfo)
{
    std::vector<std::string> names;
    size_t start = 1;
    while (start < path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        names.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    if (path.empty() || path.front() != '/' || names.empty())
        return {false, path + ": not a removable path"};
    for (const std::string &name : names) {
        if (name.empty() || name == "." || name == "..")
            return {false, path + ": not a removable path"};
    }

    Fd folder(::open("/", folderFlags));
    if (folder.fd < 0)
        return {false, "/: " + reason(errno)};
    std::string shown;
    for (size_t i = 0; i + 1 < names.size(); ++i) {
        shown += "/" + names[i];
        struct stat st;
        if (::fstatat(folder.fd, names[i].c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return {false, shown + ": " + reason(errno)};
        if (S_ISLNK(st.st_mode))
            return {false, shown + ": is a symbolic link"};
        const int next = ::openat(folder.fd, names[i].c_str(), folderFlags);
        if (next < 0)
            return {false, shown + ": " + (errno == ELOOP ? std::string("is a symbolic link") : reason(errno))};
        ::close(folder.fd);
        folder.fd = next;
    }

    const std::string &last = names.back();
    struct stat st;
    Mount own;
    if (!examine(folder.fd, last.c_str(), st, own))
        return {false, path + ": " + reason(errno)};
    if (S_ISLNK(st.st_mode))
        return {false, path + ": is a symbolic link"};
    struct stat parent;
    Mount folderMount;
    if (!examine(folder.fd, "", parent, folderMount))
        return {false, path + ": " + reason(errno)};
    // Nothing of it goes when it is a mount point or holds one: the mounted
    // folder may be anyone's, and lies outside what was allowed.
    if (!(own == folderMount))
        return {false, path + ": " + reason(EBUSY)};
    const std::string mounted = mountAtOrBelow(path, mountPoints(mountInfo));
    if (!mounted.empty())
        return {false, mounted + ": " + reason(EBUSY)};

    std::string error;
    if (!removeEntry(folder.fd, last, path, folderMount, error))
        return {false, error};
    return {true, {}};
}

} // namespace NoFollowRemoval
