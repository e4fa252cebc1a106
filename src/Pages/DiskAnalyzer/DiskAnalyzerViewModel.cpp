#include "Pages/DiskAnalyzer/DiskAnalyzerViewModel.h"

#include "Platform/Trash.h"
#include "Platform/VolumeCapacity.h"
#include "Services/DiskAnalyzer/DiskVolumes.h"
#include "Pages/DiskAnalyzer/DiskAnalyzerDisplay.h"
#include "Pages/DiskAnalyzer/DiskAnalyzerSummary.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <utility>

// What the pool hands back at the end of a walk.
struct DiskAnalyzerViewModel::Built
{
    qint64 files = 0;
    bool cancelled = false;
    std::shared_ptr<const DiskTree> tree;
    // The flat index of the tree's top-level list, built beside it.
    DiskItemIndex index;
};

namespace {

HomeFolders::Environment homeOf(const HomeFolders::Environment &given)
{
    return given.home.isEmpty() ? HomeFolders::Environment::system() : given;
}

} // namespace

DiskAnalyzerViewModel::DiskAnalyzerViewModel(QObject *parent)
    : DiskAnalyzerViewModel(Environment(), parent)
{
}

DiskAnalyzerViewModel::DiskAnalyzerViewModel(Environment environment, QObject *parent)
    : QObject(parent)
    , m_env(std::move(environment))
    , m_back(this)
{
    const HomeFolders folders(homeOf(m_env.home));
    if (!m_env.walk)
        m_env.walk = &DiskDeepScan::performDeepScan;
    if (!m_env.capacity) {
        m_env.capacity = [](const QString &path) -> std::optional<qint64> {
            if (const auto read = VolumeCapacity::read(path))
                return read->capacity;
            return std::nullopt;
        };
    }
    if (!m_env.detectVolumes)
        m_env.detectVolumes = [] { return DiskVolumes::detectVolumes(); };
    if (m_env.deletion.homeTrash.isEmpty())
        m_env.deletion.homeTrash = folders.homeTrash();
    if (!m_env.deletion.moveToTrash) {
        m_env.deletion.moveToTrash = [homeTrash = m_env.deletion.homeTrash,
                                      mounts = m_env.deletion.mounts](const QByteArray &path) {
            return Trash::moveBytesToTrash(path, homeTrash, mounts).ok;
        };
    }
    if (!m_env.timer)
        m_env.timer = FlowTimer::makeReal();
    m_quickScanTargets = DiskAnalyzerQuickTarget::all(folders);

    m_flow = std::make_unique<DiskAnalyzerFlow>(*this, m_env.timer);
}

DiskAnalyzerViewModel::~DiskAnalyzerViewModel() = default;

// --- Pure helpers --------------------------------------------------------------

qint64 DiskAnalyzerViewModel::estimatedFilesFor(qint64 capacity)
{
    const qint64 perGigabyte = qint64(double(capacity) / 1e9 * 5000.0);
    return std::max(kMinimumEstimate, perGigabyte);
}

std::optional<double> DiskAnalyzerViewModel::walkProgress(qint64 files, qint64 estimate)
{
    if (estimate <= 0)
        return std::nullopt;
    return std::min(kWalkProgressCap, double(files) / double(estimate) * kWalkProgressCap);
}

// --- Published state --------------------------------------------------------------

QString DiskAnalyzerViewModel::breadcrumb() const
{
    return DiskAnalyzerDisplay::breadcrumb(navigationNames(), qsizetype(m_rootItems.size()));
}

QList<DiskAnalyzerVolumeInfo> DiskAnalyzerViewModel::volumeCards() const
{
    QList<DiskAnalyzerVolumeInfo> out;
    for (const DiskVolume &volume : m_volumes)
        out.append(DiskAnalyzerDisplay::volumeInfo(volume));
    return out;
}

QString DiskAnalyzerViewModel::deleteButtonTitle() const
{
    return DiskAnalyzerDisplay::deleteButtonTitle(totalSelectedSize());
}

QString DiskAnalyzerViewModel::selectionSummaryText() const
{
    return DiskAnalyzerSummary::selectionText(m_selection.count(), totalSelectedSize());
}

