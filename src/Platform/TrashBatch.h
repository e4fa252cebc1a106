#pragma once

#include "Platform/MountIdentity.h"
#include "Platform/MountTableWatch.h"
#include "Platform/Trash.h"
#include "Platform/TrashFolder.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <cstdint>
#include <map>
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
// Each trash the run uses is held by its folders' descriptors (TrashFolder),
// opened level by level from the volume's top, and every record, name check
// and rename goes through them: where another user may rename a folder of
// the trash (a volume's top others may write, a shared .Trash they own), a
// link put in its place leads nothing anywhere. Before each move the batch
// checks that the name of the trash's folder that could be swapped (the
// user's folder on a volume, the home trash's files) still leads to the
// folder it holds; once it does not, every later move of the run to that
// trash fails with "<trash>: the Trash folder was moved during the deletion"
// and its item stays where it is (an item already on its way lands in the
// user's own, renamed, folder).
//
// Made per run by the caller, on the stack, and used from one thread at a
// time; it holds /proc/self/mountinfo and the trashes' folders open from the
// first move that needs them until it goes (the trashes' are taken anew after
// a change of the mounts). Not copyable.
class TrashBatch
{
public:
    // Moves into the home trash `homeTrash` (the folder holding files/ and
    // info/, as Trash::homeTrashFolder() gives it; one that is not an
    // absolute path fails every move that needs it), telling mounts with
    // `mounts`, and asking `rename` (a seam for failures, see Trash::Rename;
    // empty: nothing asked) before each rename. Reads nothing yet.
    explicit TrashBatch(QString homeTrash, MountIdentity mounts = {}, Trash::Rename rename = {});
    TrashBatch(const TrashBatch &) = delete;
    TrashBatch &operator=(const TrashBatch &) = delete;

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
        TrashFolder folder; // held once prepared, when it can take items
        QString unusable; // why it cannot, when not held
    };

    const MountTable &table();
    HomeTrash &homeTrash(const MountTable &table);
    Trash::Result moveToTopdirTrash(const QByteArray &absolute, Trash::Result result);
    const TrashFolder &topdirTrash(const QByteArray &topdir);
    // The refusal of a move into the trash known by `key` (the home trash's
    // path, a volume's top) once a folder of it was found moved in this
    // batch, looking at `trash` (when given) first. None: the move may go on.
    std::optional<Trash::Result> refusedAsMoved(const QByteArray &key, const TrashFolder *trash);
    int &nameNumber(const QByteArray &trash, const QByteArray &name);

    QString m_homeTrash;
    QByteArray m_homeTrashBytes;
    MountIdentity m_mounts;
    Trash::Rename m_rename;
    MountTableWatch m_watch;
    HomeTrash m_home;
    bool m_zoneRead = false;
    // Topdir trashes by their volume's top folder (not held: none can be
    // used), taken at this table reading.
    std::map<QByteArray, TrashFolder> m_topdirTrashes;
    std::uint64_t m_topdirTrashesAtRead = 0;
    // The trashes found moved during the batch (by the key of
    // refusedAsMoved), with the path their refusals name. Kept across new
    // readings of the mounts.
    QHash<QByteArray, QByteArray> m_movedAway;
    // The number of the name each item name last got in each trash (1: the
    // name itself, 2: "name.2.ext"), so that a batch of items of one name
    // numbers on from there instead of trying every taken name again.
    QHash<QByteArray, int> m_nameNumbers;
};
