#pragma once

#include "Models/CleanableItem.h"
#include "Platform/FileRemoval.h"
#include "Platform/HomeFolders.h"
#include "Platform/MountIdentity.h"
#include "Platform/Trash.h"
#include "Platform/TrashBatch.h"
#include "Services/Cleaner/CleanerEngine.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>

// The Smart Clean engine: scans fixed junk locations, rates every entry it
// keeps, and cleans a selection by moving it to the Trash. One per process
// (shared()); tests make their own on fixture folders.
class CleanerService final : public CleanerEngine
{
public:
    // Kept entries per listed folder, and most old downloads.
    static constexpr int maxFilesPerCategory = 500;

    // Everything the engine reads or changes outside itself. Members left
    // empty take the system's own (see systemEnvironment()).
    struct Environment
    {
        // The home and XDG variables the "~"-targets resolve through
        // (HomeFolders, read afresh for every scan and clean); the user's
        // Trash is its "~/.Trash". An empty home means this process's own.
        HomeFolders::Environment home;
        QString rootFolder; // where absolute target paths ("/Library/Logs") live
        // Bytes an entry occupies, its path given as the bytes of its names
        // on disk (a Trash entry's name need not be UTF-8); `isFolder` is true
        // for a folder (a link is measured as the link, whatever it points
        // at). Called from several threads at once during a scan. Empty: the
        // allocated-size walks (CleanSizeWalk), one walker per worker.
        std::function<qint64(const QByteArray &path, bool isFolder)> measure;
        // Threads that measure a scan's entries side by side, the scan's own
        // included; 0: one per core, at most 8. A listing cut off at its cap
        // has at most two entries per thread measured past the cap.
        int scanWorkers = 0;
        std::function<std::chrono::system_clock::time_point()> now;
        // Moves one entry to the Trash through `moves`, the clean's one batch
        // (into the home trash of `home`, the mounts read and the home trash
        // checked once for all its moves); the move's result. Called on the
        // clean's worker. Default: the batch's own move, which refuses what
        // is or holds a mount point.
        std::function<Trash::Result(TrashBatch &moves, const QString &path)> moveToTrash = &TrashBatch::move;
        std::function<bool(const QString &path, QString *error)> removePath;
        // Takes the path as the bytes of its name on disk, which need not be UTF-8.
        std::function<bool(const QByteArray &pathInTrash, QString *error)> removeTrashEntry;
        // How the size walks, the moves and the removals tell mounts apart;
        // the system's defaults above are built with it.
        MountIdentity mounts;
        // Whether this user can remove an entry of a tree, asked of every
        // entry before the removal that follows a failed move to the Trash
        // (which then removes all of it or nothing). Empty: the system's rules.
        FileRemoval::RemovableProbe removable;
    };

    // This process's home and XDG variables, "/", the allocated-size walks
    // (measure left empty), the system clock, the freedesktop Trash and the link-safe removal, on
    // the system's own mounts.
    static Environment systemEnvironment();

    // The process's one engine, on the system environment.
    static CleanerService &shared();

    CleanerService();
    explicit CleanerService(Environment environment);
    ~CleanerService() override;
    CleanerService(const CleanerService &) = delete;
    CleanerService &operator=(const CleanerService &) = delete;

    // See CleanerEngine. Each call starts a run with its own cancel token; the
    // run goes on on a user-initiated worker and may outlive this object. A
    // scan measures on up to Environment::scanWorkers threads of that pool.
    void scan(bool includeBrowserData, ScanProgress progress, ScanCompletion completion) override;
    void cleanFilesProgressive(const QSet<QUuid> &fileIDs, const QList<CleanableItem> &items,
                               CleanProgress onProgress, CleanCompletion completion) override;

    // Cancels the most recently started run. Runs started earlier keep their
    // own state (a cancelled one stays cancelled); cancelling while nothing
    // runs does nothing.
    void cancelOperation() override;

private:
    class Worker;

    // Fills the empty removePath and removeTrashEntry with the real
    // removals, bound to env.mounts.
    static void fillFileSystemDefaults(Environment &env);
    using Token = std::shared_ptr<std::atomic<bool>>;

    Token startRun();

    std::shared_ptr<const Worker> m_worker;
    std::mutex m_runMutex;
    Token m_currentRun;
};
