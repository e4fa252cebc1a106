#pragma once

#include "Platform/PathRules.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <vector>

#include <sys/types.h>

// The home trash as it is on disk: the device and inode of the trash folder
// ($XDG_DATA_HOME/Trash) and of its files and info, with the canonical path
// of each. A link, a second spelling or a bind mount of one of them is still
// that folder, which a comparison of path text would miss. Taken once per
// scan or deletion and handed to HomeFolderGuards.
//
// A value: copy it freely; any thread.
class TrashIdentity
{
public:
    // Knows no home trash: nothing is one of its folders (topdir trashes are
    // still told by their names).
    TrashIdentity() = default;

    // The identity of `homeTrash` (the folder holding files/ and info/) and
    // of its files and info, each stat'ed through any link. A folder that is
    // missing has no identity, but its canonical place (the deepest existing
    // folder above it, resolved, then the rest of the path as written) still
    // counts as where it would be. Empty `homeTrash`: the empty identity.
    // Any thread; reads the file system (stat, realpath), never writes.
    static TrashIdentity of(const QString &homeTrash);

    // Whether the folder with this device and inode is the home trash, its
    // files or its info. Pure; any thread.
    bool isTrashFolder(dev_t device, ino_t inode) const;

    // The canonical paths of the trash folder, its files and its info (the
    // places a folder would hold them at); empty for the empty identity.
    const QList<QByteArray> &canonicalPaths() const { return m_canonical; }

    // Where an entry really is: its folder resolved through every link (the
    // deepest existing folder above it when it is missing, the rest as
    // written), then its own name, never resolved. "." and ".." are cleaned
    // away first; a relative path is taken from the working folder. Any
    // thread; reads only (realpath).
    static QByteArray canonicalEntryPath(const QString &path);
    // The same for a path given as the bytes of its names on disk.
    static QByteArray canonicalEntryPath(const QByteArray &path);

private:
    std::vector<PathRules::FolderIdentity> m_ids;
    QList<QByteArray> m_canonical;
};
