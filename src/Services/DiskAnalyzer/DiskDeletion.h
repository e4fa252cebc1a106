#pragma once

#include "Platform/MountIdentity.h"
#include "Platform/Trash.h"
#include "Platform/TrashBatch.h"
#include "Services/DiskAnalyzer/DiskSelection.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>

// Moving the Disk Analyzer's selection to the Trash.
namespace DiskDeletion {

struct Outcome
{
    int deleted = 0;       // moved to the Trash
    int failed = 0;        // left where they were
    qint64 freedBytes = 0; // sizes of the moved items only
};

struct Environment
{
    // Moves one entry (its path as bytes) to the Trash through `moves`, the
    // deletion's one batch (the mounts read and the home trash checked once
    // for all its moves); the move's result. Default: the batch's own move,
    // which refuses what is or holds a mount point. Never a removal.
    std::function<Trash::Result(TrashBatch &moves, const QByteArray &path)> moveToTrash = &TrashBatch::moveBytes;
    // The home trash folder (…/Trash); an item that is it, holds it or lies
    // inside it, or is, holds or lies inside a trash of its file system, is
    // never moved, whatever path leads to it (told by the trash's folders
    // themselves, TrashIdentity, taken once per deletion). Empty: the user's.
    QString homeTrash;
    // How mount points are told; an item that is or holds one is never moved.
    MountIdentity mounts;
};

// Moves each top-most selected item (DiskSelection::topMostSelected, in its
// order) to the Trash: a move that succeeds adds 1 to `deleted` and the
// item's size to `freedBytes`; one that fails, an item that is, holds or lies
// inside a trash, and one that is or holds a mount point (the mount table read
// once per call, and again only after the kernel reports a change of the
// mounts) add 1 to `failed` and nothing else. Then empties the selection,
// whatever happened. Nothing is retried or removed; the index and the tree
// keep the moved items. An empty selection gives (0, 0, 0). The calling
// thread (the selection's); the moves are synchronous.
Outcome deleteSelected(DiskSelection &selection, const Environment &environment = {});

} // namespace DiskDeletion
