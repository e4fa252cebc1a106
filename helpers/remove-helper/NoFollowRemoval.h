#pragma once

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
// own storage, and its mount is no reason to refuse.
namespace NoFollowRemoval {

// A folder by identity, never by spelling: a link or a bind mount elsewhere
// that reaches it is still it.
struct Identity
{
    dev_t device = 0;
    ino_t inode = 0;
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
    // The folders of the home trash (the trash, its files and its info).
    // The path may not be, hold or lie in one; nor may it be or hold a
    // folder named as a topdir trash (".Trash", ".Trash-" and digits).
    std::vector<Identity> trashes;
    // The mount table to read (a /proc/self/mountinfo).
    const char *mountInfo = "/proc/self/mountinfo";
};

struct Outcome
{
    bool removed = false;
    std::string error; // "<path>: <reason>" when not removed
};

// Removes `path` (absolute, without "..", "." or doubled separators) under
// `rules`. Fails, removing nothing, when a name of the path is a link or is
// missing; when the path is or holds a mount point ("<mount point>: Device or
// resource busy") or lies in one below `rules.root`; when an entry of the
// tree is another user's ("<entry>: belongs to another user"); when the path
// is, holds or lies in a trash; or when the walk that checks all this cannot
// finish. Fails after removing what it could when an entry cannot be removed
// or another user's entry turned up during the removal (the removal stops
// there). Blocks on the disk; never follows a link.
Outcome remove(const std::string &path, const Rules &rules);

} // namespace NoFollowRemoval
