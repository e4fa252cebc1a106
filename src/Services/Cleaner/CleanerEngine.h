#pragma once

#include "Models/CleanableItem.h"
#include "Services/Cleaner/CleanResult.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <functional>

// What the Smart Clean page needs of a cleaning engine. CleanerService is the
// real one; tests of the page put a fake in its place with setCurrentForTesting.
class CleanerEngine
{
public:
    using ScanProgress = std::function<void(const QString &text)>;
    using ScanCompletion = std::function<void(const QList<CleanableItem> &items)>;
    using CleanProgress = std::function<void(int completed, int total)>;
    using CleanCompletion = std::function<void(const CleanResult &result)>;

    virtual ~CleanerEngine() = default;

    // Scans the junk locations in the background. `progress` is called on the
    // worker with each examined path and a phase text; `completion` is called
    // exactly once on the main thread with the items, largest first (empty when
    // the scan was cancelled during the folder walk). Never deletes anything.
    virtual void scan(bool includeBrowserData, ScanProgress progress, ScanCompletion completion) = 0;

    // Cleans the files of `items` whose id is in `fileIDs`, in item and file
    // order, in the background. `onProgress(k, n)` is called on the worker after
    // each file; `completion` exactly once on the main thread with the bytes
    // freed or a CleanError. Unsafe files are never touched.
    virtual void cleanFilesProgressive(const QSet<QUuid> &fileIDs, const QList<CleanableItem> &items,
                                       CleanProgress onProgress, CleanCompletion completion) = 0;

    // Cancels the most recently started scan or clean, if it still runs.
    virtual void cancelOperation() = 0;

    // The engine view models use: CleanerService::shared() unless a test has
    // put another in its place. Main thread only.
    static CleanerEngine &current();

    // Puts `engine` in place of the shared service (nullptr restores it). The
    // caller keeps ownership and must restore before the engine goes away.
    static void setCurrentForTesting(CleanerEngine *engine);
};
