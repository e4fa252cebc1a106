#pragma once

#include "Platform/MountIdentity.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The Trash by the freedesktop.org Trash rules: the home trash at
// $XDG_DATA_HOME/Trash, and a trash at the top of every other file system
// ($topdir/.Trash/$uid when that is a sticky folder, else $topdir/.Trash-$uid).
// Items are only ever renamed into a trash on their own file system: nothing
// is copied, and nothing is deleted by a move.
namespace Trash {

struct Result
{
    bool ok = false;
    QString trashedPath; // where the item now is (…/Trash/files/<name>) when ok
    QString error;       // why it failed when not ok
    QString infoPath;    // its .trashinfo when ok
    // Set when the failure was that the item could not leave the folder
    // holding it (that folder cannot be changed, a read-only file system, a
    // mount point): a removal would fail at the same place.
    bool stuckInFolder = false;
    // Set when the item is, or holds, this mount point: nothing of it moved,
    // and no removal may take its place.
    QString mountPoint = {};
};

// Moves `path` (a file, a folder, or a symbolic link, which is moved as the
// link) to the Trash of its mount: the home trash when the item lies on the
// home trash's mount, else the trash at the top of the item's own mount (a
// bind mount's own top, never the file system's root). The home trash, its
// data folder included, is made when missing; its files and info must be
// real folders (not links) owned by the user, else the move fails and says
// so. The trash's folders are opened level by level and held by their
// descriptors while the item's record is written and the item renamed into
// them, so a link put in the place of one of them is never followed (a
// folder moved meanwhile: "<trash>: the Trash folder was moved during the
// deletion", the item stays). An item that is, or holds, a mount point is
// refused with "<mount point>: Device or resource busy" (Result::mountPoint
// set). A clash of names gets a new name in the trash; nothing there is ever
// overwritten. On failure nothing has moved and no .trashinfo is left
// behind. A batch of one (TrashBatch): callers that move several items in
// one run make a TrashBatch instead, which reads the mounts and checks the
// home trash once for them all.
Result moveToTrash(const QString &path);

// Asked just before a move renames the item into a trash, with the item's
// path and the path it is about to take (…/files/<name>): 0 lets the move's
// own rename (renameat2 into the held files folder, RENAME_NOREPLACE) go on;
// -1 with errno set refuses it, and the move fails as that rename would have.
// It never renames in the move's place. Tests fake a failure here (as root
// every folder is writable). Empty: nothing is asked.
using Rename = std::function<int(const QByteArray &from, const QByteArray &to)>;

// The same with the home trash at `homeTrash` (the folder holding files/ and
// info/) instead of $XDG_DATA_HOME/Trash, and `rename` asked before the item
// is renamed.
Result moveToTrash(const QString &path, const QString &homeTrash, const MountIdentity &mounts = {},
                   const Rename &rename = {});

// The same for a path given as the bytes of its name on disk, so that a name
// that is not UTF-8 reaches that very entry (a decoded QString would not).
Result moveBytesToTrash(const QByteArray &path);
Result moveBytesToTrash(const QByteArray &path, const QString &homeTrash, const MountIdentity &mounts = {},
                        const Rename &rename = {});

// $XDG_DATA_HOME/Trash (XDG_DATA_HOME unset or relative: ~/.local/share/Trash).
QString homeTrashFolder();

// The home trash's files folder, $XDG_DATA_HOME/Trash/files: what "the user's
// Trash" lists. Not created here.
QString userTrashFolder();

// The files folders of every trash in use: the home trash's (always listed)
// and the topdir trashes that exist on the mounted real file systems.
QStringList allTrashFolders();
// The same, reading the mounts from `mountInfoPath` (a /proc/self/mountinfo).
QStringList allTrashFolders(const QString &mountInfoPath);

// Removes one entry of a trash's files folder and then its .trashinfo, never
// following a link (a link is removed as the link) and never leaving the
// entry's mount (an entry that is, or holds, a mount point is refused whole,
// see FileRemoval::removePath). Refuses paths that are not directly
// inside the files folder of a trash (a folder "files" with a sibling
// "info"). Returns false with `error` when the entry could not be removed; its
// .trashinfo then stays. A missing entry is an error, and its stale
// .trashinfo is removed. Any thread.
bool removeTrashEntry(const QString &pathInTrashFiles, QString *error);
// The same for a path given as the bytes of its name on disk, which is how a
// listed name that is not UTF-8 reaches the same entry and its own .trashinfo.
bool removeTrashEntry(const QByteArray &pathInTrashFiles, QString *error, const MountIdentity &mounts = {});

// The names of the entries of a trash's files folder, as the bytes they are
// on disk, in listing order. None when `filesFolder` or its sibling "info" is
// not a real folder (a symbolic link is refused) owned by the user, or when
// it cannot be listed. Any thread; reads only.
std::optional<QList<QByteArray>> entryNames(const QString &filesFolder);

// The trash folder for the file system whose top folder is `topdir`:
// $topdir/.Trash/$uid when $topdir/.Trash is a real (not linked) sticky
// folder, else $topdir/.Trash-$uid, made (0700) when missing and checked to
// be a real folder owned by the user, as TrashFolder::openTopdir opens it.
// Empty when neither can be used.
QString topdirTrashFolder(const QString &topdir);

// The top folder (mount point) of the mount holding `path`, found by walking
// up while the mount id stays the same (a bind mount's top is its own mount
// point). `path` itself is not followed when it is a link. Empty when `path`
// does not exist.
QString mountPointOf(const QString &path, const MountIdentity &mounts = {});
// The same for an entry whose folder is already resolved (`canonical`, as
// MountIdentity::canonicalPath gives it): nothing is resolved here.
QString mountPointOfResolved(const QByteArray &canonical, const MountIdentity &mounts = {});

// What a .trashinfo file says.
struct Info
{
    QString path;           // the original path, decoded; absolute
    QDateTime deletionDate; // local time; invalid when missing or malformed
};
// Reads `trashInfoFile`. A relative Path is taken relative to `topdir` (kept
// relative when `topdir` is empty).
std::optional<Info> readInfo(const QString &trashInfoFile, const QString &topdir = QString());

} // namespace Trash
