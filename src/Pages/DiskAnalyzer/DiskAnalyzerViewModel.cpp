/*
 * Implements the Disk Analyzer page's view model. The constructor fills in unset environment
 * members, then builds the target selection, the scan run and the page flow; the scan run and the
 * flow both get a reference to this object. startScan clears the published lists, selection and
 * index before the walk posts back, and finishScan then adopts the built tree and index, totals
 * the top level and reports to the completion. Navigation, selection and deletion each change
 * their piece of state, then emit the signals of every property that depends on it, so QML reads
 * the values again.
 */
#include "Pages/DiskAnalyzer/DiskAnalyzerViewModel.h"

#include <QFile>

#include <algorithm>
#include <utility>

DiskAnalyzerViewModel::DiskAnalyzerViewModel(QObject *parent)
    : DiskAnalyzerViewModel(Environment(), parent)
{
}

DiskAnalyzerViewModel::DiskAnalyzerViewModel(Environment environment, QObject *parent)
    : QObject(parent)
    , m_env(std::move(environment))
{
    // An empty home in the environment means the user's real folders; the trash default and the
    // targets both resolve against this same set of folders.
    const HomeFolders folders(m_env.home.home.isEmpty() ? HomeFolders::Environment::system() : m_env.home);
    if (m_env.deletion.homeTrash.isEmpty())
        m_env.deletion.homeTrash = folders.homeTrash();
    if (!m_env.timer)
        m_env.timer = FlowTimer::makeReal();
    m_targets = new DiskAnalyzerTargets(m_env.detectVolumes, folders, this);
    // Forwards the targets' signals, so QML only has to bind to this object's own signals.
    connect(m_targets, &DiskAnalyzerTargets::volumesChanged, this, &DiskAnalyzerViewModel::volumesChanged);
    connect(m_targets, &DiskAnalyzerTargets::selectedVolumeIdChanged, this,
            &DiskAnalyzerViewModel::selectedVolumeIdChanged);
    m_scan = std::make_unique<DiskAnalyzerScanRun>(*this, m_env.walk, m_env.scanOptions, m_env.capacity, m_env.probe);

    // Made after m_scan and declared last, so it is destroyed first, before the members its
    // callbacks reach.
    m_flow = std::make_unique<DiskAnalyzerFlow>(*this, m_env.timer);
}

DiskAnalyzerViewModel::~DiskAnalyzerViewModel() = default;

// --- Published state --------------------------------------------------------------

void DiskAnalyzerViewModel::setNavigationPath(std::vector<DiskItemPtr> path)
{
    m_navigation.set(std::move(path));
    // Shown items and the breadcrumb are both derived from the path, so all three signals fire.
    emit navigationChanged();
    emit shownItemsChanged();
    emit breadcrumbChanged();
}

void DiskAnalyzerViewModel::setDeleteMessage(const QString &text)
{
    m_deleteMessage = text;
    // deleteAlertShown also depends on the text and shares showDeleteAlertChanged, so that signal
    // fires too.
    emit deleteMessageChanged();
    emit showDeleteAlertChanged();
}

// --- The scan ------------------------------------------------------------------------

void DiskAnalyzerViewModel::startScan(const QString &path, Completion completion)
{
    m_scan->begin(path);
    setRootItems({});
    m_selection.deselectAll();
    notifySelection();
    m_index.clear();
    emit indexChanged();
    setTotalUsedBytes(0);
    // A walk replaced by a newer scan hands back nullopt; only the completion is told (false), and
    // no state is touched.
    m_scan->walk([this, completion](std::optional<DiskAnalyzerScanRun::Built> built) {
        if (built)
            finishScan(std::move(*built), completion);
        else if (completion)
            completion(false);
    });
}

void DiskAnalyzerViewModel::finishScan(DiskAnalyzerScanRun::Built built, const Completion &completion)
{
    // The file count is published even for a cancelled build.
    m_scan->setFilesScanned(built.files);
    // On cancel the top level stays as startScan cleared it, and hasScanned keeps its old value.
    if (built.cancelled) {
        m_scan->setIsScanning(false);
        if (completion)
            completion(false);
        return;
    }
    m_tree = std::move(built.tree);
    setRootItems(m_tree->rootItems());
    // The used total is the sum of the top-level sizes; for example, items of 3000 and 2000 bytes
    // give 5000.
    qint64 total = 0;
    for (const DiskItemPtr &item : m_rootItems)
        total += item->size;
    setTotalUsedBytes(total);
    // The index is replaced before notifySelection, so the selection's figures are read against
    // the new tree.
    m_index.replaceWith(std::move(built.index));
    emit indexChanged();
    notifySelection();
    m_scan->setIsScanning(false);
    m_scan->setScanProgress(1.0);
    setHasScanned(true);
    if (completion)
        completion(!m_rootItems.empty());
}

