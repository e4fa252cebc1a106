#pragma once

// A cleaning engine that does nothing by itself: it records every request and
// lets the test play the engine's part, with progress from a worker thread and
// completions on the main thread, as the real engine calls them. A test hands
// it to the page (SmartCleanViewModel::Environment::cleaner, or a QML
// engine's AppEnvironment::cleaner).

#include "Services/Cleaner/CleanerEngine.h"

#include <QList>
#include <QSet>
#include <QUuid>

#include <thread>
#include <utility>

class FakeCleanerEngine : public CleanerEngine
{
public:
    struct ScanRequest
    {
        bool includeBrowserData = false;
        ScanProgress progress;
        ScanCompletion completion;
    };
    struct CleanRequest
    {
        QSet<QUuid> fileIDs;
        QList<CleanableItem> items;
        CleanProgress progress;
        CleanCompletion completion;
    };

    void scan(bool includeBrowserData, ScanProgress progress, ScanCompletion completion) override
    {
        scans.append({includeBrowserData, std::move(progress), std::move(completion)});
    }
    void cleanFilesProgressive(const QSet<QUuid> &fileIDs, const QList<CleanableItem> &items,
                               CleanProgress onProgress, CleanCompletion completion) override
    {
        cleans.append({fileIDs, items, std::move(onProgress), std::move(completion)});
    }
    void cancelOperation() override { ++cancelCount; }

    // The progress callback of scan `run` (default: the latest), called on a
    // thread of its own as the engine's worker would.
    void reportScanPath(const QString &text, qsizetype run = -1)
    {
        ScanProgress progress = scans.at(index(run, scans.size())).progress;
        std::thread worker([progress, text] { progress(text); });
        worker.join();
    }
    // The completion of scan `run`, on the calling (main) thread.
    void finishScan(const QList<CleanableItem> &items, qsizetype run = -1)
    {
        scans.at(index(run, scans.size())).completion(items);
    }
    void reportClean(int completed, int total, qsizetype run = -1)
    {
        CleanProgress progress = cleans.at(index(run, cleans.size())).progress;
        std::thread worker([progress, completed, total] { progress(completed, total); });
        worker.join();
    }
    void finishClean(const CleanResult &result, qsizetype run = -1)
    {
        cleans.at(index(run, cleans.size())).completion(result);
    }

    QList<ScanRequest> scans;
    QList<CleanRequest> cleans;
    int cancelCount = 0;

private:
    static qsizetype index(qsizetype run, qsizetype count) { return run < 0 ? count - 1 : run; }
};
