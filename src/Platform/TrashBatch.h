#pragma once

#include "Platform/MountIdentity.h"
#include "Platform/MountTableWatch.h"
#include "Platform/Trash.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <cstdint>
#include <optional>

// One run of moves to the Trash that belong together (a clean, an
// uninstall's leftovers, a Disk Analyzer or Large Files deletion): each move
// is refused, done and reported exactly as Trash::moveToTrash would, but what
// the moves share is taken once for the run instead of once per move. The
// mount table is read at the first move and again only when the kernel
// reports a change (MountTableWatch), so a mount made during the run is still
// refused; the home trash's mount, and its files and info folders (made when
// missing, then checked to be real folders owned by the user), are taken at
// the first move that reaches them and again after a change of the mounts,
// as is each topdir trash; the time zone of the deletion dates is read at
// the first move. Each move resolves the folder holding its item once. Items
// of the same name get the numbered names a trash gives clashes ("name.2.ext",
// "name.3.ext") from the last number this batch gave that name on, not from
// the first again: the names below it were taken.
//
// Made per run by the caller, on the stack, and used from one thread at a
// time; it holds /proc/self/mountinfo open from the first move until it goes.
class TrashBatch
{
public:
    // Moves into the home trash `homeTrash` (the folder holding files/ and
    // info/, as Trash::homeTrashFolder() gives it; one that is not an
    // absolute path fails every move that needs it), telling mounts with
    // `mounts` and renaming with `rename` (empty: renameat2 with
    // RENAME_NOREPLACE). Reads nothing yet.
    explicit TrashBatch(QString homeTrash, MountIdentity mounts = {}, Trash::Rename rename = {});

    // Moves `path` to the Trash of its mount; the result, the refusals (a
    // mount point it is or holds: "<mount point>: Device or resource busy")
    // and the guarantees are Trash::moveToTrash's. Blocks on the disk.
    Trash::Result move(const QString &path);
    // The same for a path given as the bytes of its name on disk.
    Trash::Result moveBytes(const QByteArray &path);

    // The first mount point `path` is, or holds below it, as
    // MountIdentity::mountAtOrBelow tells it, on this run's mount table;
    // none for a missing entry and a link. For a caller's own check before it
    // moves or removes. Never changes anything.
    std::optional<QByteArray> mountAtOrBelow(const QByteArray &path);

private:
    // What the moves into the home trash share, taken at the first move that
    // needs each part, and again after the mount table was read anew.
    struct HomeTrash
    {
        std::uint64_t takenAtRead = 0; // MountTableWatch::reads() when taken; 0: not yet
        bool mountKnown = false;
        MountIdentity::Id mount = 0;
        bool prepared = false;
        QString unusable; // why files/ or info/ cannot take an item; empty when they can
    };

    const MountTable &table();
    HomeTrash &homeTrash(const MountTable &table);
    QString prepareHomeTrash();
    Trash::Result moveToTopdirTrash(const QByteArray &absolute, Trash::Result result);
    QString topdirTrash(const QString &topdir);
    int &nameNumber(const QByteArray &trash, const QByteArray &name);

    QString m_homeTrash;
    QByteArray m_homeTrashBytes;
    MountIdentity m_mounts;
    Trash::Rename m_rename;
    MountTableWatch m_watch;
    HomeTrash m_home;
    bool m_zoneRead = false;
    // Topdir trash folders by their top folder (empty: none can be used),
    // taken at this table reading.
    QHash<QString, QString> m_topdirTrashes;
    std::uint64_t m_topdirTrashesAtRead = 0;
    // The number of the name each item name last got in each trash (1: the
    // name itself, 2: "name.2.ext"), so that a batch of items of one name
    // numbers on from there instead of trying every taken name again.
    QHash<QByteArray, int> m_nameNumbers;
};