QString DiskAnalyzerViewModel::summaryTotalText() const
{
    return DiskAnalyzerSummary::of(m_rootItems).totalText;
}

QString DiskAnalyzerViewModel::summaryItemsText() const
{
    return DiskAnalyzerSummary::of(m_rootItems).itemsText;
}

QString DiskAnalyzerViewModel::summaryFilesText() const
{
    return DiskAnalyzerSummary::of(m_rootItems).filesText;
}

QList<DiskAnalyzerSegment> DiskAnalyzerViewModel::distributionSegments() const
{
    return DiskAnalyzerSummary::of(m_rootItems).segments;
}

QString DiskAnalyzerViewModel::foundText() const
{
    return DiskAnalyzerSummary::foundText(m_rootItems);
}

void DiskAnalyzerViewModel::setIsScanning(bool on)
{
    m_isScanning = on;
    emit isScanningChanged();
}

void DiskAnalyzerViewModel::setCurrentScanPath(const QString &text)
{
    m_currentScanPath = text;
    emit currentScanPathChanged();
}

void DiskAnalyzerViewModel::setHasScanned(bool on)
{
    m_hasScanned = on;
    emit hasScannedChanged();
}

void DiskAnalyzerViewModel::setTotalUsedBytes(qint64 bytes)
{
    m_totalUsedBytes = bytes;
    emit totalUsedBytesChanged();
}

void DiskAnalyzerViewModel::setTotalCapacityBytes(qint64 bytes)
{
    m_totalCapacityBytes = bytes;
    emit totalCapacityBytesChanged();
}

void DiskAnalyzerViewModel::setScanProgress(double value)
{
    m_scanProgress = value;
    emit scanProgressChanged();
}

void DiskAnalyzerViewModel::setFilesScanned(qint64 count)
{
    m_filesScanned = count;
    emit filesScannedChanged();
}

void DiskAnalyzerViewModel::setEstimatedTotalFiles(qint64 count)
{
    m_estimatedTotalFiles = count;
    emit estimatedTotalFilesChanged();
}

void DiskAnalyzerViewModel::setNavigationPath(std::vector<DiskItemPtr> path)
{
    m_navigation.set(std::move(path));
    emit navigationChanged();
    emit shownItemsChanged();
    emit breadcrumbChanged();
}

void DiskAnalyzerViewModel::setDeleteMessage(const QString &text)
{
    m_deleteMessage = text;
    emit deleteMessageChanged();
    emit showDeleteAlertChanged();
}

void DiskAnalyzerViewModel::setShowDeleteAlert(bool on)
{
    m_showDeleteAlert = on;
    emit showDeleteAlertChanged();
}

void DiskAnalyzerViewModel::notifySelection()
{
    emit selectionChanged();
}

// --- The scan ------------------------------------------------------------------------

