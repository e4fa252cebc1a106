/*
 * Text rules on trash folder names and on whether one absolute path lies within another, plus a
 * stat of the home trash and its files and info folders that returns their device and inode pairs,
 * so that a folder can be matched by identity with isOneOf rather than by spelling.
 */
#include "Platform/PathRules.h"

#include <algorithm>

#include <sys/stat.h>

namespace PathRules {

bool isTopdirTrashName(std::string_view name)
{
    if (name == ".Trash")
        return true;
    constexpr std::string_view prefix = ".Trash-";
    // The length must exceed the prefix's, so ".Trash-" alone fails; ".Trash-1000" passes, while
    // ".Trash-10a" fails at the 'a'.
    return name.size() > prefix.size() && name.substr(0, prefix.size()) == prefix
           && std::all_of(name.begin() + prefix.size(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isAtOrBelow(std::string_view inner, std::string_view outer)
{
    if (inner == outer)
        return true;
    // The root as `outer` needs its own case: the general test below would look for a '/' after
    // the leading "/", that is "//".
    if (outer == "/")
        return !inner.empty() && inner.front() == '/';
    // The separator check keeps "/home/ab" from counting as below "/home/a": the prefix matches,
    // but the next character is 'b', not '/'.
    return inner.size() > outer.size() && inner.substr(0, outer.size()) == outer && inner[outer.size()] == '/';
}

bool isStrictlyBelow(std::string_view inner, std::string_view outer)
{
    return inner != outer && isAtOrBelow(inner, outer);
}

std::vector<FolderIdentity> homeTrashFolders(const std::string &trash)
{
    std::vector<FolderIdentity> folders;
    // The empty suffix stats the trash folder itself.
    for (const char *below : {"", "/files", "/info"}) {
        struct stat st;
        if (::stat((trash + below).c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            folders.push_back({st.st_dev, st.st_ino});
    }
    return folders;
}

bool isOneOf(const FolderIdentity &folder, const std::vector<FolderIdentity> &folders)
{
    return std::find(folders.begin(), folders.end(), folder) != folders.end();
}

} // namespace PathRules
