/*
 * Forwards the page's flow properties and actions to SmartCleanFlow and relays SmartCleanStatus's
 * change signals as this object's own. Scans and cleans go through SmartCleanRuns, whose callbacks
 * land in finishScan and finishClean. Every selection write goes through writeSelection or
 * notifySelection, which raise the revision and emit both the selection and the total-bytes
 * signals. The constructor fills the environment's defaults before it builds the particles and the
 * flow, because both take the same timer and random source.
 */
#include "Pages/SmartClean/SmartCleanViewModel.h"

#include "Pages/SmartClean/SmartCleanDisplay.h"
#include "Pages/SmartClean/SmartCleanFlow.h"
#include "Pages/SmartClean/SmartCleanParticleModel.h"

#include "Platform/Desktop/EngineEnvironment.h"
#include "Services/Cleaner/CleanerEngine.h"

#include <QRandomGenerator>

#include <memory>

SmartCleanViewModel::SmartCleanViewModel(QObject *parent)
    : SmartCleanViewModel(Environment(), parent)
{
}

SmartCleanViewModel::SmartCleanViewModel(Environment environment, QObject *parent)
    : QObject(parent)
    , m_env(std::move(environment))
    , m_runs(std::make_unique<SmartCleanRuns>([this]() -> CleanerEngine & { return engine(); }))
{
    // The defaults are filled before anything below copies the timer or the random function.
    if (!m_env.timer)
        m_env.timer = std::shared_ptr<FlowTimer>(FlowTimer::makeReal());
    if (!m_env.random)
        m_env.random = [] { return QRandomGenerator::global()->generateDouble(); };
    m_particles = new SmartCleanParticleModel(m_env.timer, m_env.random, this);
    m_status = new SmartCleanStatus(this);
    // Each status signal is re-emitted under this object's name so that the properties declared
    // here notify.
    connect(m_status, &SmartCleanStatus::isScanningChanged, this, &SmartCleanViewModel::isScanningChanged);
    connect(m_status, &SmartCleanStatus::isCleaningChanged, this, &SmartCleanViewModel::isCleaningChanged);
    connect(m_status, &SmartCleanStatus::currentScanPathChanged, this, &SmartCleanViewModel::currentScanPathChanged);
    connect(m_status, &SmartCleanStatus::errorMessageChanged, this, &SmartCleanViewModel::errorMessageChanged);
    connect(m_status, &SmartCleanStatus::hasErrorChanged, this, &SmartCleanViewModel::hasErrorChanged);
    connect(m_status, &SmartCleanStatus::showsErrorBannerChanged, this, &SmartCleanViewModel::showsErrorBannerChanged);
    connect(m_status, &SmartCleanStatus::lastScanDateChanged, this, &SmartCleanViewModel::lastScanDateChanged);
    connect(m_status, &SmartCleanStatus::lastScanTotalBytesChanged, this,
            &SmartCleanViewModel::lastScanTotalBytesChanged);
    // Built last because it takes *this and the particle model, which must already exist.
    m_flow = std::make_unique<SmartCleanFlow>(*this, m_particles, m_env.timer, m_env.random);
}

SmartCleanViewModel::~SmartCleanViewModel()
{
    // Runs before any member is destroyed, so no step queued under this object fires into a
    // half-torn-down view model.
    m_env.timer->cancelAll(this);
}

// --- The page's flow -------------------------------------------------------

