#pragma once

#include "Models/CleanableItem.h"
#include "Platform/Dispatch.h"
#include "Platform/RunGuard.h"
#include "Services/Cleaner/CleanResult.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>

#include <functional>
#include <vector>

class CleanerEngine;

// The engine runs of one Smart Clean page: at most one scan and one clean
// current at a time, each on a ticket of its own. Starting a scan (a clean)
// replaces the one before it: what the older run still reports is dropped,
// so a cancelled run never drives the run that followed it. Progress that
// the engine reports on its worker comes back through this object's
// hand-off; nothing arrives once this object is gone.
//
// The engine is asked for at each start (`engine()`), so a page whose
// engine is set after it was made uses that one.
//
// Main thread only.
class SmartCleanRuns : public QObject
{
    Q_OBJECT

public:
    using Engine = std::function<CleanerEngine &()>;
    using ScanPath = std::function<void(const QString &text)>;
    using ScanEnd = std::function<void(const QList<CleanableItem> &items)>;
    using CleanStep = std::function<void(double fraction, qint64 bytes)>;
    using CleanEnd = std::function<void(const CleanResult &result)>;

    explicit SmartCleanRuns(Engine engine, QObject *parent = nullptr);

    // Starts a scan on the engine and returns at once. `onPath` runs on the
    // main thread with each text the engine reports, `onEnd` once on the
    // main thread with the items; neither runs for a scan a newer one has
    // replaced, nor once this object is gone.
    void scan(bool includeBrowserData, ScanPath onPath, ScanEnd onEnd);

    // Starts a clean of the files of `items` whose id is in `ids` and returns
    // at once. `sums` is the plan: element k the recorded bytes of the first
    // k files to clean, so the last element is the whole selection. `onStep`
    // runs on the main thread after each file the engine handles, with the
    // fraction done and the planned bytes of the files handled so far (the
    // engine's count is clamped to the plan); `onEnd` once on the main thread
    // with the engine's result. Neither runs for a clean a newer one has
    // replaced, nor once this object is gone.
    void clean(const QSet<QUuid> &ids, const QList<CleanableItem> &items, std::vector<qint64> sums, CleanStep onStep,
               CleanEnd onEnd);

    // Asks the engine to stop the running scan or clean; its end still
    // arrives through the run's own `onEnd`.
    void cancel();

private:
    Engine m_engine;
    Dispatch::Handoff m_back;
    RunGuard m_scans;
    RunGuard m_cleans;
};
