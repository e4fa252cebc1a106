/*
 * Works out which mount an entry lies on, and whether a path is a mount point or holds one. statAt
 * takes the mount id from statx where the kernel gives one, and otherwise falls back to fstatat
 * with an id of 0. A 0 id is then looked up in the mount table by the canonical path: the realpath
 * of the folder plus the entry's name. mountAtOrBelow examines the entry, refuses links,
 * canonicalizes it and hands it to mountAtOrBelowResolved, which compares the entry's id with its
 * folder's before asking the table. The `map` seam rewrites each id before it is compared, and
 * `mountInfo` replaces the table's bytes.
 */
#include "Platform/MountIdentity.h"

#include "Platform/BytePath.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

using BytePath::parentOf;
using BytePath::withoutTrailingSlashes;

namespace {

void fromStatx(const struct statx &sx, struct stat &st)
{
    // Zeroed first, so fields that statx does not fill here stay 0 rather than holding stack
    // garbage.
    st = {};
    st.st_dev = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    st.st_ino = sx.stx_ino;
    st.st_mode = sx.stx_mode;
    st.st_nlink = sx.stx_nlink;
    st.st_uid = sx.stx_uid;
    st.st_gid = sx.stx_gid;
    st.st_rdev = makedev(sx.stx_rdev_major, sx.stx_rdev_minor);
    st.st_size = off_t(sx.stx_size);
    st.st_blksize = blksize_t(sx.stx_blksize);
    st.st_blocks = blkcnt_t(sx.stx_blocks);
    st.st_atim = {sx.stx_atime.tv_sec, sx.stx_atime.tv_nsec};
    st.st_mtim = {sx.stx_mtime.tv_sec, sx.stx_mtime.tv_nsec};
    st.st_ctim = {sx.stx_ctime.tv_sec, sx.stx_ctime.tv_nsec};
}

} // namespace

bool MountIdentity::statAt(int dirFd, const char *name, struct stat &st, Id &mount)
{
    // Without AT_NO_AUTOMOUNT, examining an automount point would mount it. Without
    // AT_SYMLINK_NOFOLLOW, a link would be examined as its target.
    int flags = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT;
    if (name[0] == '\0')
        flags |= AT_EMPTY_PATH;
    struct statx sx;
    if (::statx(dirFd, name, flags, STATX_BASIC_STATS | STATX_MNT_ID, &sx) == 0) {
        fromStatx(sx, st);
        // The kernel may answer without STATX_MNT_ID in the mask, so the id is taken only when the
        // mask says it is valid; 0 tells callers to use the mount table.
        mount = (sx.stx_mask & STATX_MNT_ID) ? sx.stx_mnt_id : 0;
        return true;
    }
    // Only a missing statx syscall falls back; any other failure returns with statx's errno.
    if (errno != ENOSYS)
        return false;
    // A kernel without statx: the mount table tells the mount.
    mount = 0;
    // `mount` stays 0 here, so of() looks this entry up in the mount table.
    return ::fstatat(dirFd, name, &st, flags & ~AT_NO_AUTOMOUNT) == 0;
}

std::optional<QByteArray> MountIdentity::canonicalPath(const QByteArray &path)
{
    // "/a/b/" becomes "/a/b", so the name taken below is "b" and not empty. The root is returned
    // as it stands.
    const QByteArray given = withoutTrailingSlashes(path);
    if (given == "/")
        return given;
    // Only the folder is resolved, so a final symbolic link keeps its own name. realpath allocates
    // the result, and it is released with free below.
    char *resolved = ::realpath(parentOf(given).constData(), nullptr);
    if (!resolved)
        return std::nullopt;
    QByteArray out(resolved);
    std::free(resolved);
    // With no slash, lastIndexOf gives -1, so the whole of `given` is the name.
    const QByteArray name = given.mid(given.lastIndexOf('/') + 1);
    if (name == "." || name == "..") {
        // Not an entry of its folder: resolve it whole.
        char *whole = ::realpath(given.constData(), nullptr);
        if (!whole)
            return std::nullopt;
        out = QByteArray(whole);
        std::free(whole);
        return out;
    }
    // A folder that resolves to "/" already ends in a separator: "/etc" gives "/" + "etc", not
    // "//etc".
    if (!out.endsWith('/'))
        out += '/';
    return out + name;
}

MountTable MountIdentity::table() const
{
    // Read afresh on every call, with no caching.
    return mountInfo ? MountTable::parse(mountInfo()) : MountTable::read();
}

MountIdentity::Id MountIdentity::of(const QByteArray &path, Id reported) const
{
    Id id = reported;
    // A nonzero reported id is trusted as is. A 0 that cannot be canonicalized stays 0, and so
    // does a path the table does not cover.
    if (id == 0) {
        if (const std::optional<QByteArray> canonical = canonicalPath(path))
            id = table().mountIdOf(*canonical);
    }
    return map ? map(path, id) : id;
}

MountIdentity::Id MountIdentity::of(std::string_view path, Id reported) const
{
    // Without a map, a nonzero id needs neither the path nor a table, so the copy into a
    // QByteArray is skipped.
    if (!map && reported != 0)
        return reported;
    return of(QByteArray(path.data(), qsizetype(path.size())), reported);
}

std::optional<QByteArray> MountIdentity::mountAtOrBelow(const QByteArray &path) const
{
    return mountAtOrBelow(path, table());
}

std::optional<QByteArray> MountIdentity::mountAtOrBelow(const QByteArray &path, const MountTable &table) const
{
    const QByteArray given = withoutTrailingSlashes(path);
    struct stat st;
    Id selfId = 0;
    // A missing entry or a link ends the search here.
    if (!statAt(AT_FDCWD, given.constData(), st, selfId) || S_ISLNK(st.st_mode))
        return std::nullopt;
    const std::optional<QByteArray> canonical = canonicalPath(given);
    if (!canonical)
        return std::nullopt;
    return mountAtOrBelowResolved(*canonical, selfId, table);
}

std::optional<QByteArray> MountIdentity::mountAtOrBelowResolved(const QByteArray &canonical, Id reported,
                                                                const MountTable &table) const
{
    // The root has no folder to compare with, so only the table decides.
    if (canonical != "/") {
        const QByteArray folder = parentOf(canonical);
        struct stat up;
        Id folderId = 0;
        // For example, a bind mount of /data/src at /data/dst has the same st_dev as /data, but a
        // different mount id, so /data/dst is returned. If the folder cannot be examined, the
        // table decides instead.
        if (statAt(AT_FDCWD, folder.constData(), up, folderId)
            && of(canonical, reported, table) != of(folder, folderId, table))
            return canonical;
    }
    return table.mountAtOrBelow(canonical);
}

MountIdentity::Id MountIdentity::of(const QByteArray &canonical, Id reported, const MountTable &table) const
{
    const Id found = reported != 0 ? reported : table.mountIdOf(canonical);
    // Here `map` receives the canonical path, whereas the two-argument of() passes the caller's
    // spelling.
    return map ? map(canonical, found) : found;
}
