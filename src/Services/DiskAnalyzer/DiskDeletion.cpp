#include "Services/DiskAnalyzer/DiskDeletion.h"

#include "Platform/HomeFolders.h"
#include "Platform/Trash.h"
#include "Platform/TrashBatch.h"

namespace DiskDeletion {

Outcome deleteSelected(DiskSelection &selection, const Environment &environment)
{
    Outcome outcome;
    const std::vector<DiskItemPtr> items = selection.topMostSelected();
    if (!items.empty()) {
        const QString homeTrash = environment.homeTrash.isEmpty() ? Trash::homeTrashFolder() : environment.homeTrash;
        TrashBatch moves(homeTrash, environment.mounts);
        // The walk lists the trash wherever it lies, whatever spelling the
        // data folder has: it is told by its folders themselves.
        const TrashIdentity trashIdentity = TrashIdentity::of(homeTrash);
        for (const DiskItemPtr &item : items) {
            // Moving a folder that holds a trash would move the trash into
            // itself or hide what it holds; what lies in one was thrown away
            // already, and only Smart Clean's Trash step empties it.
            // A mount carried into the Trash would be wiped by its emptying,
            // and its bytes were never the folder's to free: the batch's move
            // refuses it.
            if (!HomeFolderGuards::touchesTrash(item->path, trashIdentity)
                && environment.moveToTrash(moves, item->path).ok) {
                ++outcome.deleted;
                outcome.freedBytes += item->size;
            } else {
                ++outcome.failed;
            }
        }
    }
    selection.deselectAll();
    return outcome;
}

} // namespace DiskDeletion
