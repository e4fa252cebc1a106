#include "Pages/SmartClean/SmartCleanViewModel.h"

#include "Pages/SmartClean/SmartCleanDisplay.h"
#include "Pages/SmartClean/SmartCleanFlow.h"
#include "Pages/SmartClean/SmartCleanParticleModel.h"

#include "Platform/Dispatch.h"
#include "Services/Cleaner/CleanerEngine.h"

#include <QPointer>
#include <QRandomGenerator>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

QList<CleanableItem> itemsOfSafety(const QList<CleanableItem> &items, SafetyLevel level)
{
    QList<CleanableItem> out;
    for (const CleanableItem &item : items)
        if (item.dominantSafety() == level)
            out.append(item);
    return out;
}

// An unparsable id matches nothing (QUuid() is in no record).
QUuid uuidFrom(const QString &text)
{
    return QUuid::fromString(text);
}

} // namespace

SmartCleanViewModel::SmartCleanViewModel(QObject *parent)
    : SmartCleanViewModel(Environment(), parent)
{
}

SmartCleanViewModel::SmartCleanViewModel(Environment environment, QObject *parent)
    : QObject(parent)
    , m_back(this)
    , m_env(std::move(environment))
{
    if (!m_env.timer)
        m_env.timer = std::shared_ptr<FlowTimer>(FlowTimer::makeReal());
    if (!m_env.random)
        m_env.random = [] { return QRandomGenerator::global()->generateDouble(); };
    m_particles = new SmartCleanParticleModel(m_env.timer, m_env.random, this);
    m_flow = std::make_unique<SmartCleanFlow>(*this, m_particles, m_env.timer, m_env.random);
}

SmartCleanViewModel::~SmartCleanViewModel()
{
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
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged();
}

StateCurve SmartCleanViewModel::stateSpring() const
{
    return StateCurve::spring(0.6, m_flow->changedAtCleanEnd() ? 0.7 : 0.8);
}

// --- Published state -------------------------------------------------------

void SmartCleanViewModel::setScanResults(const QList<CleanableItem> &items)
{
    m_scanResults = items;
    emit scanResultsChanged();
    emit totalCleanableBytesChanged();
}

void SmartCleanViewModel::writeSelection(const QSet<QUuid> &ids)
{
    m_selection.replace(ids);
    notifySelection();
}

void SmartCleanViewModel::setSelectedFileIDs(const QSet<QUuid> &ids)
{
    writeSelection(ids);
}

void SmartCleanViewModel::notifySelection()
{
    ++m_selectionRevision;
    emit selectedFileIDsChanged();
    emit totalCleanableBytesChanged();
}

void SmartCleanViewModel::setIsScanning(bool on)
{
    m_isScanning = on;
    emit isScanningChanged();
}

void SmartCleanViewModel::setIsCleaning(bool on)
{
    m_isCleaning = on;
    emit isCleaningChanged();
}

void SmartCleanViewModel::setCurrentScanPath(const QString &text)
{
    m_currentScanPath = text;
    emit currentScanPathChanged();
}

void SmartCleanViewModel::setCleanedBytes(qint64 bytes)
{
    m_cleanedBytes = bytes;
    emit cleanedBytesChanged();
}

void SmartCleanViewModel::setErrorMessage(const std::optional<QString> &text)
{
    m_errorMessage = text;
    emit errorMessageChanged();
    emit showsErrorBannerChanged();
}

void SmartCleanViewModel::setHasError(bool on)
{
    m_hasError = on;
    emit hasErrorChanged();
    emit showsErrorBannerChanged();
}

// --- Derived values --------------------------------------------------------

QList<CleanableItem> SmartCleanViewModel::safeItems() const
{
    return itemsOfSafety(m_scanResults, SafetyLevel::Safe);
}

QList<CleanableItem> SmartCleanViewModel::cautionItems() const
{
    return itemsOfSafety(m_scanResults, SafetyLevel::Caution);
}

QList<CleanableItem> SmartCleanViewModel::unsafeItems() const
{
    return itemsOfSafety(m_scanResults, SafetyLevel::Unsafe);
}

qint64 SmartCleanViewModel::totalCleanableBytes() const
{
    return m_selection.totalBytes(m_scanResults);
}

// --- Operations ------------------------------------------------------------

void SmartCleanViewModel::cancel()
{
    CleanerEngine::current().cancelOperation();
}

void SmartCleanViewModel::startScan(bool includeBrowserData, ScanCompletion completion)
{
    setIsScanning(true);
    setHasError(false);
    setErrorMessage(std::nullopt);
    setScanResults({});
    writeSelection({});

    const RunGuard::Ticket run = m_scanRuns.start();
    // Progress arrives on the engine's worker; the hand-off looks at this
    // object only on the main thread.
    auto progress = [this, back = m_back, run](const QString &text) {
        back.post([this, run, text] {
            if (m_scanRuns.isCurrent(run))
                setCurrentScanPath(text);
        });
    };
    // The engine calls this on the main thread.
    auto done = [self = QPointer<SmartCleanViewModel>(this), run, completion = std::move(completion)](
                    const QList<CleanableItem> &items) {
        if (self && self->m_scanRuns.isCurrent(run))
            self->finishScan(items, completion);
    };
    CleanerEngine::current().scan(includeBrowserData, std::move(progress), std::move(done));
}

void SmartCleanViewModel::startScan(bool includeBrowserData)
{
    // The completion runs only while this object exists (see finishScan).
    startScan(includeBrowserData, [this](bool found) { emit scanCompleted(found); });
}

