#include "Pages/SmartClean/SmartCleanViewModel.h"

#include "Pages/SmartClean/SmartCleanDisplay.h"

#include "Platform/Dispatch.h"
#include "Platform/Format.h"
#include "Services/Cleaner/CleanerEngine.h"
#include "Pages/SmartClean/SmartCleanParticleModel.h"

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

QVariantList toVariantList(const QList<CleanableItem> &items)
{
    QVariantList out;
    out.reserve(items.size());
    for (const CleanableItem &item : items)
        out.append(QVariant::fromValue(item));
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
}

SmartCleanViewModel::~SmartCleanViewModel()
{
    m_env.timer->cancelAll(this);
}

// --- The page's flow -------------------------------------------------------

StateCurve SmartCleanViewModel::stateSpring() const
{
    return StateCurve::spring(0.6, m_cleanEndSpring ? 0.7 : 0.8);
}

void SmartCleanViewModel::changeState(PageState state, bool cleanEndSpring)
{
    m_cleanEndSpring = cleanEndSpring;
    emit stateSpringChanged();
    m_pageState = state;
    emit pageStateChanged();
    if (state == PageState::Done) {
        // The check pops past full size and settles; the burst flies out.
        setDoneCheckPhase(CheckPhase::Pop);
        m_env.timer->cancel(m_checkSettle);
        m_checkSettle = m_env.timer->after(kCheckSettleMs, this, [this] { setDoneCheckPhase(CheckPhase::Settle); });
        m_particles->spawnCelebrationParticles();
    }
}

void SmartCleanViewModel::setState(AppState *state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged();
}

void SmartCleanViewModel::setDoneCheckPhase(CheckPhase phase)
{
    m_doneCheckPhase = phase;
    emit doneCheckPhaseChanged();
}

void SmartCleanViewModel::setIncludeBrowserData(bool on)
{
    if (m_includeBrowserData == on)
        return;
    m_includeBrowserData = on;
    emit includeBrowserDataChanged();
}

void SmartCleanViewModel::setScanProgress(double value, ProgressCurve curve)
{
    m_scanProgress = value;
    m_scanProgressCurve = curve;
    emit scanProgressChanged();
}

void SmartCleanViewModel::appear()
{
    if (m_appearing)
        return;
    m_appearing = true;
    m_env.timer->after(kAppearMs, this, [this] {
        m_appeared = true;
        emit appearedChanged();
    });
}

void SmartCleanViewModel::scanNow()
{
    if (m_pageState != PageState::Idle)
        return;
    m_env.timer->cancel(m_scanTick);
    m_env.timer->cancel(m_scanHandOff);
    setScanProgress(0, ProgressCurve::None);
    changeState(PageState::Scanning);
    scheduleScanTick();
    startScan(m_includeBrowserData, [this](bool found) { scanFinished(found); });
}

void SmartCleanViewModel::scheduleScanTick()
{
    m_scanTick = m_env.timer->after(kScanTickMs, this, [this] {
        m_scanTick = 0;
        if (m_pageState != PageState::Scanning || m_scanProgress >= kScanProgressHalt)
            return;
        const double increment = 0.01 + std::clamp(m_env.random(), 0.0, 1.0) * 0.03;
        setScanProgress(std::min(m_scanProgress + increment, kScanProgressHalt), ProgressCurve::EaseOut);
        scheduleScanTick();
    });
}

void SmartCleanViewModel::scanFinished(bool found)
{
    // Whatever the state: after a Cancel the bar fills unseen and the
    // delivery still decides between results and idle.
    setScanProgress(1, ProgressCurve::Spring);
    m_env.timer->cancel(m_scanHandOff);
    m_scanHandOff = m_env.timer->after(kScanHandOffMs, this, [this, found] {
        m_scanHandOff = 0;
        changeState(found ? PageState::Results : PageState::Idle);
    });
}

void SmartCleanViewModel::cancelScan()
{
    if (m_pageState != PageState::Scanning)
        return;
    cancel();
    changeState(PageState::Idle);
}

void SmartCleanViewModel::returnToIdle()
{
    if (m_pageState != PageState::Results && m_pageState != PageState::Done)
        return;
    changeState(PageState::Idle);
}

void SmartCleanViewModel::startCleaning()
{
    if (m_pageState != PageState::Results || m_selectedFileIDs.isEmpty())
        return;
    m_particles->removeAll();
    changeState(PageState::Cleaning);
    m_cleanProgress = 0;
    m_cleaningBytes = 0;
    emit cleanProgressChanged();
    particleLoop();
    cleanSelectedWithProgress(
        [this](double fraction, qint64 bytes) {
            m_cleanProgress = fraction;
            m_cleaningBytes = bytes;
            emit cleanProgressChanged();
        },
        [this](qint64 bytes) { cleanFinished(bytes); });
}

void SmartCleanViewModel::particleLoop()
{
    if (m_pageState != PageState::Cleaning)
        return;
    m_particles->spawnCleaningParticle();
    m_env.timer->after(kParticleLoopMs, this, [this] { particleLoop(); });
}

