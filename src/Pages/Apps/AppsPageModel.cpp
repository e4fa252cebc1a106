/*
 * Keeps the Apps page's search, filter, sort order, selections, loaded leftovers and per-tile
 * state, all keyed by application id, and rebuilds every derived value from scratch in update().
 * Selection, filter, search and tile changes each end in update(), which filters and sorts the
 * followed view model's applications, builds one AppsListModel row per listed application and
 * hands the whole list to setRows. Leftovers arrive asynchronously through loadRelatedFiles.
 * performRemoval turns both selections into a single request to the view model, then schedules
 * cleanUpAfterRemoval on the timer.
 */
#include "Pages/Apps/AppsPageModel.h"

#include "Pages/Apps/AppsDisplay.h"
#include "Platform/Workspace.h"

#include <QCollator>
#include <QDesktopServices>

#include <algorithm>

namespace {

// Chosen without the user: rated safe, and surely the application's own (a
// loose match in a shared folder may be another program's data).
bool isSafeOwnFile(const AppFileItem &file)
{
    return file.safetyLevel == SafetyLevel::Safe && !file.looseMatch;
}

} // namespace

// Delegates with an empty Environment, so both defaults apply: a real FlowTimer and the
// Workspace-based reveal.
AppsPageModel::AppsPageModel(QObject *parent) : AppsPageModel(Environment{}, parent) {}

AppsPageModel::AppsPageModel(Environment environment, QObject *parent)
    : QObject(parent)
    , m_timer(environment.timer ? std::move(environment.timer) : std::shared_ptr<FlowTimer>(FlowTimer::makeReal()))
    , m_reveal(environment.reveal ? std::move(environment.reveal)
                                  : [](const QString &path) {
                                        // An empty path reveals nothing and reports false; any
                                        // other path reports true whatever selectFile does with
                                        // it.
                                        if (path.isEmpty())
                                            return false;
                                        // A fresh Workspace is built on each call, its openUrl
                                        // routed to QDesktopServices.
                                        Workspace::Environment workspace;
                                        workspace.openUrl = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
                                        Workspace(std::move(workspace)).selectFile(path);
                                        return true;
                                    })
    , m_viewModel(this,
                  {.connect =
                       [this](AppUninstallerViewModel *vm) {
                           return QList{
                               connect(vm, &AppUninstallerViewModel::appsChanged, this,
                                       [this] {
                                           // Records never come back once they leave the list (a new
                                           // reading gives new ids), so their tiles' state goes with them.
                                           QSet<QUuid> listed;
                                           for (const InstalledApp &app : m_viewModel->apps())
                                               listed.insert(app.id);
                                           // Only tile state is pruned here; selections and loaded
                                           // leftovers of ids that left stay until
                                           // cleanUpAfterRemoval or clearSelection.
                                           m_expanded.intersect(listed);
                                           m_loadingFiles.intersect(listed);
                                           update();
                                       }),
                               connect(vm, &AppUninstallerViewModel::isRemovingChanged, this, &AppsPageModel::update),
                           };
                       },
                   .gone = [this] { update(); }})
{
}

void AppsPageModel::revealFile(const QString &path)
{
    // The reveal result is dropped; nothing in this model changes.
    m_reveal(path);
}

AppsPageModel::~AppsPageModel() = default;

void AppsPageModel::setViewModel(AppUninstallerViewModel *viewModel)
{
    // When follow reports no change, neither the signal nor a rebuild happens.
    if (!m_viewModel.follow(viewModel))
        return;
    emit viewModelChanged();
    update();
}

void AppsPageModel::setSearchText(const QString &text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    emit searchTextChanged();
    update();
}

QString AppsPageModel::sortSymbol() const
{
    return m_sortBySize ? QStringLiteral("arrow.down") : QStringLiteral("arrow.up");
}

void AppsPageModel::chooseFilter(int filter)
{
    // Values other than All (0) or Large (1) are ignored. Picking a chip also turns size order
    // off, so the list falls back to name order.
    if (filter != All && filter != Large)
        return;
    m_filter = Filter(filter);
    m_sortBySize = false;
    emit filterChanged();
    update();
}

void AppsPageModel::toggleSortBySize()
{
    m_sortBySize = !m_sortBySize;
    emit filterChanged();
    update();
}

QList<InstalledApp> AppsPageModel::selectedApps() const
{
    QList<InstalledApp> out;
    // Walking m_filtered keeps display order and leaves out selected applications hidden by the
    // search or filter.
    for (const InstalledApp &app : m_filtered) {
        if (m_selectedApps.contains(app.id))
            out.append(app);
    }
    return out;
}

