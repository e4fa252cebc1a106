#include "Services/Uninstaller/RemovalAllowList.h"

#include "Platform/PathRules.h"

#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>

namespace {

bool hasTopdirTrashName(std::string_view path)
{
    size_t start = 0;
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        if (PathRules::isTopdirTrashName(path.substr(start, end - start)))
            return true;
        start = end + 1;
    }
    return false;
}

bool hasParentName(std::string_view path)
{
    size_t start = 0;
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        if (path.substr(start, end - start) == "..")
            return true;
        start = end + 1;
    }
    return false;
}

// A usable absolute folder: cleaned, or empty when relative, empty or
// holding "..", which a text comparison cannot place.
std::string usableFolder(const std::string &value)
{
    if (value.empty() || value.front() != '/' || hasParentName(value))
        return {};
    return RemovalAllowList::cleaned(value);
}

// `folder` (absolute, cleaned) with the links of its longest existing
// leading part resolved and the rest kept as written, so a folder that does
// not exist yet is still placed where it would be made.
std::string resolvedFolder(const std::string &folder)
{
    std::string head = folder;
    std::string tail;
    while (true) {
        if (char *resolved = ::realpath(head.c_str(), nullptr)) {
            std::string out = RemovalAllowList::cleaned(resolved);
            ::free(resolved);
            if (tail.empty())
                return out;
            return out == "/" ? tail : out + tail;
        }
        if (head == "/")
            return folder;
        const size_t slash = head.rfind('/');
        tail = head.substr(slash) + tail;
        head = slash == 0 ? std::string("/") : head.substr(0, slash);
    }
}

std::string withSlash(const std::string &folder)
{
    return folder == "/" ? folder : folder + "/";
}

// True when `tail` holds a name other than "." between its separators.
bool namesSomething(std::string_view tail)
{
    size_t start = 0;
    while (start < tail.size()) {
        const size_t end = std::min(tail.find('/', start), tail.size());
        const std::string_view name = tail.substr(start, end - start);
        if (!name.empty() && name != ".")
            return true;
        start = end + 1;
    }
    return false;
}

} // namespace

std::string RemovalAllowList::cleaned(std::string_view path)
{
    std::string out;
    out.reserve(path.size());
    const bool absolute = !path.empty() && path.front() == '/';
    size_t start = 0;
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string_view name = path.substr(start, end - start);
        if (!name.empty() && name != ".") {
            if (!out.empty() || absolute)
                out += '/';
            out += name;
        }
        start = end + 1;
    }
    if (out.empty())
        return absolute ? "/" : ".";
    return out;
}

std::optional<std::string> RemovalAllowList::accountHome(uid_t uid)
{
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    if (size <= 0)
        size = 16384;
    for (int attempt = 0; attempt < 4; ++attempt, size *= 4) {
        std::unique_ptr<char[]> buffer(new char[size_t(size)]);
        passwd entry{};
        passwd *found = nullptr;
        const int error = ::getpwuid_r(uid, &entry, buffer.get(), size_t(size), &found);
        if (error == ERANGE)
            continue;
        if (error != 0 || !found || !found->pw_dir || found->pw_dir[0] != '/')
            return std::nullopt;
        return std::string(found->pw_dir);
    }
    return std::nullopt;
}

