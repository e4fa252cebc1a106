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
    Fd(Fd &&other) noexcept : fd(other.fd) { other.fd = -1; }
    Fd &operator=(Fd &&other) noexcept
    {
        if (this != &other) {
            reset(other.fd);
            other.fd = -1;
        }
        return *this;
    }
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

bool isTrash(const Entry &entry, const std::string &name, const Rules &rules)
{
    if (!S_ISDIR(entry.mode))
        return false;
    return PathRules::isTopdirTrashName(name) || PathRules::isOneOf(entry.identity, rules.trashes);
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
        if (PathRules::isStrictlyBelow(point, path))
            return point;
    }
    if (root.empty())
        return {};
    for (const std::string &point : points) {
        if (PathRules::isStrictlyBelow(point, root) && PathRules::isAtOrBelow(path, point))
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

// One open folder of a walk: its descriptor, its name in the folder above
// it, how it was examined before it was opened, and its listing, of which
// the entries before `next` have had their turn.
struct Level
{
    Fd folder;
    std::string name;
    Entry entry;
    std::vector<std::string> names;
    size_t next = 0;
    bool whole = true; // the removal: every entry of it went
};

// A walk's open folders, the named path's own at the bottom. Each level
// holds its name only; a path is put together from them when it is shown.
class Levels
{
public:
    explicit Levels(std::string path) : m_path(std::move(path)) {}

    bool empty() const { return m_levels.empty(); }
    Level &top() { return m_levels.back(); }
    void push(Level level) { m_levels.push_back(std::move(level)); }
    Level pop()
    {
        Level level = std::move(m_levels.back());
        m_levels.pop_back();
        return level;
    }
    // The descriptor of the level on top; `parent` when no level is open.
    int folderOf(int parent) const { return m_levels.empty() ? parent : m_levels.back().folder.fd; }

    // The path of `name` in the level on top; the named path itself while no
    // level is open.
    std::string shown(const std::string &name) const
    {
        if (m_levels.empty())
            return m_path;
        std::string out = m_path;
        for (size_t i = 1; i < m_levels.size(); ++i)
            out += "/" + m_levels[i].name;
        return out + "/" + name;
    }

private:
    std::string m_path;
    std::vector<Level> m_levels;
};

// Opens the folder `name` in `parent`, examined as `entry`, and lists it
// onto `levels`. False, with errno set, when it cannot.
bool enter(int parent, const std::string &name, const Entry &entry, Levels &levels)
{
    Fd folder(openSeenFolder(parent, name, entry));
    if (folder.fd < 0)
        return false;
    std::vector<std::string> names;
    if (!listNames(folder.fd, names))
        return false;
    levels.push({std::move(folder), name, entry, std::move(names)});
    return true;
}

// Looks at `name` in `parent` for the walk, entering it when it is a
// folder. Returns why the tree may not be removed, empty when it may so far.
std::string look(int parent, const std::string &name, const Mount &mount, const Rules &rules, Levels &levels)
{
    Entry entry;
    if (!examine(parent, name.c_str(), entry))
        return errno == ENOENT ? std::string() : levels.shown(name) + ": " + reason(errno);
    if (!(entry.mount == mount))
        return levels.shown(name) + ": " + reason(EBUSY);
    if (!isOwned(entry, rules))
        return levels.shown(name) + ": belongs to another user";
    if (!S_ISDIR(entry.mode))
        return {};
    if (isTrash(entry, name, rules))
        return levels.shown(name) + ": is a trash";
    if (!enter(parent, name, entry, levels) && errno != ENOENT)
        return levels.shown(name) + ": " + reason(errno);
    return {};
}

// Walks `name` in `parent` (shown as `path`) and everything below it
// without removing anything. Returns why the tree may not be removed, empty
// when it may.
std::string survey(int parent, const std::string &name, const std::string &path, const Mount &mount,
                   const Rules &rules)
{
    Levels levels(path);
    std::string refusal = look(parent, name, mount, rules, levels);
    while (refusal.empty() && !levels.empty()) {
        Level &level = levels.top();
        if (level.next == level.names.size()) {
            levels.pop();
            continue;
        }
        const std::string inner = std::move(level.names[level.next++]);
        const int folder = level.folder.fd;
        if (rules.seam)
            rules.seam->at(Seam::Point::Surveying, folder, inner);
        refusal = look(folder, inner, mount, rules, levels);
    }
    return refusal;
}

struct Removal
{
    const Rules &rules;
    const Mount &mount;
    Levels levels;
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

    // Removes `name` in `parent` when it is no folder; enters it when it is
    // one. False when it failed (or the removal stopped there).
    bool start(int parent, const std::string &name)
    {
        Entry entry;
        if (!examine(parent, name.c_str(), entry))
            return errno == ENOENT || fail(levels.shown(name) + ": " + reason(errno));
        if (!(entry.mount == mount))
            return fail(levels.shown(name) + ": " + reason(EBUSY)); // mounted here since the walk
        // Entries can arrive after the walk (another user may write in a
        // folder of this user's that is open to all): the owner is read again
        // through the folder's descriptor right before the unlink.
        if (!isOwned(entry, rules))
            return stop(levels.shown(name) + ": belongs to another user");
        if (!S_ISDIR(entry.mode))
            return ::unlinkat(parent, name.c_str(), 0) == 0 || errno == ENOENT
                   || fail(levels.shown(name) + ": " + reason(errno));
        if (isTrash(entry, name, rules))
            return stop(levels.shown(name) + ": is a trash");
        return enter(parent, name, entry, levels) || errno == ENOENT
               || fail(levels.shown(name) + ": " + reason(errno));
    }

    // Unlinks the emptied folder `level` from `parent` once it is still what
    // was entered and still not another user's.
    bool finish(int parent, Level &level)
    {
        level.folder.reset(-1);
        const std::string &name = level.name;
        if (rules.seam)
            rules.seam->at(Seam::Point::Emptied, parent, name);
        Entry again;
        if (!examine(parent, name.c_str(), again))
            return errno == ENOENT || fail(levels.shown(name) + ": " + reason(errno));
        if (!sameEntry(again, level.entry))
            return fail(levels.shown(name) + ": " + reason(EBUSY));
        if (!isOwned(again, rules))
            return stop(levels.shown(name) + ": belongs to another user");
        return ::unlinkat(parent, name.c_str(), AT_REMOVEDIR) == 0 || errno == ENOENT
               || fail(levels.shown(name) + ": " + reason(errno));
    }
};

// Removes `name` in the folder `parent` (shown as `path`), staying on
// `mount`. Keeps going after an entry that cannot be removed; stops at an
// entry of another user or a trash. True when all of it is gone.
bool removeTree(int parent, const std::string &name, const std::string &path, const Mount &mount,
                const Rules &rules, std::string &error)
{
    Removal removal{rules, mount, Levels(path), {}, false};
    removal.start(parent, name);
    while (!removal.stopped && !removal.levels.empty()) {
        Level &level = removal.levels.top();
        if (level.next < level.names.size()) {
            const std::string inner = std::move(level.names[level.next++]);
            const int folder = level.folder.fd;
            if (rules.seam)
                rules.seam->at(Seam::Point::Removing, folder, inner);
            if (!removal.start(folder, inner))
                level.whole = false; // nothing was pushed: `level` still stands
            continue;
        }
        Level done = removal.levels.pop();
        const bool gone = done.whole && removal.finish(removal.levels.folderOf(parent), done);
        if (!gone && !removal.levels.empty())
            removal.levels.top().whole = false;
    }
    error = removal.error;
    return error.empty();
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
    const std::vector<std::string> points = mountPoints(rules.mountInfo);
    // The folder on top of the mount reached so far, and each folder's
    // owner as the walk saw it.
    std::string mountTop = "/";
    uid_t mountTopOwner = current.owner;
    std::vector<uid_t> owners;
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
        if (!rules.root.empty() && PathRules::isStrictlyBelow(shown, rules.root) && !(seen.mount == current.mount))
            return {false, shown + ": " + reason(EBUSY)};
        if (!(seen.mount == current.mount)) {
            mountTop = shown;
            mountTopOwner = seen.owner;
        }
        owners.push_back(seen.owner);
        current = seen;
        if (rules.rootNamedByCaller && shown == rules.root) {
            // The table's word too, where the kernel gives no mount id.
            for (const std::string &point : points) {
                if (point.size() > mountTop.size() && PathRules::isAtOrBelow(shown, point)) {
                    const size_t level = size_t(std::count(point.begin(), point.end(), '/'));
                    mountTop = point;
                    mountTopOwner = owners[level - 1];
                }
            }
            // A caller-named root in a mount below the home that is not the
            // user's: an administrator's mount the caller would have taken
            // for the user's storage.
            if (PathRules::isStrictlyBelow(mountTop, rules.home) && mountTopOwner != rules.owner)
                return {false, mountTop + ": " + reason(EBUSY)};
        }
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
    const std::string mounted = mountThatRefuses(path, rules.root, points);
    if (!mounted.empty())
        return {false, mounted + ": " + reason(EBUSY)};

    // All of it is looked at before any of it goes: a tree refused halfway
    // would leave the user's own files removed for nothing.
    const std::string refusal = survey(folder.fd, last, path, current.mount, rules);
    if (!refusal.empty())
        return {false, refusal};

    std::string error;
    if (!removeTree(folder.fd, last, path, current.mount, rules, error))
        return {false, error};
    return {true, {}};
}

} // namespace NoFollowRemoval
