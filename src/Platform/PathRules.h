#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

// The rules on paths and on the home trash that the app and the privileged
// removal helper must apply alike, kept once so that a mend reaches both. Plain
// C++ with no Qt: the helper, which runs as root, links nothing else.
namespace PathRules {

// True for a topdir trash's name: ".Trash", or ".Trash-" followed by one or
// more ASCII digits (a user id). False for anything else, ".Trash-" alone
// included. Pure; any thread.
bool isTopdirTrashName(std::string_view name);

// True when `inner` is `outer` or lies below it, compared at a separator;
// both absolute and cleaned (no trailing "/" but for "/" itself, which holds
// every absolute path). Text only: never touches the file system. Any thread.
bool isAtOrBelow(std::string_view inner, std::string_view outer);

// isAtOrBelow without `inner` being `outer` itself. Pure; any thread.
bool isStrictlyBelow(std::string_view inner, std::string_view outer);

// A folder by identity, never by spelling: a link or a bind mount elsewhere
// that reaches it is still it.
struct FolderIdentity
{
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FolderIdentity &) const = default;
};

// The identities of the home trash folder `trash` ($XDG_DATA_HOME/Trash) and
// of its files and info, each stat'ed through any link; one that is missing or
// is no folder is left out (empty when none is there). Reads the file system
// (stat), never writes; any thread.
std::vector<FolderIdentity> homeTrashFolders(const std::string &trash);

// True when `folder` is one of `folders`. Pure; any thread.
bool isOneOf(const FolderIdentity &folder, const std::vector<FolderIdentity> &folders);

} // namespace PathRules