RemovalAllowList::RemovalAllowList(const Environment &environment)
{
    std::string root = usableFolder(environment.rootFolder);
    if (root == "/")
        root.clear();
    m_roots.push_back(root + "/Applications/");

    // A home reached through a link (/home -> /var/home) is named by where it
    // really is: the helper compares resolved paths, which never hold the link.
    std::string home = usableFolder(environment.home);
    if (!home.empty())
        home = resolvedFolder(home);
    if (!home.empty() && home != "/") {
        m_roots.push_back(home + "/Applications/");
        m_roots.push_back(home + "/Library/");

        struct Base
        {
            const char *variable;
            const char *fallback;
        };
        static constexpr std::array bases{Base{"XDG_CACHE_HOME", "/.cache"}, Base{"XDG_CONFIG_HOME", "/.config"},
                                          Base{"XDG_DATA_HOME", "/.local/share"}};
        for (const Base &base : bases) {
            const auto it = environment.variables.find(base.variable);
            std::string value = it == environment.variables.end() ? std::string() : usableFolder(it->second);
            if (!value.empty())
                value = resolvedFolder(value);
            // A base folder outside the home is not the home Library's: the
            // default below the home stands in for it. Where a link leads
            // that default out of the home, no root stands for it at all.
            if (value.empty() || !PathRules::isStrictlyBelow(value, home))
                value = resolvedFolder(home + base.fallback);
            if (PathRules::isStrictlyBelow(value, home))
                m_roots.push_back(withSlash(value));
        }

        // The trash the freedesktop rules put in the data folder, wherever
        // XDG_DATA_HOME points, and the default one: named through its
        // resolved folder, and where it leads when it is a link itself.
        const auto addTrash = [this](const std::string &folder) {
            for (const std::string &trash : {folder + "/Trash", resolvedFolder(folder + "/Trash")}) {
                if (std::find(m_trashes.begin(), m_trashes.end(), trash) == m_trashes.end())
                    m_trashes.push_back(trash);
            }
        };
        const auto data = environment.variables.find("XDG_DATA_HOME");
        std::string dataHome = data == environment.variables.end() ? std::string() : usableFolder(data->second);
        if (!dataHome.empty())
            dataHome = resolvedFolder(dataHome);
        if (!dataHome.empty() && !PathRules::isAtOrBelow(home, dataHome))
            addTrash(dataHome);
        addTrash(resolvedFolder(home + "/.local/share"));
    }

    m_roots.push_back(root + "/private/var/folders/");
    m_roots.push_back(root + "/private/tmp/");

    if (!environment.tempFolder.empty()) {
        if (char *resolved = ::realpath(environment.tempFolder.c_str(), nullptr)) {
            const std::string temp = cleaned(resolved);
            ::free(resolved);
            if (temp != "/" && (home.empty() || !PathRules::isAtOrBelow(home, temp)))
                m_roots.push_back(withSlash(temp));
        }
    }
}

bool RemovalAllowList::hasAcceptableText(std::string_view path)
{
    if (path.empty() || path.front() != '/')
        return false;
    if (path.find("..") != std::string_view::npos)
        return false;
    if (path.find('\0') != std::string_view::npos)
        return false;
    return path.find_first_of(refusedCharacters) == std::string_view::npos;
}

bool RemovalAllowList::namesOnePlace(std::string_view path)
{
    return !path.empty() && path.front() == '/' && path.find('\0') == std::string_view::npos && !hasParentName(path);
}

std::string RemovalAllowList::withFolderResolved(std::string_view path)
{
    if (!namesOnePlace(path))
        return std::string(path);
    const std::string clean = cleaned(path);
    if (clean == "/")
        return clean;
    const size_t slash = clean.rfind('/');
    const std::string folder = resolvedFolder(slash == 0 ? std::string("/") : clean.substr(0, slash));
    return (folder == "/" ? std::string() : folder) + clean.substr(slash);
}

bool RemovalAllowList::isPathAllowed(std::string_view path) const
{
    return hasAcceptableText(path) && mayMoveToTrash(path);
}

bool RemovalAllowList::mayMoveToTrash(std::string_view path) const
{
    if (!namesOnePlace(path))
        return false;

    std::string candidate(path);
    if (candidate.back() != '/')
        candidate += '/';
    bool below = false;
    for (const std::string &root : m_roots) {
        if (candidate.compare(0, root.size(), root) != 0)
            continue;
        // "/Applications//" and "/Applications/./" are the root itself.
        if (namesSomething(std::string_view(candidate).substr(root.size()))) {
            below = true;
            break;
        }
    }
    if (!below)
        return false;

    const std::string target = cleaned(path);
    for (const std::string &trash : m_trashes) {
        if (PathRules::isAtOrBelow(trash, target) || PathRules::isAtOrBelow(target, trash))
            return false;
    }
    return !hasTopdirTrashName(target);
}