void SmartCleanViewModel::cleanFinished(qint64 bytes)
{
    m_env.timer->after(kCleanHandOffMs, this, [this, bytes] {
        m_particles->removeAll();
        if (m_hasError) {
            changeState(PageState::Results, true);
        } else {
            setCleanedBytes(bytes);
            changeState(PageState::Done, true);
            if (m_state)
                m_state->addCleanedBytes(bytes);
        }
    });
}

void SmartCleanViewModel::cancelCleaning()
{
    if (m_pageState == PageState::Cleaning)
        cancel();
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
    m_selectedFileIDs = ids;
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
    qint64 total = 0;
    for (const CleanableItem &item : m_scanResults)
        for (const CleanableFile &file : item.files)
            if (m_selectedFileIDs.contains(file.id))
                total += file.size;
    return total;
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

    // Safe files of items that are safe as a whole; nothing of caution or
    // unsafe items, nor the caution files of safe items.
    QSet<QUuid> preselected;
    for (const CleanableItem &item : items) {
        if (item.dominantSafety() != SafetyLevel::Safe)
            continue;
        for (const CleanableFile &file : item.files)
            if (file.safetyLevel == SafetyLevel::Safe)
                preselected.insert(file.id);
    }
    writeSelection(preselected);

    if (completion)
        completion(!items.isEmpty());
}

void SmartCleanViewModel::toggleFile(const QUuid &fileID, const QUuid &itemID)
{
    Q_UNUSED(itemID)
    if (!m_selectedFileIDs.remove(fileID))
        m_selectedFileIDs.insert(fileID);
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
    // A copy: observers run between the writes.
    const CleanableItem item = *found;
    for (const CleanableFile &file : item.files) {
        if (file.safetyLevel == SafetyLevel::Unsafe)
            continue;
        m_selectedFileIDs.insert(file.id);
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
        m_selectedFileIDs.remove(file.id);
        notifySelection();
    }
}

void SmartCleanViewModel::selectAllSafe()
{
    QSet<QUuid> ids;
    for (const CleanableItem &item : m_scanResults)
        for (const CleanableFile &file : item.files)
            if (file.safetyLevel == SafetyLevel::Safe)
                ids.insert(file.id);
    writeSelection(ids);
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
    // in result order: sums[k] is the size of the first k files.
    auto sums = std::make_shared<std::vector<qint64>>(1, 0);
    for (const CleanableItem &item : m_scanResults)
        for (const CleanableFile &file : item.files)
            if (m_selectedFileIDs.contains(file.id))
                sums->push_back(sums->back() + file.size);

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
    CleanerEngine::current().cleanFilesProgressive(m_selectedFileIDs, m_scanResults, std::move(progress),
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
    return m_selectedFileIDs.contains(uuidFrom(fileID));
}

int SmartCleanViewModel::selectedCountIn(const QString &itemID) const
{
    const CleanableItem *item = findItem(uuidFrom(itemID));
    if (!item)
        return 0;
    int count = 0;
    for (const CleanableFile &file : item->files)
        if (m_selectedFileIDs.contains(file.id))
            ++count;
    return count;
}

bool SmartCleanViewModel::isAllSelectedIn(const QString &itemID) const
{
    const CleanableItem *item = findItem(uuidFrom(itemID));
    if (!item || item->files.isEmpty())
        return false;
    for (const CleanableFile &file : item->files)
        if (file.safetyLevel != SafetyLevel::Unsafe && !m_selectedFileIDs.contains(file.id))
            return false;
    return true;
}

QString SmartCleanViewModel::percentText(double fraction)
{
    return SmartCleanDisplay::percentText(fraction);
}

QString SmartCleanViewModel::byteCountText(qint64 bytes)
{
    return SmartCleanDisplay::sizeText(bytes);
}

QString SmartCleanViewModel::itemCountText(qint64 count)
{
    return SmartCleanDisplay::itemCountText(count);
}

// --- QML forms of the state ------------------------------------------------

QVariantList SmartCleanViewModel::scanResultsList() const
{
    return toVariantList(m_scanResults);
}

QStringList SmartCleanViewModel::selectedFileIDList() const
{
    QStringList out;
    out.reserve(m_selectedFileIDs.size());
    for (const QUuid &id : m_selectedFileIDs)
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

QVariant SmartCleanViewModel::errorMessageVariant() const
{
    return m_errorMessage ? QVariant(*m_errorMessage) : QVariant();
}

QVariant SmartCleanViewModel::lastScanDateVariant() const
{
    return m_lastScanDate ? QVariant(*m_lastScanDate) : QVariant();
}

QVariantList SmartCleanViewModel::safeItemsList() const
{
    return toVariantList(safeItems());
}

QVariantList SmartCleanViewModel::cautionItemsList() const
{
    return toVariantList(cautionItems());
}

QVariantList SmartCleanViewModel::unsafeItemsList() const
{
    return toVariantList(unsafeItems());
}

QString SmartCleanViewModel::totalCleanableBytesText() const
{
    return byteCountText(totalCleanableBytes());
}

QString SmartCleanViewModel::cleanedBytesText() const
{
    return byteCountText(m_cleanedBytes);
}

QString SmartCleanViewModel::cleanButtonTitle() const
{
    return SmartCleanDisplay::cleanButtonTitle(totalCleanableBytes());
}
