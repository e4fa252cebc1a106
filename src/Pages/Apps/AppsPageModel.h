#pragma once

#include "Engine/ViewModelFollower.h"
#include "Models/AppFileItem.h"
#include "Models/InstalledApp.h"
#include "Platform/FlowTimer.h"
#include "Pages/Apps/AppUninstallerViewModel.h"
#include "Pages/Apps/AppsListModel.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

// What the Apps page holds besides its view model: the search text, the
// filter chips, the selection of whole applications and of single leftover
// files, the leftovers each tile has loaded and each tile's own state, all
// keyed by application id so they outlive the tiles scrolling away. From
// these and the view model's list it derives the listed applications (the
// `apps` list model), the largest listed size, and the selection bar's
// counts and size; and it turns the selection into a removal request.
//
// Derived values follow every change of their inputs at once (they are
// worked out again from scratch, never patched). Main thread only. Never
// starts a removal by itself: only performRemoval() does.
class AppsPageModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppUninstallerViewModel *viewModel READ viewModel WRITE setViewModel NOTIFY viewModelChanged)
    Q_PROPERTY(AppsListModel *apps READ appsModel CONSTANT)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(int currentFilter READ currentFilterValue NOTIFY filterChanged)
    Q_PROPERTY(bool sortBySize READ sortBySize NOTIFY filterChanged)
    Q_PROPERTY(bool allChipActive READ allChipActive NOTIFY filterChanged)
    Q_PROPERTY(bool largeChipActive READ largeChipActive NOTIFY filterChanged)
    Q_PROPERTY(bool sortChipActive READ sortBySize NOTIFY filterChanged)
    // "arrow.down" while sorting by size, "arrow.up" otherwise.
    Q_PROPERTY(QString sortSymbol READ sortSymbol NOTIFY filterChanged)

    Q_PROPERTY(qint64 maxSize READ maxSize NOTIFY listChanged)

    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectionChanged)
    Q_PROPERTY(int selectedAppCount READ selectedAppCount NOTIFY selectionChanged)
    Q_PROPERTY(int selectedFileCount READ selectedFileCount NOTIFY selectionChanged)
    // "1 app", "3 apps"; empty while no application is selected. Likewise
    // "1 file", "2 files".
    Q_PROPERTY(QString appCountText READ appCountText NOTIFY selectionChanged)
    Q_PROPERTY(QString fileCountText READ fileCountText NOTIFY selectionChanged)
    Q_PROPERTY(qint64 totalSelectedSize READ totalSelectedSize NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedSizeText READ selectedSizeText NOTIFY selectionChanged)

