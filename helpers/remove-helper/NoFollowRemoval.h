#pragma once

#include "Platform/PathRules.h"

#include <string>
#include <vector>

#include <sys/types.h>

// Removal of one path, as root, that no symbolic link can redirect and that
// takes nothing the user who asked could not claim. The folders leading to
// the path are opened one name at a time from "/" with O_NOFOLLOW, so a link
// anywhere in the path (the last name included) stops the removal before
// anything is touched, and a folder swapped for a link after the check is not
// followed either. A folder tree is removed through the descriptors of its
// folders (openat/unlinkat), never by path; a link met inside it is removed as
// the link.
//
// Before anything goes, the whole tree is walked the same way and refused
// whole when any entry of it belongs to a user other than the one who asked
// and root (root would otherwise remove another user's folder that was put
// inside this user's cache, or in this user's open folder in /tmp), is or
// holds a trash, or is or holds a mount point. While removing, each entry's
// owner is read again through its folder's descriptor right before it is
// unlinked, and an entry of another user that turned up meanwhile stops the
// removal; what went before it stays gone (nothing narrower than that look
// and the unlink that follows it can be had from the kernel).
//
// Mount points are told by mount id (statx's STATX_MNT_ID, so a bind mount
// of a folder of the same file system counts), with the mount table as a
// second witness. Nothing is removed from a mount below the allowed root the
// path lies in (an administrator's bind mount there holds files that are not
// this user's storage); an allowed root that is a mount itself is the user's
// own storage, and its mount is no reason to refuse. A root the caller named
// is trusted that far only when the mount it is, or lies in, has its top at
// or above the home, or a top folder of the asking user's: the caller could
// otherwise name an administrator's mount below the home as a root of its
// own.
//
// Walk and removal keep one open folder per level on a stack of their own,
// never the machine's, each level holding its name and what is left of its
// listing: any depth costs time and memory in proportion to the tree, and a
// tree deeper than the process may hold descriptors for is refused whole
// before anything goes. An entry that is gone when it is come to (listed,
// then removed by someone else) counts as removed.
namespace NoFollowRemoval {

using Identity = PathRules::FolderIdentity;

// Where a test build of the helper looks on while a removal runs; the
// installed helper has none. Each point gets the open folder and the name of
// one of its listed entries.
class Seam
{
public:
    enum class Point {
        Surveying, // the look-first walk listed it and is about to examine it
        Removing,  // the removal listed it and is about to examine it
        Emptied,   // it is a folder whose entries are gone, about to be unlinked
    };
    virtual ~Seam() = default;
    virtual void at(Point point, int folder, const std::string &name) = 0;
};

struct Rules
{
    // The user who asked (PKEXEC_UID); an entry owned by neither this user
    // nor root is refused.
    uid_t owner = 0;
    // The allowed root the path lies strictly below, absolute and cleaned,
    // without a trailing "/". A mount point strictly below it, at or above
    // the path, refuses the path. Empty: no such check.
    std::string root;
    // The root is one the caller named (an XDG value), not one of the
    // defaults: when it is a mount, or lies in one, whose mount point is
    // strictly below `home`, that mount's top folder must be `owner`'s, or
    // the path is refused as lying in that mount.
    bool rootNamedByCaller = false;
    // The asking user's home, absolute, cleaned and resolved.
    std::string home;
    // The folders of the home trash (the trash, its files and its info).
    // The path may not be, hold or lie in one; nor may it be or hold a
    // folder named as a topdir trash (".Trash", ".Trash-" and digits).
    std::vector<Identity> trashes;
    // The mount table to read (a /proc/self/mountinfo).
    const char *mountInfo = "/proc/self/mountinfo";
    // Null but in a test build.
    Seam *seam = nullptr;
};

struct Outcome
{
    bool removed = false;
    std::string error; // "<path>: <reason>" when not removed
};

// Removes `path` (absolute, without "..", "." or doubled separators) under
// `rules`. Fails, removing nothing, when a name of the path is a link or is
// missing; when the path is or holds a mount point ("<mount point>: Device or
// resource busy") or lies in one below `rules.root` (or in a caller-named
// root's mount that is not the user's, as Rules says); when an entry of the
// tree is another user's ("<entry>: belongs to another user"); when the path
// is, holds or lies in a trash; or when the walk that checks all this cannot
// finish ("<folder>: Too many open files" for a tree deeper than the
// descriptors allowed). An entry gone between its listing and its turn is
// skipped as removed, in the walk and in the removal. Fails after removing
// what it could when an entry cannot be removed or another user's entry
// turned up during the removal (the removal stops there). Blocks on the disk;
// never follows a link, never recurses.
Outcome remove(const std::string &path, const Rules &rules);

} // namespace NoFollowRemoval