void DiskAnalyzerViewModel::startScan(const QString &path, Completion completion)
{
    const RunGuard::Ticket run = m_scans.start(); // stops the walk before
    m_scannedRootPath = path;
    emit scannedRootPathChanged();

    setIsScanning(true);
    setRootItems({});
    m_selection.deselectAll();
    notifySelection();
    m_index.clear();
    emit indexChanged();
    setTotalUsedBytes(0);
    setScanProgress(0);
    setFilesScanned(0);
    setEstimatedTotalFiles(0);
    setCurrentScanPath(QStringLiteral("Preparing..."));

    // The walk counts into this; a progress post reads it when it runs, so
    // it shows the count of that moment, not of the multiple that sent it.
    const auto counter = std::make_shared<std::atomic<qint64>>(0);
    DiskDeepScan::Options options = m_env.scanOptions;
    options.policy.cancel = run.token().flag();
    options.counter = counter.get();
    options.progress = [this, back = m_back, run, counter](qint64, const QByteArray &folder) {
        back.post([this, run, counter, folder] {
            if (!m_scans.isCurrent(run))
                return; // a cancelled walk never moves a newer scan's figures
            const qint64 files = counter->load(std::memory_order_relaxed);
            setFilesScanned(files);
            setCurrentScanPath(QFile::decodeName(folder));
            if (const std::optional<double> progress = walkProgress(files, m_estimatedTotalFiles))
                setScanProgress(*progress);
        });
    };
    // The capacity goes through the same hand-off as the progress, so the
    // estimate is in place before the first progress post.
    auto capacityRead = [this, back = m_back, run](qint64 capacity) {
        back.post([this, run, capacity] {
            if (!m_scans.isCurrent(run))
                return;
            setTotalCapacityBytes(capacity);
            setEstimatedTotalFiles(estimatedFilesFor(capacity));
        });
    };

    Dispatch::run(
        Dispatch::QoS::UserInitiated, this,
        [walk = m_env.walk, capacity = m_env.capacity, probe = m_env.probe, path, options, counter, run,
         capacityRead = std::move(capacityRead)] {
            Built built;
            // statvfs of a hung network mount blocks here, never the window.
            if (const std::optional<qint64> bytes = capacity(path); bytes && !run.isCancelled())
                capacityRead(*bytes);
            const QByteArray root = QFile::encodeName(path);
            DiskDeepScan::Outcome outcome = walk(root, options);
            built.files = outcome.files;
            built.cancelled = outcome.cancelled || run.isCancelled();
            if (!built.cancelled) {
                auto result = std::make_shared<const ScanResult>(std::move(outcome.result));
                built.tree = std::make_shared<const DiskTree>(std::move(result), root, probe);
                built.index.flattenAllItems(built.tree->rootItems());
            }
            return built;
        },
        [this, run, completion](Built built) {
            if (!m_scans.isCurrent(run)) {
                if (completion)
                    completion(false);
                return;
            }
            finishScan(std::move(built), completion);
        });
}

void DiskAnalyzerViewModel::finishScan(Built built, const Completion &completion)
{
    setFilesScanned(built.files);
    if (built.cancelled) {
        setIsScanning(false);
        if (completion)
            completion(false);
        return;
    }
    m_tree = std::move(built.tree);
    setRootItems(m_tree->rootItems());
    qint64 total = 0;
    for (const DiskItemPtr &item : m_rootItems)
        total += item->size;
    setTotalUsedBytes(total);
    m_index.replaceWith(std::move(built.index));
    emit indexChanged();
    notifySelection();
    setIsScanning(false);
    setScanProgress(1.0);
    setHasScanned(true);
    if (completion)
        completion(!m_rootItems.empty());
}

void DiskAnalyzerViewModel::loadVolumes()
{
    // Overlapping loads publish in the order they finish.
    Dispatch::run(
        Dispatch::QoS::UserInitiated, this, [detect = m_env.detectVolumes] { return detect(); },
        [this](QList<DiskVolume> volumes) {
            m_volumes = std::move(volumes);
            emit volumesChanged();
        });
}

// --- The tree ------------------------------------------------------------------------------

std::vector<DiskItemPtr> DiskAnalyzerViewModel::loadChildren(const QString &path) const
{
    if (!m_tree)
        return {};
    return m_tree->loadChildren(QFile::encodeName(path));
}

void DiskAnalyzerViewModel::setRootItems(std::vector<DiskItemPtr> items)
{
    m_rootItems = std::move(items);
    emit rootItemsChanged();
    if (m_navigation.isEmpty())
        emit shownItemsChanged();
    emit breadcrumbChanged();
}

void DiskAnalyzerViewModel::flattenAllItems()
{
    m_index.flattenAllItems(m_rootItems);
    emit indexChanged();
    notifySelection();
}

void DiskAnalyzerViewModel::flattenItems(const std::vector<DiskItemPtr> &items)
{
    m_index.flattenItems(items);
    emit indexChanged();
    notifySelection();
}

void DiskAnalyzerViewModel::addSelection(const DiskItem &item)
{
    if (m_selection.addSelection(item))
        notifySelection();
}

void DiskAnalyzerViewModel::removeSelection(const DiskItem &item)
{
    if (m_selection.removeSelection(item))
        notifySelection();
}

