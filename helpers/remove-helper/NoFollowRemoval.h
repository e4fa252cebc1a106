#pragma once

#include <string>

// Removal of one path, as root, that no symbolic link can redirect. The
// folders leading to the path are opened one name at a time from "/" with
// O_NOFOLLOW, so a link anywhere in the path (the last name included) stops
// the removal before anything is touched, and a folder swapped for a link
// after the check is not followed either. A folder tree is removed through
// the descriptors of its folders (openat/unlinkat), never by path; a link met
// inside it is removed as the link. A path that is, or holds, a mount point
// (told by mount id, statx's STATX_MNT_ID, so a bind mount of a folder of the
// same file system counts; the mount table tells what lies below) is refused
// whole: a mounted folder, maybe another user's, is never emptied.
namespace NoFollowRemoval {

struct Outcome
{
    bool removed = false;
    std::string error; // "<path>: <reason>" when not removed
};

// Removes `path` (absolute, without "..", "." or doubled separators). Fails,
// removing nothing, when a name of the path is a link, is missing, or when the
// path is or holds a mount point ("<mount point>: Device or resource busy",
// read from `mountInfo`, a /proc/self/mountinfo); fails after removing what it
// could when an entry of the tree cannot be removed. Blocks on the disk.
Outcome remove(const std::string &path, const char *mountInfo = "/proc/self/mountinfo");

} // namespace NoFollowRemoval