SmartCleanViewModel::PageState SmartCleanViewModel::pageState() const { return m_flow->pageState(); }
bool SmartCleanViewModel::includeBrowserData() const { return m_flow->includeBrowserData(); }
void SmartCleanViewModel::setIncludeBrowserData(bool on) { m_flow->setIncludeBrowserData(on); }
double SmartCleanViewModel::scanProgress() const { return m_flow->scanProgress(); }
SmartCleanViewModel::ProgressCurve SmartCleanViewModel::scanProgressCurve() const { return m_flow->scanProgressCurve(); }
double SmartCleanViewModel::cleanProgress() const { return m_flow->cleanProgress(); }
qint64 SmartCleanViewModel::cleaningBytes() const { return m_flow->cleaningBytes(); }
bool SmartCleanViewModel::appeared() const { return m_flow->appeared(); }
SmartCleanViewModel::CheckPhase SmartCleanViewModel::doneCheckPhase() const { return m_flow->doneCheckPhase(); }
void SmartCleanViewModel::appear() { m_flow->appear(); }
void SmartCleanViewModel::scanNow() { m_flow->scanNow(); }
void SmartCleanViewModel::cancelScan() { m_flow->cancelScan(); }
void SmartCleanViewModel::returnToIdle() { m_flow->returnToIdle(); }
void SmartCleanViewModel::startCleaning() { m_flow->startCleaning(); }
void SmartCleanViewModel::cancelCleaning() { m_flow->cancelCleaning(); }

void SmartCleanViewModel::setState(AppState *state)
{
    // Unlike the other published writes, this emits only on a real change.
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged();
}

StateCurve SmartCleanViewModel::stateSpring() const
{
    // The second value is 0.7 when the latest state change came at the end of a clean, else 0.8.
    return StateCurve::spring(0.6, m_flow->changedAtCleanEnd() ? 0.7 : 0.8);
}

// --- Published state -------------------------------------------------------

void SmartCleanViewModel::setScanResults(const QList<CleanableItem> &items)
{
    // The total changes with the results even when the selection is the same, because it sums the
    // selected ids over the result files.
    m_scanResults = items;
    emit scanResultsChanged();
    emit totalCleanableBytesChanged();
}

void SmartCleanViewModel::writeSelection(const QSet<QUuid> &ids)
{
    m_selection.replace(ids);
    notifySelection();
}

void SmartCleanViewModel::notifySelection()
{
    // The revision rises before the signals, so bindings that re-read it during the signal see the
    // new value.
    ++m_selectionRevision;
    emit selectedFileIDsChanged();
    emit totalCleanableBytesChanged();
}

void SmartCleanViewModel::setCleanedBytes(qint64 bytes)
{
    m_cleanedBytes = bytes;
    emit cleanedBytesChanged();
}

// --- Operations ------------------------------------------------------------

CleanerEngine &SmartCleanViewModel::engine() const
{
    // Otherwise the engine of the QML engine that made this object is used, and that in turn falls
    // back to the shared service.
    if (m_env.cleaner)
        return *m_env.cleaner;
    // Asked at each run: a test may put its fake in place after the page was made.
    const AppEnvironment environment = EngineEnvironment::of(this);
    return environment.cleanerEngine();
}

void SmartCleanViewModel::startScan(bool includeBrowserData, ScanCompletion completion)
{
    // The results and the selection are emptied before the engine is called, so observers see an
    // empty page for the whole scan.
    m_status->setIsScanning(true);
    m_status->clearError();
    setScanResults({});
    writeSelection({});

    // The second callback gets each path text as it is scanned; the third gets the items once at
    // the end.
    m_runs->scan(
        includeBrowserData, [this](const QString &text) { m_status->setCurrentScanPath(text); },
        [this, completion = std::move(completion)](const QList<CleanableItem> &items) {
            finishScan(items, completion);
        });
}

void SmartCleanViewModel::startScan(bool includeBrowserData)
{
    // The completion runs only while this object exists (see finishScan).
    startScan(includeBrowserData, [this](bool found) { emit scanCompleted(found); });
}

