#include "Services/DiskAnalyzer/DiskDeletion.h"

#include "Platform/HomeFolders.h"
#include "Platform/Trash.h"

#include <QFile>

namespace DiskDeletion {

Outcome deleteSelected(DiskSelection &selection, const Environment &environment)
{
    Outcome outcome;
    const std::vector<DiskItemPtr> items = selection.topMostSelected();
    if (!items.empty()) {
        const QString homeTrash = environment.homeTrash.isEmpty() ? Trash::homeTrashFolder() : environment.homeTrash;
        const auto move = environment.moveToTrash ? environment.moveToTrash : [](const QByteArray &path) {
            return Trash::moveBytesToTrash(path).ok;
        };
        for (const DiskItemPtr &item : items) {
            // Moving a folder that holds a trash would move the trash into
            // itself or hide what it holds.
            const bool holdsTrash = HomeFolderGuards::isOrHoldsTrash(QFile::decodeName(item->path), homeTrash);
            if (!holdsTrash && move(item->path)) {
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