qint64 AppsPageModel::selectedFilesSize() const
{
    qint64 total = 0;
    // Counts selected files of every loaded application, including ones filtered out of the list.
    for (const QList<AppFileItem> &files : m_appFiles) {
        for (const AppFileItem &file : files) {
            if (m_selectedFiles.contains(file.id))
                total += file.size;
        }
    }
    return total;
}

qint64 AppsPageModel::totalSelectedSize() const
{
    qint64 total = selectedFilesSize();
    // Adds only listed selected applications, while the counts below use the whole sets. Example:
    // three apps selected, one hidden by search, gives appCountText "3 apps" but only two sizes
    // here. A selected leftover of a selected application is added on top of that application's
    // size.
    for (const InstalledApp &app : selectedApps())
        total += app.size;
    return total;
}

QString AppsPageModel::appCountText() const
{
    return AppsDisplay::appCountText(m_selectedApps.size());
}

QString AppsPageModel::fileCountText() const
{
    return AppsDisplay::fileCountText(m_selectedFiles.size());
}

QString AppsPageModel::selectedSizeText() const
{
    return AppsDisplay::sizeText(totalSelectedSize());
}

void AppsPageModel::toggleApp(const QUuid &appId)
{
    // QSet::remove returns false when the id was absent, so absence means select.
    if (!m_selectedApps.remove(appId))
        m_selectedApps.insert(appId);
    update();
}

void AppsPageModel::setFileSelected(const QUuid &fileId, bool selected)
{
    // Requests that would not change the set return before update(), so no rebuild or signal
    // follows.
    const bool changed = selected ? !m_selectedFiles.contains(fileId) : m_selectedFiles.contains(fileId);
    if (!changed)
        return;
    if (selected)
        m_selectedFiles.insert(fileId);
    else
        m_selectedFiles.remove(fileId);
    update();
}

void AppsPageModel::toggleFile(const QString &fileId)
{
    // Unparseable text yields a null QUuid, which matches no loaded file.
    const QUuid id = QUuid::fromString(fileId);
    // An id rated Unsafe in any loaded list is refused; an id found in no loaded list is still
    // toggled.
    for (const QList<AppFileItem> &files : std::as_const(m_appFiles)) {
        for (const AppFileItem &file : files) {
            if (file.id == id && file.safetyLevel == SafetyLevel::Unsafe)
                return; // a "Keep" item is never chosen
        }
    }
    setFileSelected(id, !m_selectedFiles.contains(id));
}

void AppsPageModel::setAppFiles(const QUuid &appId, QList<AppFileItem> files)
{
    // Unlike loadRelatedFiles, storing files this way selects none of them.
    m_appFiles.insert(appId, std::move(files));
    update();
}

void AppsPageModel::clearSelection()
{
    m_selectedApps.clear();
    m_selectedFiles.clear();
    update();
}

void AppsPageModel::toggleExpanded(const QUuid &appId)
{
    if (!m_expanded.remove(appId))
        m_expanded.insert(appId);
    // Runs on closing as well as opening, and an empty search result counts as nothing loaded, so
    // each toggle of such a tile searches again.
    if (m_appFiles.value(appId).isEmpty() && !m_loadingFiles.contains(appId))
        loadRelatedFiles(appId);
    update();
}

void AppsPageModel::loadRelatedFiles(const QUuid &appId)
{
    // Without a view model, or for an id it no longer lists, no search starts and no loading flag
    // is set.
    if (!m_viewModel)
        return;
    const QList<InstalledApp> &all = m_viewModel->apps();
    const auto app = std::find_if(all.cbegin(), all.cend(), [&](const InstalledApp &a) { return a.id == appId; });
    if (app == all.cend())
        return;
    // Marked before the call so a second toggle during the search does not start another.
    m_loadingFiles.insert(appId);
    AppUninstallerService::findRelatedFilesDetailedAsync(m_viewModel->service(), this, *app,
                                                         [this, appId](QList<AppFileItem> files) {
                                                             for (const AppFileItem &file : files) {
                                                                 // Each completed search adds its safe own files to
                                                                 // the selection, even ones the user deselected after
                                                                 // an earlier search.
                                                                 if (isSafeOwnFile(file))
                                                                     m_selectedFiles.insert(file.id);
                                                             }
                                                             // Stored even if the application has left the list
                                                             // since the search began.
                                                             m_appFiles.insert(appId, std::move(files));
                                                             m_loadingFiles.remove(appId);
                                                             update();
                                                         });
}

