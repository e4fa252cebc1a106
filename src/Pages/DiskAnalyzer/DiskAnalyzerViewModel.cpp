#include "Pages/DiskAnalyzer/DiskAnalyzerViewModel.h"

#include "Platform/Format.h"
#include "Platform/Trash.h"
#include "Platform/VolumeCapacity.h"
#include "Services/DiskAnalyzer/DiskVolumes.h"
#include "Pages/DiskAnalyzer/DiskAnalyzerDial.h"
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
    m_quickScanTargets = quickScanTargets(folders);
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

QVariantList DiskAnalyzerViewModel::quickScanTargets(const HomeFolders &folders)
{
    struct Target
    {
        const char *name;
        const char *icon;
        const char *colorKey;
        const char *path; // as the table writes it
    };
    static constexpr Target kTargets[] = {
        {"Home", "house.fill", "accent", "~"},
        {"Documents", "doc.fill", "blue", "~/Documents"},
        {"Downloads", "arrow.down.circle.fill", "green", "~/Downloads"},
        {"Desktop", "desktopcomputer", "purple", "~/Desktop"},
        {"Pictures", "photo.fill", "pink", "~/Pictures"},
        {"Applications", "externaldrive.fill", "orange", "/Applications"},
    };
    const QString home = folders.home();
    QVariantList out;
    int index = 0;
    for (const Target &target : kTargets) {
        const QString literal = QString::fromLatin1(target.path);
        const QString name = QString::fromLatin1(target.name);
        QString path = folders.resolve(literal).value_or(home + QLatin1Char('/') + name);
        // Scan keys carry no trailing "/" (the root of the disk excepted).
        while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
            path.chop(1);
        out.append(QVariantMap{
            {QStringLiteral("index"), index++},
            {QStringLiteral("name"), name},
            {QStringLiteral("icon"), QString::fromLatin1(target.icon)},
            {QStringLiteral("colorKey"), QString::fromLatin1(target.colorKey)},
            {QStringLiteral("path"), path},
        });
    }
    return out;
}

QString DiskAnalyzerViewModel::byteCountText(qint64 bytes)
{
    return DiskAnalyzerDisplay::sizeText(bytes);
}

QString DiskAnalyzerViewModel::percentText(double fraction)
{
    return DiskAnalyzerDisplay::percentText(fraction);
}

// --- Published state --------------------------------------------------------------

QString DiskAnalyzerViewModel::breadcrumb() const
{
    return DiskAnalyzerDisplay::breadcrumb(navigationNames(), qsizetype(m_rootItems.size()));
}

QStringList DiskAnalyzerViewModel::navigationNames() const
{
    QStringList names;
    for (const DiskItemPtr &item : m_navigationPath)
        names.append(item->name);
    return names;
}

QVariantList DiskAnalyzerViewModel::volumeCards() const
{
    QVariantList out;
    for (const DiskVolume &volume : m_volumes)
        out.append(DiskAnalyzerDisplay::volumeCard(volume));
    return out;
}

