#include "NoFollowRemoval.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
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

// Removes `name` in the folder `parent` (shown as `shown`), staying on
// `device`. Keeps going after a failure; the first one is kept in `error`.
bool removeEntry(int parent, const std::string &name, const std::string &shown, dev_t device, std::string &error)
{
    auto fail = [&](const std::string &why) {
        if (error.empty())
            error = shown + ": " + why;
        return false;
    };
    struct stat st;
    if (::fstatat(parent, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return fail(reason(errno));
    if (!S_ISDIR(st.st_mode))
        return ::unlinkat(parent, name.c_str(), 0) == 0 || fail(reason(errno));
    if (st.st_dev != device)
        return fail(reason(EBUSY));

    Fd folder(::openat(parent, name.c_str(), folderFlags));
    if (folder.fd < 0)
        return fail(reason(errno));
    struct stat opened;
    // The folder looked at and the folder opened must be one: nothing may
    // have been swapped in between.
    if (::fstat(folder.fd, &opened) != 0 || opened.st_dev != st.st_dev || opened.st_ino != st.st_ino)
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
        ok = removeEntry(folder.fd, entryName, shown + "/" + entryName, device, error) && ok;
    if (!ok)
        return false;
    return ::unlinkat(parent, name.c_str(), AT_REMOVEDIR) == 0 || fail(reason(errno));
}

} // namespace

Outcome remove(const std::string &path)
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
    if (::fstatat(folder.fd, last.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return {false, path + ": " + reason(errno)};
    if (S_ISLNK(st.st_mode))
        return {false, path + ": is a symbolic link"};
    struct stat parent;
    if (::fstat(folder.fd, &parent) != 0)
        return {false, path + ": " + reason(errno)};
    if (S_ISDIR(st.st_mode) && st.st_dev != parent.st_dev)
        return {false, path + ": " + reason(EBUSY)};

    std::string error;
    if (!removeEntry(folder.fd, last, path, st.st_dev, error))
        return {false, error};
    return {true, {}};
}

} // namespace NoFollowRemoval