void DiskAnalyzerViewModel::toggleSelect(const DiskItem &item)
{
    m_selection.toggleSelect(item);
    notifySelection();
}

void DiskAnalyzerViewModel::selectAll()
{
    m_selection.selectAll();
    notifySelection();
}

void DiskAnalyzerViewModel::deselectAll()
{
    m_selection.deselectAll();
    notifySelection();
}

DiskDeletion::Outcome DiskAnalyzerViewModel::deleteSelected()
{
    const DiskDeletion::Outcome outcome = DiskDeletion::deleteSelected(m_selection, m_env.deletion);
    notifySelection();
    return outcome;
}

bool DiskAnalyzerViewModel::selectPath(const QString &path)
{
    const DiskItemPtr item = m_tree ? m_tree->find(QFile::encodeName(path)) : nullptr;
    if (!item)
        return false;
    addSelection(*item);
    return true;
}

bool DiskAnalyzerViewModel::isSelected(const QString &id) const
{
    return m_selection.isSelected(QUuid::fromString(id));
}

// --- The page's flow ----------------------------------------------------------------------

void DiskAnalyzerViewModel::scanTarget(const QString &path, const QString &name)
{
    Q_UNUSED(name);
    m_flow->scanTarget(path);
}

void DiskAnalyzerViewModel::scanVolume(const QString &volumeId)
{
    const auto volume = std::find_if(m_volumes.cbegin(), m_volumes.cend(),
                                     [&volumeId](const DiskVolume &v) { return v.idString() == volumeId; });
    if (volume == m_volumes.cend())
        return;
    m_selectedVolumeId = volumeId;
    emit selectedVolumeIdChanged();
    const DiskVolume chosen = *volume;
    scanTarget(chosen.path, chosen.name);
}

bool DiskAnalyzerViewModel::navigateInto(const QString &path)
{
    const QByteArray bytes = QFile::encodeName(path);
    const std::vector<DiskItemPtr> &shown = shownItems();
    const auto listed = std::find_if(shown.cbegin(), shown.cend(), [&bytes](const DiskItemPtr &i) { return i->path == bytes; });
    return navigateInto(listed != shown.cend() ? *listed : m_tree ? m_tree->find(bytes) : nullptr);
}

bool DiskAnalyzerViewModel::navigateInto(const DiskItemPtr &item)
{
    if (!item || !item->isDirectory || !m_tree)
        return false;
    std::vector<DiskItemPtr> children = m_tree->loadChildren(item->path);
    flattenItems(children);
    setNavigationPath(m_navigation.opening(*item, std::move(children)));
    return true;
}

void DiskAnalyzerViewModel::navigateTo(int depth)
{
    if (std::optional<std::vector<DiskItemPtr>> kept = m_navigation.cutTo(depth))
        setNavigationPath(std::move(*kept));
}

void DiskAnalyzerViewModel::performDelete()
{
    const QByteArray chosen = m_navigation.shownFolder(QFile::encodeName(m_scannedRootPath));

    const DiskDeletion::Outcome outcome = deleteSelected();
    if (const std::optional<QString> text =
            DiskAnalyzerDisplay::deleteMessage(outcome.deleted, outcome.failed, outcome.freedBytes))
        setDeleteMessage(*text);
    setShowDeleteAlert(true);

    std::vector<DiskItemPtr> list = m_tree ? m_tree->loadChildren(chosen) : std::vector<DiskItemPtr>{};
    if (m_navigation.isEmpty()) {
        setRootItems(std::move(list));
        flattenAllItems();
    } else {
        setNavigationPath(m_navigation.relisted(list));
        flattenItems(list);
    }
}

void DiskAnalyzerViewModel::dismissDeleteAlert()
{
    setShowDeleteAlert(false);
}

// --- QML forms ------------------------------------------------------------------------------

QList<DiskItem> DiskAnalyzerViewModel::rootItemList() const
{
    QList<DiskItem> out;
    out.reserve(qsizetype(m_rootItems.size()));
    for (const DiskItemPtr &item : m_rootItems)
        out.append(*item);
    return out;
}
