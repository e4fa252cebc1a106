#include "NoFollowRemoval.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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
    void reset(int f)
    {
        if (fd >= 0)
            ::close(fd);
        fd = f;
    }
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

struct Entry
{
    mode_t mode = 0;
    uid_t owner = 0;
    Identity identity;
    Mount mount;
};

bool sameEntry(const Entry &a, const Entry &b)
{
    return a.identity.device == b.identity.device && a.identity.inode == b.identity.inode;
}

// statx of `name` in `dirFd` ("" for `dirFd` itself), never following a link.
bool examine(int dirFd, const char *name, Entry &entry)
{
    int flags = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT;
    if (name[0] == '\0')
        flags |= AT_EMPTY_PATH;
    struct statx sx;
    if (::statx(dirFd, name, flags, STATX_BASIC_STATS | STATX_MNT_ID, &sx) != 0)
        return false;
    entry.mode = sx.stx_mode;
    entry.owner = sx.stx_uid;
    entry.identity = {makedev(sx.stx_dev_major, sx.stx_dev_minor), sx.stx_ino};
    entry.mount.id = (sx.stx_mask & STATX_MNT_ID) ? sx.stx_mnt_id : 0;
    entry.mount.device = entry.identity.device;
    return true;
}

bool isOwned(const Entry &entry, const Rules &rules)
{
    return entry.owner == rules.owner || entry.owner == 0;
}