QList<AppFileItem> AppsPageModel::filesOf(const QString &appId) const
{
    // An unknown or unparseable id gives an empty list.
    return m_appFiles.value(QUuid::fromString(appId));
}

void AppsPageModel::selectAllSafe(const QString &appId)
{
    for (const AppFileItem &file : m_appFiles.value(QUuid::fromString(appId))) {
        if (isSafeOwnFile(file))
            m_selectedFiles.insert(file.id);
    }
    update();
}

void AppsPageModel::deselectAll(const QString &appId)
{
    // Removes every loaded file of the application from the selection; other applications'
    // selected files stay.
    for (const AppFileItem &file : m_appFiles.value(QUuid::fromString(appId)))
        m_selectedFiles.remove(file.id);
    update();
}

void AppsPageModel::setTimer(std::shared_ptr<FlowTimer> timer)
{
    // A null timer is replaced by a real one.
    m_timer = timer ? std::move(timer) : std::shared_ptr<FlowTimer>(FlowTimer::makeReal());
}

void AppsPageModel::performRemoval()
{
    // While a removal runs, a second request does nothing.
    if (!m_viewModel || m_viewModel->isRemoving())
        return;
    const QList<InstalledApp> appsToRemove = selectedApps();
    QList<AppUninstallerViewModel::FileSelection> fileSelections;
    for (auto entry = m_appFiles.cbegin(); entry != m_appFiles.cend(); ++entry) {
        // Files of an application removed whole go with it, except the loose
        // matches the user chose: the uninstall leaves those. Nothing of a
        // selected application hidden from the list goes.
        const bool wholeApp = m_selectedApps.contains(entry.key());
        // Example: app A selected and listed sends only its chosen loose matches; app B selected
        // but hidden by the search sends nothing; app C not selected sends all its selected files.
        if (wholeApp && std::none_of(appsToRemove.cbegin(), appsToRemove.cend(),
                                     [&](const InstalledApp &app) { return app.id == entry.key(); }))
            continue;
        AppUninstallerViewModel::FileSelection selection;
        for (const AppFileItem &file : entry.value()) {
            if (wholeApp && !file.looseMatch)
                continue;
            if (m_selectedFiles.contains(file.id)) {
                selection.files.append(file);
                selection.fileIDs.insert(file.id);
            }
        }
        // Applications with no chosen files add no empty selection to the request.
        if (selection.files.isEmpty())
            continue;
        // The owner is looked up in the view model's full list, so an unselected application
        // hidden by the search still sends its files; one the view model dropped is skipped.
        const QList<InstalledApp> &all = m_viewModel->apps();
        const auto owner = std::find_if(all.cbegin(), all.cend(), [&](const InstalledApp &app) { return app.id == entry.key(); });
        if (owner == all.cend())
            continue;
        selection.app = *owner;
        fileSelections.append(std::move(selection));
    }
    m_viewModel->removeSelected(appsToRemove, std::move(fileSelections));
    // The clean-up is scheduled whatever the removal does meanwhile.
    m_timer->after(cleanupDelayMs, this, [this] { cleanUpAfterRemoval(); });
}

void AppsPageModel::cleanUpAfterRemoval()
{
    m_selectedApps.clear();
    m_selectedFiles.clear();
    QSet<QUuid> listed;
    if (m_viewModel) {
        for (const InstalledApp &app : m_viewModel->apps())
            listed.insert(app.id);
    }
    // erase returns the next iterator, so entries can be dropped while walking the hash.
    for (auto entry = m_appFiles.begin(); entry != m_appFiles.end();)
        entry = listed.contains(entry.key()) ? std::next(entry) : m_appFiles.erase(entry);
    update();
}