void SmartCleanViewModel::finishScan(const QList<CleanableItem> &items, const ScanCompletion &completion)
{
    setIsScanning(false);
    if (items.isEmpty() && m_currentScanPath.isEmpty()) {
        if (completion)
            completion(false);
        return;
    }
    setScanResults(items);
    m_lastScanDate = QDateTime::currentDateTime();
    emit lastScanDateChanged();
    qint64 total = 0;
    for (const CleanableItem &item : items)
        total += item.size;
    m_lastScanTotalBytes = total;
    emit lastScanTotalBytesChanged();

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

const CleanableItem *SmartCleanViewModel::findItem(const QUuid &itemID) const
{
    for (const CleanableItem &item : m_scanResults)
        if (item.id == itemID)
            return &item;
    return nullptr;
}

void SmartCleanViewModel::selectCategory(const QUuid &itemID)
{
    const CleanableItem *found = findItem(itemID);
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
    const CleanableItem *found = findItem(itemID);
    if (!found)
        return;
    const CleanableItem item = *found;
    for (const CleanableFile &file : item.files) {
        m_selection.remove(file.id);
        notifySelection();
    }
}

void SmartCleanViewModel::selectAllSafe()
{
    writeSelection(SmartCleanSelection::allSafe(m_scanResults));
}

void SmartCleanViewModel::deselectAll()
{
    writeSelection({});
}

void SmartCleanViewModel::cleanSelectedWithProgress(CleanProgress onProgress, CleanCompletion completion)
{
    setIsCleaning(true);
    setHasError(false);
    setErrorMessage(std::nullopt);

    // The plan, as running sums of the recorded sizes of the selected files
    // in result order: element k is the size of the first k files.
    auto sums = std::make_shared<const std::vector<qint64>>(m_selection.runningSums(m_scanResults));
    if (sums->size() == 1) {
        setIsCleaning(false);
        if (completion)
            completion(0);
        return;
    }

    const RunGuard::Ticket run = m_cleanRuns.start();
    std::shared_ptr<const std::vector<qint64>> plan = std::move(sums);
    // Runs on the engine's worker; reads only the plan, which nothing changes
    // once the engine has started.
    auto progress = [this, back = m_back, run, plan, onProgress = std::move(onProgress)](int completed, int total) {
        const double fraction = total < 1 ? 0.0 : double(completed) / double(total);
        const qsizetype planned = qsizetype(plan->size()) - 1;
        const qsizetype k = std::clamp<qsizetype>(completed, 0, planned);
        const qint64 bytes = (*plan)[size_t(k)];
        back.post([this, run, onProgress, fraction, bytes] {
            if (m_cleanRuns.isCurrent(run) && onProgress)
                onProgress(fraction, bytes);
        });
    };
    // The engine calls this on the main thread.
    auto done = [self = QPointer<SmartCleanViewModel>(this), run, completion = std::move(completion)](
                    const CleanResult &result) {
        if (self && self->m_cleanRuns.isCurrent(run))
            self->finishClean(result, completion);
    };
    CleanerEngine::current().cleanFilesProgressive(m_selection.ids(), m_scanResults, std::move(progress),
                                                   std::move(done));
}

void SmartCleanViewModel::cleanSelected()
{
    cleanSelectedWithProgress([this](double fraction, qint64 bytes) { emit cleanProgressed(fraction, bytes); },
                              [this](qint64 bytes) { emit cleanCompleted(bytes); });
}

void SmartCleanViewModel::finishClean(const CleanResult &result, const CleanCompletion &completion)
{
    setIsCleaning(false);
    if (!result.isSuccess()) {
        setErrorMessage(result.error() ? result.error()->localizedDescription() : QString());
        setHasError(true);
        if (completion)
            completion(0);
        return;
    }
    setScanResults({});
    writeSelection({});
    if (completion)
        completion(result.bytesFreed());
}

// --- QML helpers -----------------------------------------------------------

void SmartCleanViewModel::toggleFile(const QString &fileID, const QString &itemID)
{
    toggleFile(uuidFrom(fileID), uuidFrom(itemID));
}

void SmartCleanViewModel::selectCategory(const QString &itemID)
{
    selectCategory(uuidFrom(itemID));
}

void SmartCleanViewModel::deselectCategory(const QString &itemID)
{
    deselectCategory(uuidFrom(itemID));
}

bool SmartCleanViewModel::isSelected(const QString &fileID) const
{
    return m_selection.contains(uuidFrom(fileID));
}

int SmartCleanViewModel::selectedCountIn(const QString &itemID) const
{
    const CleanableItem *item = findItem(uuidFrom(itemID));
    return item ? m_selection.countIn(*item) : 0;
}

bool SmartCleanViewModel::isAllSelectedIn(const QString &itemID) const
{
    const CleanableItem *item = findItem(uuidFrom(itemID));
    return item && m_selection.isAllSelectedIn(*item);
}

// --- QML forms of the state ------------------------------------------------

QStringList SmartCleanViewModel::selectedFileIDList() const
{
    QStringList out;
    out.reserve(m_selection.count());
    for (const QUuid &id : m_selection.ids())
        out.append(id.toString(QUuid::WithoutBraces));
    out.sort();
    return out;
}

void SmartCleanViewModel::setSelectedFileIDList(const QStringList &ids)
{
    QSet<QUuid> set;
    for (const QString &text : ids) {
        const QUuid id = uuidFrom(text);
        if (!id.isNull())
            set.insert(id);
    }
    writeSelection(set);
}

QString SmartCleanViewModel::totalCleanableBytesText() const
{
    return SmartCleanDisplay::sizeText(totalCleanableBytes());
}

QString SmartCleanViewModel::cleanedBytesText() const
{
    return SmartCleanDisplay::sizeText(m_cleanedBytes);
}

QString SmartCleanViewModel::cleanButtonTitle() const
{
    return SmartCleanDisplay::cleanButtonTitle(totalCleanableBytes());
}
