#pragma once

#include "Models/CleanableItem.h"
#include "Services/Cleaner/CleanResult.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <functional>

// What the Smart Clean page needs of a cleaning engine. CleanerService is the
// real one; tests hand the page a fake through its environment
// (SmartCleanViewModel::Environment::cleaner, AppEnvironment::cleaner).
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
};