void AppsPageModel::fillFiles(AppsListModel::Row &row) const
{
    // A copy: an application without loaded files gets zero totals and no leftover rows.
    const QList<AppFileItem> files = m_appFiles.value(row.app.id);
    qint64 related = 0;
    qint64 largest = 0;
    int selected = 0;
    for (const AppFileItem &file : files) {
        related += file.size;
        largest = std::max(largest, file.size);
        selected += m_selectedFiles.contains(file.id) ? 1 : 0;
    }
    // A floor of 1 keeps the ratio division defined; with sizes 200 and 50 the ratios are 1.0 and
    // 0.25.
    if (largest <= 0)
        largest = 1;
    const qint64 size = row.app.size;
    // Only the bundle is clamped. Example: size 100 with 150 of leftovers gives bundle 0,
    // bundleShare 0 and relatedShare 1.5.
    const qint64 bundle = std::max<qint64>(0, size - related);
    row.bundleSizeText = AppsDisplay::sizeText(bundle);
    row.relatedSizeText = AppsDisplay::sizeText(related);
    // A size below 1 gives both shares 0 instead of dividing by it.
    row.bundleShare = size >= 1 ? double(bundle) / double(size) : 0.0;
    row.relatedShare = size >= 1 ? double(related) / double(size) : 0.0;
    row.selectedFilesText = AppsDisplay::selectedFilesText(selected);
    for (const AppFileItem &file : files) {
        const AppsDisplay::Mark kind = AppsDisplay::kindOf(file.type);
        const AppsDisplay::Mark badge = AppsDisplay::badgeOf(file.safetyLevel);
        row.files.append(AppsLeftoverRow{
            .fileId = file.idString(),
            .path = file.path,
            .sizeText = AppsDisplay::sizeText(file.size),
            .sizeRatio = double(file.size) / double(largest),
            .kindSymbol = QString::fromLatin1(kind.symbol),
            .kindColor = QString::fromLatin1(kind.color),
            .kindTitle = QString::fromLatin1(kind.title),
            .badgeSymbol = QString::fromLatin1(badge.symbol),
            .badgeColor = QString::fromLatin1(badge.color),
            .badgeText = QString::fromLatin1(badge.title),
            .isUnsafe = file.safetyLevel == SafetyLevel::Unsafe,
            .isLooseMatch = file.looseMatch,
            .isSelected = m_selectedFiles.contains(file.id),
        });
    }
}

void AppsPageModel::update()
{
    QList<InstalledApp> listed;
    if (m_viewModel) {
        for (const InstalledApp &app : m_viewModel->apps()) {
            if (!AppsDisplay::nameMatches(app.name, m_searchText))
                continue;
            // Large keeps strictly more than largeThreshold; exactly 500,000,000 bytes is dropped.
            if (m_filter == Large && app.size <= largeThreshold)
                continue;
            listed.append(app);
        }
    }
    if (m_sortBySize) {
        // Stable sorts keep the view model's order among equal sizes or names.
        std::stable_sort(listed.begin(), listed.end(),
                         [](const InstalledApp &a, const InstalledApp &b) { return a.size > b.size; });
    } else {
        // Uses the default locale; case is ignored in the comparison.
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::stable_sort(listed.begin(), listed.end(), [&collator](const InstalledApp &a, const InstalledApp &b) {
            return collator.compare(a.name, b.name) < 0;
        });
    }
    qint64 largest = 0;
    for (const InstalledApp &app : listed)
        largest = std::max(largest, app.size);
    // An empty list gives 1. If every listed size is 0, maxSize is 0 and each fraction takes the
    // 0.0 branch below.
    const qint64 maxSize = listed.isEmpty() ? 1 : largest;

    const bool removing = isRemoving();
    QList<AppsListModel::Row> rows;
    rows.reserve(listed.size());
    for (const InstalledApp &app : listed) {
        AppsListModel::Row row;
        row.app = app;
        row.sizeText = AppsDisplay::sizeText(app.size);
        // Example: largest 2,000,000,000 and this app 500,000,000 gives 0.25; the clamp keeps a
        // negative size at 0.
        row.sizeFraction = maxSize > 0 ? std::clamp(double(app.size) / double(maxSize), 0.0, 1.0) : 0.0;
        row.selected = m_selectedApps.contains(app.id);
        // Selected tiles show as targeted only while the view model removes.
        row.targeted = removing && row.selected;
        row.expanded = m_expanded.contains(app.id);
        row.loadingFiles = m_loadingFiles.contains(app.id);
        fillFiles(row);
        rows.append(std::move(row));
    }

    // m_filtered and m_maxSize are set before setRows, so anything reacting to the row signals
    // already reads the new list and size.
    m_filtered = std::move(listed);
    const bool maxChanged = maxSize != m_maxSize;
    m_maxSize = maxSize;
    m_list.setRows(rows);
    // listChanged follows only a change of the largest size; selectionChanged is emitted on every
    // rebuild, even when the selection is unchanged.
    if (maxChanged)
        emit listChanged();
    emit selectionChanged();
}
