#pragma once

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
    // Moves one entry (its path as bytes) to the Trash; true when it moved.
    // Null: the platform Trash (Trash::moveBytesToTrash). Never a removal.
    std::function<bool(const QByteArray &path)> moveToTrash;
    // The home trash folder (…/Trash); an item that is it or holds it, or
    // holds a trash of its file system, is never moved. Empty: the user's.
    QString homeTrash;
};

// Moves each top-most selected item (DiskSelection::topMostSelected, in its
// order) to the Trash: a move that succeeds adds 1 to `deleted` and the
// item's size to `freedBytes`; one that fails, or an item that is or holds a
// trash, adds 1 to `failed` and nothing else. Then empties the selection,
// whatever happened. Nothing is retried or removed; the index and the tree
// keep the moved items. An empty selection gives (0, 0, 0). The calling
// thread (the selection's); the moves are synchronous.
Outcome deleteSelected(DiskSelection &selection, const Environment &environment = {});

} // namespace DiskDeletion