// --- The tree ------------------------------------------------------------------------------

std::vector<DiskItemPtr> DiskAnalyzerViewModel::loadChildren(const QString &path) const
{
    // Before the first completed scan there is no tree, so every folder reads as empty.
    if (!m_tree)
        return {};
    return m_tree->loadChildren(QFile::encodeName(path));
}

void DiskAnalyzerViewModel::setRootItems(std::vector<DiskItemPtr> items)
{
    m_rootItems = std::move(items);
    emit rootItemsChanged();
    // Shown items depend on the top level only while no folder is open.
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
    // Emits only when the selection reports an actual change, such as an item that was not yet
    // selected.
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
    // A toggle always changes the selection, so it notifies unconditionally.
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
    // Without a tree every path is unknown; tree paths are the bytes from QFile::encodeName.
    const DiskItemPtr item = m_tree ? m_tree->find(QFile::encodeName(path)) : nullptr;
    if (!item)
        return false;
    addSelection(*item);
    return true;
}

// --- The page's flow ----------------------------------------------------------------------

void DiskAnalyzerViewModel::scanTarget(const QString &path, const QString &name)
{
    Q_UNUSED(name);
    m_flow->scanTarget(path);
}

void DiskAnalyzerViewModel::scanVolume(const QString &volumeId)
{
    // An unknown id gives nullopt, so no scan starts.
    if (const std::optional<DiskVolume> chosen = m_targets->choose(volumeId))
        scanTarget(chosen->path, chosen->name);
}

bool DiskAnalyzerViewModel::navigateInto(const QString &path)
{
    const QByteArray bytes = QFile::encodeName(path);
    const std::vector<DiskItemPtr> &shown = shownItems();
    // The shown list's own record is preferred, so its id and selection carry over; the tree
    // lookup is only the fallback.
    const auto listed = std::find_if(shown.cbegin(), shown.cend(), [&bytes](const DiskItemPtr &i) { return i->path == bytes; });
    return navigateInto(listed != shown.cend() ? *listed : m_tree ? m_tree->find(bytes) : nullptr);
}

bool DiskAnalyzerViewModel::navigateInto(const DiskItemPtr &item)
{
    if (!item || !item->isDirectory || !m_tree)
        return false;
    // Children are indexed before the path is set, so when shownItemsChanged fires the new rows
    // already resolve in the index.
    std::vector<DiskItemPtr> children = m_tree->loadChildren(item->path);
    flattenItems(children);
    setNavigationPath(m_navigation.opening(*item, std::move(children)));
    return true;
}

void DiskAnalyzerViewModel::navigateTo(int depth)
{
    // An out-of-range depth gives nullopt, so nothing is set or emitted.
    if (std::optional<std::vector<DiskItemPtr>> kept = m_navigation.cutTo(depth))
        setNavigationPath(std::move(*kept));
}

void DiskAnalyzerViewModel::performDelete()
{
    // The folder to list again is read before the delete; the scanned root is passed in for the
    // top level.
    const QByteArray chosen = m_navigation.shownFolder(QFile::encodeName(scannedRootPath()));

    const DiskDeletion::Outcome outcome = deleteSelected();
    // When no message is produced, the previous text stays, but the alert is still requested.
    if (const std::optional<QString> text =
            DiskAnalyzerDisplay::deleteMessage(outcome.deleted, outcome.failed, outcome.freedBytes))
        setDeleteMessage(*text);
    setShowDeleteAlert(true);

    std::vector<DiskItemPtr> list = m_tree ? m_tree->loadChildren(chosen) : std::vector<DiskItemPtr>{};
    // At the top level the roots are replaced and the whole tree is indexed again; otherwise only
    // the opened folder is listed again.
    if (m_navigation.isEmpty()) {
        setRootItems(std::move(list));
        flattenAllItems();
    } else {
        setNavigationPath(m_navigation.relisted(list));
        flattenItems(list);
    }
}

// --- QML forms ------------------------------------------------------------------------------

QList<DiskItem> DiskAnalyzerViewModel::rootItemList() const
{
    QList<DiskItem> out;
    // QML gets copies of the items, not the shared pointers.
    out.reserve(qsizetype(m_rootItems.size()));
    for (const DiskItemPtr &item : m_rootItems)
        out.append(*item);
    return out;
}