public:
    enum Filter { All, Large };
    Q_ENUM(Filter)

    // Strictly more than this many bytes passes the Large filter.
    static constexpr qint64 largeThreshold = 500'000'000;
    // The selection is cleared this long after a removal request is sent.
    static constexpr int cleanupDelayMs = 500;

    struct Environment
    {
        // The clean-up after a removal request; empty: FlowTimer::makeReal().
        std::shared_ptr<FlowTimer> timer;
        // Shows a leftover in the file manager; empty: Workspace::selectFile,
        // falling back to QDesktopServices::openUrl on the parent folder.
        std::function<bool(const QString &path)> reveal;
    };

    explicit AppsPageModel(QObject *parent = nullptr);
    explicit AppsPageModel(Environment environment, QObject *parent = nullptr);
    ~AppsPageModel() override;

    AppUninstallerViewModel *viewModel() const { return m_viewModel.get(); }
    // Follows the view model's list and removal flag from now on.
    void setViewModel(AppUninstallerViewModel *viewModel);
    AppsListModel *appsModel() { return &m_list; }
    // Later clean-ups after a removal request wait on `timer` (empty: a real
    // one); a clean-up already waiting goes with the timer it waits on.
    // Main thread. Never runs a clean-up by itself.
    void setTimer(std::shared_ptr<FlowTimer> timer);

    // --- Search and chips ------------------------------------------------

    const QString &searchText() const { return m_searchText; }
    // Used as typed (never trimmed).
    void setSearchText(const QString &text);
    Filter currentFilter() const { return m_filter; }
    int currentFilterValue() const { return m_filter; }
    bool sortBySize() const { return m_sortBySize; }
    bool allChipActive() const { return m_filter == All && !m_sortBySize; }
    bool largeChipActive() const { return m_filter == Large && !m_sortBySize; }
    QString sortSymbol() const;
    // The All or Large chip: that filter, and name order.
    Q_INVOKABLE void chooseFilter(int filter);
    // The Sort by Size chip: flips size order; the filter stays.
    Q_INVOKABLE void toggleSortBySize();

    // --- Derived values --------------------------------------------------

    // The view model's applications that pass the search (name contains the
    // text, case-insensitive, in any canonical form) and the filter, stably sorted by size (largest
    // first) or by name (case-insensitive, locale-aware).
    const QList<InstalledApp> &filteredApps() const { return m_filtered; }
    // The largest listed size; 1 when nothing is listed.
    qint64 maxSize() const { return m_maxSize; }
    // The listed applications that are selected, in display order.
    QList<InstalledApp> selectedApps() const;
    // The sizes of every loaded file that is selected, whatever app it is of.
    qint64 selectedFilesSize() const;
    qint64 totalSelectedSize() const;
    bool hasSelection() const { return !m_selectedApps.isEmpty() || !m_selectedFiles.isEmpty(); }
    int selectedAppCount() const { return int(m_selectedApps.size()); }
    int selectedFileCount() const { return int(m_selectedFiles.size()); }
    QString appCountText() const;
    QString fileCountText() const;
    QString selectedSizeText() const;

    // --- Selection and loaded leftovers ----------------------------------

    const QSet<QUuid> &selectedAppIDs() const { return m_selectedApps; }
    const QSet<QUuid> &selectedFileIDs() const { return m_selectedFiles; }
    const QHash<QUuid, QList<AppFileItem>> &appFiles() const { return m_appFiles; }

    // Selects the application when it is not selected, else deselects it.
    void toggleApp(const QUuid &appId);
    Q_INVOKABLE void toggleApp(const QString &appId) { toggleApp(QUuid::fromString(appId)); }
    void setFileSelected(const QUuid &fileId, bool selected);
    // A row's mark: flips the file, except one rated unsafe, which never
    // enters the selection.
    Q_INVOKABLE void toggleFile(const QString &fileId);
    Q_INVOKABLE bool isFileSelected(const QString &fileId) const { return m_selectedFiles.contains(QUuid::fromString(fileId)); }
    // Stores the leftovers loaded for an application, replacing earlier ones.
    void setAppFiles(const QUuid &appId, QList<AppFileItem> files);
    // Empties both selections at once; loaded leftovers stay.
    Q_INVOKABLE void clearSelection();

    // --- Tiles -------------------------------------------------------------

    // Opens or closes the tile; then, when nothing is loaded for the
    // application and no search for it runs, searches its leftovers through
    // the view model's engine (on the user-initiated pool) and stores them,
    // selecting those rated safe that are not loose matches (those only the
    // user chooses). Never searches while leftovers are loaded.
    void toggleExpanded(const QUuid &appId);
    Q_INVOKABLE void toggleExpanded(const QString &appId) { toggleExpanded(QUuid::fromString(appId)); }
    bool isExpanded(const QUuid &appId) const { return m_expanded.contains(appId); }
    bool isLoadingFiles(const QUuid &appId) const { return m_loadingFiles.contains(appId); }
    // The leftovers loaded for the application, empty when none are.
    Q_INVOKABLE QList<AppFileItem> filesOf(const QString &appId) const;
    // Selects every loaded leftover of the application rated safe, loose
    // matches apart / deselects every loaded leftover of it; other
    // selections stay.
    Q_INVOKABLE void selectAllSafe(const QString &appId);
    Q_INVOKABLE void deselectAll(const QString &appId);

    // A row's folder button: shows the item in the file manager (the path
    // as it is, also when it is gone). Changes nothing here.
    Q_INVOKABLE void revealFile(const QString &path);

    // --- Removal -------------------------------------------------------------

    // Nothing while the view model removes. Otherwise sends the listed
    // selected applications and, per loaded application still in the view
    // model's list, its selected files: all of them when the application is
    // not selected, only its loose matches (which its uninstall leaves) when
    // it is sent whole, none when it is selected but not listed; then
    // 0.5 s later (whatever the removal does meanwhile) empties both
    // selections and forgets the loaded files of applications the view model
    // no longer lists.
    Q_INVOKABLE void performRemoval();

signals:
    void viewModelChanged();
    void searchTextChanged();
    void filterChanged();
    void listChanged();
    void selectionChanged();

private:
    void update();
    void cleanUpAfterRemoval();
    void loadRelatedFiles(const QUuid &appId);
    // The tile's leftover rows and breakdown for `row`.
    void fillFiles(AppsListModel::Row &row) const;
    bool isRemoving() const { return m_viewModel && m_viewModel->isRemoving(); }

    std::shared_ptr<FlowTimer> m_timer;
    std::function<bool(const QString &path)> m_reveal;
    ViewModelFollower<AppUninstallerViewModel> m_viewModel;
    AppsListModel m_list;

    QString m_searchText;
    Filter m_filter = All;
    bool m_sortBySize = false;

    QSet<QUuid> m_selectedApps;
    QSet<QUuid> m_selectedFiles;
    QHash<QUuid, QList<AppFileItem>> m_appFiles;
    QSet<QUuid> m_expanded;
    QSet<QUuid> m_loadingFiles;

    QList<InstalledApp> m_filtered;
    qint64 m_maxSize = 1;
};