void SmartCleanViewModel::finishScan(const QList<CleanableItem> &items, const ScanCompletion &completion)
{
    m_status->setIsScanning(false);
    // No items and no path ever reported count as a run that produced nothing: the last-scan
    // record is left alone and completion gets false. With no items but a path such as "/x"
    // reported, the empty scan is recorded and completion still gets false.
    if (items.isEmpty() && currentScanPath().isEmpty()) {
        if (completion)
            completion(false);
        return;
    }
    setScanResults(items);
    m_status->recordScan(items, QDateTime::currentDateTime());

    // The preselection is computed from the new items and replaces the selection emptied at the
    // start.
    writeSelection(SmartCleanSelection::preselection(items));

    if (completion)
        completion(!items.isEmpty());
}

void SmartCleanViewModel::toggleFile(const QUuid &fileID, const QUuid &itemID)
{
    Q_UNUSED(itemID)
    m_selection.toggle(fileID);
    notifySelection();
}

void SmartCleanViewModel::selectCategory(const QUuid &itemID)
{
    const CleanableItem *found = SmartCleanSelection::findItem(m_scanResults, itemID);
    if (!found)
        return;
    // The ids first: observers run between the writes.
    for (const QUuid &id : SmartCleanSelection::selectable(*found)) {
        m_selection.insert(id);
        notifySelection();
    }
}

void SmartCleanViewModel::deselectCategory(const QUuid &itemID)
{
    const CleanableItem *found = SmartCleanSelection::findItem(m_scanResults, itemID);
    if (!found)
        return;
    // A copy, because observers run at each notifySelection and may replace m_scanResults, which
    // would leave `found` dangling.
    const CleanableItem item = *found;
    for (const CleanableFile &file : item.files) {
        m_selection.remove(file.id);
        notifySelection();
    }
}

void SmartCleanViewModel::cleanSelectedWithProgress(CleanProgress onProgress, CleanCompletion completion)
{
    m_status->setIsCleaning(true);
    m_status->clearError();

    // The plan, as running sums of the recorded sizes of the selected files
    // in result order: element k is the size of the first k files.
    std::vector<qint64> sums = m_selection.runningSums(m_scanResults);
    // The sums start with 0 for zero files, so a single element means no selected id matched a
    // result file. For example, sizes 10 and 20 give {0, 10, 30}.
    if (sums.size() == 1) {
        m_status->setIsCleaning(false);
        if (completion)
            completion(0);
        return;
    }
    m_runs->clean(
        m_selection.ids(), m_scanResults, std::move(sums),
        [onProgress = std::move(onProgress)](double fraction, qint64 bytes) {
            // A null progress callback is skipped here rather than passed to the runs.
            if (onProgress)
                onProgress(fraction, bytes);
        },
        [this, completion = std::move(completion)](const CleanResult &result) { finishClean(result, completion); });
}

void SmartCleanViewModel::cleanSelected()
{
    cleanSelectedWithProgress([this](double fraction, qint64 bytes) { emit cleanProgressed(fraction, bytes); },
                              [this](qint64 bytes) { emit cleanCompleted(bytes); });
}

void SmartCleanViewModel::finishClean(const CleanResult &result, const CleanCompletion &completion)
{
    m_status->setIsCleaning(false);
    if (!result.isSuccess()) {
        // A failure without an error object sets the error with an empty message.
        m_status->fail(result.error() ? result.error()->localizedDescription() : QString());
        if (completion)
            completion(0);
        return;
    }
    // Only a success empties the results and the selection.
    setScanResults({});
    writeSelection({});
    if (completion)
        completion(result.bytesFreed());
}

// --- QML helpers -----------------------------------------------------------

int SmartCleanViewModel::selectedCountIn(const QString &itemID) const
{
    const CleanableItem *item = SmartCleanSelection::findItem(m_scanResults, QUuid::fromString(itemID));
    // An id that matches no item gives 0.
    return item ? m_selection.countIn(*item) : 0;
}

bool SmartCleanViewModel::isAllSelectedIn(const QString &itemID) const
{
    const CleanableItem *item = SmartCleanSelection::findItem(m_scanResults, QUuid::fromString(itemID));
    // An id that matches no item gives false.
    return item && m_selection.isAllSelectedIn(*item);
}