// ".Trash", or ".Trash-" followed by a user id: a topdir trash's name.
bool isTopdirTrashName(const std::string &name)
{
    if (name == ".Trash")
        return true;
    constexpr std::string_view prefix = ".Trash-";
    return name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0
           && std::all_of(name.begin() + prefix.size(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isTrash(const Entry &entry, const std::string &name, const Rules &rules)
{
    if (!S_ISDIR(entry.mode))
        return false;
    if (isTopdirTrashName(name))
        return true;
    return std::any_of(rules.trashes.begin(), rules.trashes.end(), [&](const Identity &trash) {
        return trash.device == entry.identity.device && trash.inode == entry.identity.inode;
    });
}

// `inner` lies strictly below `outer`, compared at a separator.
bool isStrictlyBelow(const std::string &inner, const std::string &outer)
{
    if (outer == "/")
        return inner.size() > 1 && inner.front() == '/';
    return inner.size() > outer.size() && inner.compare(0, outer.size(), outer) == 0 && inner[outer.size()] == '/';
}

bool isAtOrBelow(const std::string &inner, const std::string &outer)
{
    return inner == outer || isStrictlyBelow(inner, outer);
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

// The first mount point of the table that is `path` or lies below it; else
// one that lies strictly below `root` and holds `path`. Empty when none.
std::string mountThatRefuses(const std::string &path, const std::string &root, const std::vector<std::string> &points)
{
    for (const std::string &point : points) {
        if (point == path)
            return point;
    }
    for (const std::string &point : points) {
        if (isStrictlyBelow(point, path))
            return point;
    }
    if (root.empty())
        return {};
    for (const std::string &point : points) {
        if (isStrictlyBelow(point, root) && isAtOrBelow(path, point))
            return point;
    }
    return {};
}

// The names in the open folder `fd`, "." and ".." left out. Listed whole
// before anything is removed: removing while reading a listing may skip names.
bool listNames(int fd, std::vector<std::string> &names)
{
    const int listing = ::dup(fd);
    DIR *dir = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!dir) {
        if (listing >= 0)
            ::close(listing);
        return false;
    }
    errno = 0;
    while (const dirent *entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    const int error = errno;
    ::closedir(dir);
    errno = error;
    return error == 0;
}

// Opens the folder `name` in `parent`, examined as `seen`, and checks that
// what opened is what was examined: nothing may have been swapped in between.
int openSeenFolder(int parent, const std::string &name, const Entry &seen)
{
    Fd folder(::openat(parent, name.c_str(), folderFlags));
    if (folder.fd < 0)
        return -1;
    Entry opened;
    if (!examine(folder.fd, "", opened) || !sameEntry(opened, seen) || !(opened.mount == seen.mount)) {
        errno = EBUSY;
        return -1;
    }
    const int fd = folder.fd;
    folder.fd = -1;
    return fd;
}

// Walks `name` in `parent` (shown as `shown`) and everything below it
// without removing anything. Returns why the tree may not be removed, empty
// when it may.
std::string survey(int parent, const std::string &name, const std::string &shown, const Mount &mount,
                   const Rules &rules)
{
    Entry entry;
    if (!examine(parent, name.c_str(), entry))
        return shown + ": " + reason(errno);
    if (!(entry.mount == mount))
        return shown + ": " + reason(EBUSY);
    if (!isOwned(entry, rules))
        return shown + ": belongs to another user";
    if (!S_ISDIR(entry.mode))
        return {};
    if (isTrash(entry, name, rules))
        return shown + ": is a trash";
    Fd folder(openSeenFolder(parent, name, entry));
    if (folder.fd < 0)
        return shown + ": " + reason(errno);
    std::vector<std::string> names;
    if (!listNames(folder.fd, names))
        return shown + ": " + reason(errno);
    for (const std::string &inner : names) {
        std::string refusal = survey(folder.fd, inner, shown + "/" + inner, mount, rules);
        if (!refusal.empty())
            return refusal;
    }
    return {};
}

struct Removal
{
    const Rules &rules;
    std::string error; // the first failure
    bool stopped = false;

    bool fail(const std::string &message)
    {
        if (error.empty())
            error = message;
        return false;
    }
    bool stop(const std::string &message)
    {
        stopped = true;
        return fail(message);
    }
};

// Removes `name` in the folder `parent` (shown as `shown`), staying on
// `mount`. Keeps going after an entry that cannot be removed; stops at an
// entry of another user or a trash.
bool removeEntry(int parent, const std::string &name, const std::string &shown, const Mount &mount, Removal &removal)
{
    if (removal.stopped)
        return false;
    Entry entry;
    if (!examine(parent, name.c_str(), entry))
        return removal.fail(shown + ": " + reason(errno));
    if (!(entry.mount == mount))
        return removal.fail(shown + ": " + reason(EBUSY)); // mounted here since the walk
    // Entries can arrive after the walk (another user may write in a folder
    // of this user's that is open to all): the owner is read again through
    // the folder's descriptor right before the unlink.
    if (!isOwned(entry, removal.rules))
        return removal.stop(shown + ": belongs to another user");
    if (!S_ISDIR(entry.mode))
        return ::unlinkat(parent, name.c_str(), 0) == 0 || removal.fail(shown + ": " + reason(errno));
    if (isTrash(entry, name, removal.rules))
        return removal.stop(shown + ": is a trash");

    Fd folder(openSeenFolder(parent, name, entry));
    if (folder.fd < 0)
        return removal.fail(shown + ": " + reason(errno));
    std::vector<std::string> names;
    if (!listNames(folder.fd, names))
        return removal.fail(shown + ": " + reason(errno));
    bool ok = true;
    for (const std::string &inner : names)
        ok = removeEntry(folder.fd, inner, shown + "/" + inner, mount, removal) && ok;
    if (!ok)
        return false;
    Entry again;
    if (!examine(parent, name.c_str(), again))
        return removal.fail(shown + ": " + reason(errno));
    if (!sameEntry(again, entry))
        return removal.fail(shown + ": " + reason(EBUSY));
    if (!isOwned(again, removal.rules))
        return removal.stop(shown + ": belongs to another user");
    return ::unlinkat(parent, name.c_str(), AT_REMOVEDIR) == 0 || removal.fail(shown + ": " + reason(errno));
}

} // namespace

Outcome remove(const std::string &path, const Rules &rules)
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
    Entry current;
    if (!examine(folder.fd, "", current))
        return {false, "/: " + reason(errno)};
    std::string shown;
    for (size_t i = 0; i + 1 < names.size(); ++i) {
        shown += "/" + names[i];
        Entry seen;
        if (!examine(folder.fd, names[i].c_str(), seen))
            return {false, shown + ": " + reason(errno)};
        if (S_ISLNK(seen.mode))
            return {false, shown + ": is a symbolic link"};
        const int next = openSeenFolder(folder.fd, names[i], seen);
        if (next < 0)
            return {false, shown + ": " + (errno == ELOOP ? std::string("is a symbolic link") : reason(errno))};
        folder.reset(next);
        // What a trash holds is the Trash's to empty, whatever path leads
        // there.
        if (isTrash(seen, names[i], rules))
            return {false, path + ": lies in a trash"};
        // A folder mounted below the allowed root is not the user's storage
        // (an administrator's bind mount, with root's files): nothing in it.
        if (!rules.root.empty() && isStrictlyBelow(shown, rules.root) && !(seen.mount == current.mount))
            return {false, shown + ": " + reason(EBUSY)};
        current = seen;
    }

    const std::string &last = names.back();
    Entry entry;
    if (!examine(folder.fd, last.c_str(), entry))
        return {false, path + ": " + reason(errno)};
    if (S_ISLNK(entry.mode))
        return {false, path + ": is a symbolic link"};
    // Nothing of it goes when it is a mount point or holds one: the mounted
    // folder may be anyone's, and lies outside what was allowed.
    if (!(entry.mount == current.mount))
        return {false, path + ": " + reason(EBUSY)};
    const std::string mounted = mountThatRefuses(path, rules.root, mountPoints(rules.mountInfo));
    if (!mounted.empty())
        return {false, mounted + ": " + reason(EBUSY)};

    // All of it is looked at before any of it goes: a tree refused halfway
    // would leave the user's own files removed for nothing.
    const std::string refusal = survey(folder.fd, last, path, current.mount, rules);
    if (!refusal.empty())
        return {false, refusal};

    Removal removal{rules, {}, false};
    if (!removeEntry(folder.fd, last, path, current.mount, removal))
        return {false, removal.error};
    return {true, {}};
}

} // namespace NoFollowRemoval