const std::vector<DiskItemPtr> &DiskAnalyzerViewModel::shownItems() const
{
    return m_navigationPath.empty() ? m_rootItems : m_navigationPath.back()->children;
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

QVariantList DiskAnalyzerViewModel::distributionSegments() const
{
    return DiskAnalyzerSummary::of(m_rootItems).segmentList();
}

QString DiskAnalyzerViewModel::foundText() const
{
    return DiskAnalyzerSummary::foundText(m_rootItems);
}

QVariantMap DiskAnalyzerViewModel::dial(double p)
{
    return DiskAnalyzerDial::at(p).toMap();
}

void DiskAnalyzerViewModel::setPageState(DiskAnalyzerState state)
{
    m_pageState = state;
    emit pageStateChanged();
}

void DiskAnalyzerViewModel::setShownProgress(double value, Curve curve)
{
    // A sample that finds the figure unchanged must not restart the view's
    // animation towards it (the end's spring would turn into an ease-out).
    if (value == m_shownProgress && curve != Curve::Jump)
        return;
    m_shownProgress = value;
    m_shownProgressCurve = curve;
    emit shownProgressChanged();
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
    m_navigationPath = std::move(path);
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

    if (const std::optional<qint64> capacity = m_env.capacity(path)) {
        setTotalCapacityBytes(*capacity);
        setEstimatedTotalFiles(estimatedFilesFor(*capacity));
    }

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

    Dispatch::run(
        Dispatch::QoS::UserInitiated, this,
        [walk = m_env.walk, probe = m_env.probe, root = QFile::encodeName(path), options, counter, run] {
            Built built;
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
    if (m_navigationPath.empty())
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

bool DiskAnalyzerViewModel::toggleSelectPath(const QString &path)
{
    const DiskItemPtr item = m_tree ? m_tree->find(QFile::encodeName(path)) : nullptr;
    if (!item)
        return false;
    toggleSelect(*item);
    return true;
}

bool DiskAnalyzerViewModel::isSelected(const QString &id) const
{
    return m_selection.isSelected(QUuid::fromString(id));
}

// --- The page's flow ----------------------------------------------------------------------

void DiskAnalyzerViewModel::pageShown()
{
    loadVolumes();
    m_env.timer->after(kAppearMs, this, [this] {
        m_appearAnimation = true;
        emit appearAnimationChanged();
    });
}

void DiskAnalyzerViewModel::scanTarget(const QString &path, const QString &name)
{
    Q_UNUSED(name);
    const quint64 drive = ++m_drive;
    m_env.timer->cancel(std::exchange(m_pollStep, 0));
    m_env.timer->cancel(std::exchange(m_handOffStep, 0));

    setShownProgress(0, Curve::Jump);
    setNavigationPath({});
    setPageState(DiskAnalyzerState::Scanning);
    m_pollStep = m_env.timer->after(kPollMs, this, [this, drive] { pollProgress(drive); });

    startScan(path, [this, drive](bool found) {
        if (drive != m_drive)
            return;
        setShownProgress(1.0, Curve::Spring);
        m_handOffStep = m_env.timer->after(kHandOffMs, this, [this, found] {
            m_handOffStep = 0;
            setPageState(found ? DiskAnalyzerState::Results : DiskAnalyzerState::SelectTarget);
        });
    });
}

void DiskAnalyzerViewModel::pollProgress(quint64 drive)
{
    m_pollStep = 0;
    if (drive != m_drive || m_pageState != DiskAnalyzerState::Scanning)
        return;
    setShownProgress(m_scanProgress, Curve::EaseOut);
    m_pollStep = m_env.timer->after(kPollMs, this, [this, drive] { pollProgress(drive); });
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

void DiskAnalyzerViewModel::scanAgain()
{
    setPageState(DiskAnalyzerState::SelectTarget);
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
    std::vector<DiskItemPtr> opened = m_navigationPath;
    opened.push_back(std::make_shared<const DiskItem>(item->path, item->size, true, item->fileCount, std::move(children)));
    setNavigationPath(std::move(opened));
    return true;
}

void DiskAnalyzerViewModel::navigateTo(int depth)
{
    if (depth < 0 || std::size_t(depth) >= m_navigationPath.size())
        return;
    std::vector<DiskItemPtr> kept(m_navigationPath.begin(), m_navigationPath.begin() + depth);
    setNavigationPath(std::move(kept));
}

void DiskAnalyzerViewModel::performDelete()
{
    const QByteArray chosen =
        m_navigationPath.empty() ? QFile::encodeName(m_scannedRootPath) : m_navigationPath.back()->path;

    const DiskDeletion::Outcome outcome = deleteSelected();
    const QString failedText =
        Format::printf("Failed to delete %d items. Make sure they are not in use.", outcome.failed);
    if (outcome.deleted >= 1) {
        QString text = Format::printf("Deleted %d items, freed ", outcome.deleted) + byteCountText(outcome.freedBytes);
        // A failure beside the moved items is still said: nothing that stayed
        // may pass for freed.
        if (outcome.failed > 0)
            text += QLatin1Char(' ') + failedText;
        setDeleteMessage(text);
    } else if (outcome.failed > 0) {
        setDeleteMessage(failedText);
    }
    setShowDeleteAlert(true);

    std::vector<DiskItemPtr> list = m_tree ? m_tree->loadChildren(chosen) : std::vector<DiskItemPtr>{};
    if (m_navigationPath.empty()) {
        setRootItems(std::move(list));
        flattenAllItems();
    } else {
        const DiskItemPtr &last = m_navigationPath.back();
        auto rebuilt = std::make_shared<DiskItem>(*last); // same id, path, name and size
        rebuilt->children = list;
        rebuilt->isDirectory = true;
        rebuilt->isSizeLoaded = true;
        std::vector<DiskItemPtr> opened = m_navigationPath;
        opened.back() = std::move(rebuilt);
        setNavigationPath(std::move(opened));
        flattenItems(list);
    }
}

void DiskAnalyzerViewModel::dismissDeleteAlert()
{
    setShowDeleteAlert(false);
}

// --- QML forms ------------------------------------------------------------------------------

QVariantList DiskAnalyzerViewModel::rootItemList() const
{
    QVariantList out;
    for (const DiskItemPtr &item : m_rootItems)
        out.append(QVariant::fromValue(*item));
    return out;
}
