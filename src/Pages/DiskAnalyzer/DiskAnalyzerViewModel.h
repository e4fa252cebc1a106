#pragma once

#include "Models/DiskAnalyzerState.h"
#include "Models/DiskItem.h"
#include "Models/DiskVolume.h"
#include "Models/ScanResult.h"
#include "Pages/DiskAnalyzer/DiskAnalyzerDial.h"
#include "Pages/DiskAnalyzer/DiskAnalyzerDisplay.h"
#include "Pages/DiskAnalyzer/DiskAnalyzerFlow.h"
#include "Pages/DiskAnalyzer/DiskAnalyzerNavigation.h"
#include "Pages/DiskAnalyzer/DiskAnalyzerScanRun.h"
#include "Pages/DiskAnalyzer/DiskAnalyzerSegment.h"
#include "Pages/DiskAnalyzer/DiskAnalyzerSummary.h"
#include "Pages/DiskAnalyzer/DiskAnalyzerTargets.h"
#include "Platform/FlowTimer.h"
#include "Platform/HomeFolders.h"
#include "Services/DiskAnalyzer/DiskDeepScan.h"
#include "Services/DiskAnalyzer/DiskDeletion.h"
#include "Services/DiskAnalyzer/DiskItemIndex.h"
#include "Services/DiskAnalyzer/DiskSelection.h"
#include "Services/DiskAnalyzer/DiskTree.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Everything the Disk Analyzer page shows and does: the volumes, one scan at a
// time with its progress, the folder tree it leaves, the selection and its
// move to the Trash, and the page's own flow (DiskAnalyzerFlow: which screen
// is up, the progress it samples, the hand-off to the results), target
// selection (DiskAnalyzerTargets: the volumes, the quick-scan targets, the
// chosen volume) and opened folders (DiskAnalyzerNavigation), published here
// under the names QML binds.
//
// A scan (DiskAnalyzerScanRun: the walk on the pool and its figures) reaches
// this object only while it lives and only for the latest scan: a newer scan
// (or this object's death) cancels the walk, and whatever the older walk
// still posts is dropped. Its completion is still called, with false. The
// main thread only takes over the tree and its flat index.
//
// Main thread only. Every write of a published property emits its change
// signal, also when the value stays the same.
class DiskAnalyzerViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    // The page's flow.
    Q_PROPERTY(DiskAnalyzerStates::DiskAnalyzerState pageState READ pageState NOTIFY pageStateChanged)
    // The progress the scanning screen shows: sampled from scanProgress every
    // 0.15 s while scanning, 1 at the scan's end. `shownProgressSprings`
    // tells the view how to move to it: a spring (the end) or an ease-out
    // (a sample); a jump to 0 at the start is not animated (`shownProgressJumps`).
    Q_PROPERTY(double shownProgress READ shownProgress NOTIFY shownProgressChanged)
    Q_PROPERTY(bool shownProgressSprings READ shownProgressSprings NOTIFY shownProgressChanged)
    Q_PROPERTY(bool shownProgressJumps READ shownProgressJumps NOTIFY shownProgressChanged)
    Q_PROPERTY(bool appearAnimation READ appearAnimation NOTIFY appearAnimationChanged)
    Q_PROPERTY(QString selectedVolumeId READ selectedVolumeId NOTIFY selectedVolumeIdChanged)
    Q_PROPERTY(QString deleteMessage READ deleteMessage NOTIFY deleteMessageChanged)
    // Requested by a delete; the alert is up while this holds and there is a
    // message (deleteAlertShown).
    Q_PROPERTY(bool showDeleteAlert READ showDeleteAlert NOTIFY showDeleteAlertChanged)
    Q_PROPERTY(bool deleteAlertShown READ deleteAlertShown NOTIFY showDeleteAlertChanged)
    // The header subtitle of the results: the opened folders' names, else
    // "Scan complete — N items found".
    Q_PROPERTY(QString breadcrumb READ breadcrumb NOTIFY breadcrumbChanged)
    Q_PROPERTY(QStringList navigationNames READ navigationNames NOTIFY navigationChanged)

    // The scan.
    Q_PROPERTY(bool isScanning READ isScanning NOTIFY isScanningChanged)
    Q_PROPERTY(QString currentScanPath READ currentScanPath NOTIFY currentScanPathChanged)
    Q_PROPERTY(bool hasScanned READ hasScanned NOTIFY hasScannedChanged)
    Q_PROPERTY(qint64 totalUsedBytes READ totalUsedBytes NOTIFY totalUsedBytesChanged)
    Q_PROPERTY(qint64 totalCapacityBytes READ totalCapacityBytes NOTIFY totalCapacityBytesChanged)
    Q_PROPERTY(double scanProgress READ scanProgress NOTIFY scanProgressChanged)
    Q_PROPERTY(qint64 filesScanned READ filesScanned NOTIFY filesScannedChanged)
    Q_PROPERTY(qint64 estimatedTotalFiles READ estimatedTotalFiles NOTIFY estimatedTotalFilesChanged)
    Q_PROPERTY(QString scannedRootPath READ scannedRootPath NOTIFY scannedRootPathChanged)

    // What the target selection shows: one card per volume and the six
    // quick-scan targets.
    Q_PROPERTY(QList<DiskAnalyzerVolumeInfo> volumes READ volumeCards NOTIFY volumesChanged)
    Q_PROPERTY(QList<DiskAnalyzerQuickTarget> quickScanTargets READ quickScanTargets CONSTANT)

    // The tree and the selection.
    Q_PROPERTY(QList<DiskItem> rootItems READ rootItemList NOTIFY rootItemsChanged)
    Q_PROPERTY(int rootItemCount READ rootItemCount NOTIFY rootItemsChanged)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY selectionChanged)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectionChanged)
    Q_PROPERTY(qint64 totalSelectedSize READ totalSelectedSize NOTIFY selectionChanged)
    // "Delete (X)" with the selection's total.
    Q_PROPERTY(QString deleteButtonTitle READ deleteButtonTitle NOTIFY selectionChanged)
    // "N selected — X" of the results' selection bar.
    Q_PROPERTY(QString selectionSummaryText READ selectionSummaryText NOTIFY selectionChanged)
    // The results' summary of the top level (DiskAnalyzerSummary): its three
    // figures and the distribution bar's segments.
    Q_PROPERTY(QString summaryTotalText READ summaryTotalText NOTIFY rootItemsChanged)
    Q_PROPERTY(QString summaryItemsText READ summaryItemsText NOTIFY rootItemsChanged)
    Q_PROPERTY(QString summaryFilesText READ summaryFilesText NOTIFY rootItemsChanged)
    Q_PROPERTY(QList<DiskAnalyzerSegment> distributionSegments READ distributionSegments NOTIFY rootItemsChanged)
    // "N items found — X" under the scanning dial; empty while there are no items.
    Q_PROPERTY(QString foundText READ foundText NOTIFY rootItemsChanged)

public:
    using Completion = std::function<void(bool found)>;

    // What the view model uses of the machine. Unset members take the real ones.
    struct Environment
    {
        // The walk; default DiskDeepScan::performDeepScan. Runs on a pool
        // thread with the options the view model fills in (cancel flag,
        // counter, progress) on top of `scanOptions`.
        std::function<DiskDeepScan::Outcome(const QByteArray &root, const DiskDeepScan::Options &options)> walk;
        // Seams of the walk (policy.mountOf, filesystemOf; threads).
        DiskDeepScan::Options scanOptions;
        // The total bytes of the volume holding a path; nullopt when it cannot
        // be read. Default: VolumeCapacity::read. Pool thread, before the
        // walk (it may hang on a network mount).
        std::function<std::optional<qint64>(const QString &path)> capacity;
        // The volumes; default DiskVolumes::detectVolumes(). Pool thread.
        std::function<QList<DiskVolume>()> detectVolumes;
        // What is at a path now (lists leave out what has gone); default
        // DiskTree::probePath. Any thread.
        DiskTree::Probe probe;
        // The Trash moves; its home trash defaults to the one of `home`.
        DiskDeletion::Environment deletion;
        // The home the quick-scan targets resolve in; empty: the user's.
        HomeFolders::Environment home;
        // The page flow's delays; default FlowTimer::makeReal().
        std::shared_ptr<FlowTimer> timer;
    };

    explicit DiskAnalyzerViewModel(QObject *parent = nullptr);
    explicit DiskAnalyzerViewModel(Environment environment, QObject *parent = nullptr);
    // Cancels a running walk; nothing of it arrives afterwards.
    ~DiskAnalyzerViewModel() override;

    // --- Published state ------------------------------------------------------

    DiskAnalyzerState pageState() const { return m_flow->pageState(); }
    double shownProgress() const { return m_flow->shownProgress(); }
    bool shownProgressSprings() const { return m_flow->shownProgressCurve() == DiskAnalyzerFlow::Curve::Spring; }
    bool shownProgressJumps() const { return m_flow->shownProgressCurve() == DiskAnalyzerFlow::Curve::Jump; }
    bool appearAnimation() const { return m_flow->appearAnimation(); }
    QString selectedVolumeId() const { return m_targets->selectedVolumeId(); }
    QString deleteMessage() const { return m_deleteMessage; }
    bool showDeleteAlert() const { return m_showDeleteAlert; }
    bool deleteAlertShown() const { return m_showDeleteAlert && !m_deleteMessage.isEmpty(); }
    QString breadcrumb() const
    {
        return DiskAnalyzerDisplay::breadcrumb(navigationNames(), qsizetype(m_rootItems.size()));
    }
    QStringList navigationNames() const { return m_navigation.names(); }
    const std::vector<DiskItemPtr> &navigationPath() const { return m_navigation.path(); }

    bool isScanning() const { return m_scan->isScanning(); }
    QString currentScanPath() const { return m_scan->currentScanPath(); }
    bool hasScanned() const { return m_hasScanned; }
    qint64 totalUsedBytes() const { return m_totalUsedBytes; }
    qint64 totalCapacityBytes() const { return m_scan->totalCapacityBytes(); }
    double scanProgress() const { return m_scan->scanProgress(); }
    qint64 filesScanned() const { return m_scan->filesScanned(); }
    qint64 estimatedTotalFiles() const { return m_scan->estimatedTotalFiles(); }
    QString scannedRootPath() const { return m_scan->rootPath(); }
    const QList<DiskVolume> &volumeList() const { return m_targets->volumes(); }
    QList<DiskAnalyzerVolumeInfo> volumeCards() const { return m_targets->volumeCards(); }
    QList<DiskAnalyzerQuickTarget> quickScanTargets() const { return m_targets->quickTargets(); }

    const std::vector<DiskItemPtr> &rootItems() const { return m_rootItems; }
    // The last opened folder's children, else rootItems().
    const std::vector<DiskItemPtr> &shownItems() const { return m_navigation.shown(m_rootItems); }
    // The last completed scan's cache; null before the first.
    std::shared_ptr<const ScanResult> scanResult() const { return m_tree ? m_tree->scanResult() : nullptr; }
    const DiskItemIndex &index() const { return m_index; }
    const DiskSelection &selection() const { return m_selection; }
    int selectedCount() const { return int(m_selection.count()); }
    bool hasSelection() const { return !m_selection.isEmpty(); }
    qint64 totalSelectedSize() const { return m_selection.totalSelectedSize(); }
    // The texts, from the page's display rules (DiskAnalyzerDisplay, DiskAnalyzerSummary).
    QString deleteButtonTitle() const { return DiskAnalyzerDisplay::deleteButtonTitle(totalSelectedSize()); }
    QString selectionSummaryText() const
    {
        return DiskAnalyzerSummary::selectionText(m_selection.count(), totalSelectedSize());
    }
    QString summaryTotalText() const { return DiskAnalyzerSummary::of(m_rootItems).totalText; }
    QString summaryItemsText() const { return DiskAnalyzerSummary::of(m_rootItems).itemsText; }
    QString summaryFilesText() const { return DiskAnalyzerSummary::of(m_rootItems).filesText; }
    QList<DiskAnalyzerSegment> distributionSegments() const { return DiskAnalyzerSummary::of(m_rootItems).segments; }
    QString foundText() const { return DiskAnalyzerSummary::foundText(m_rootItems); }
    // The scanning dial at progress `p`.
    Q_INVOKABLE static DiskAnalyzerDial dial(double p) { return DiskAnalyzerDial::at(p); }

    // --- The scan ---------------------------------------------------------------

    // Starts a scan of the folder at `path` (absolute, no trailing "/"):
    // cancels the running one, records the root, resets (isScanning,
    // rootItems, selection, index, totalUsedBytes, scanProgress,
    // filesScanned, estimatedTotalFiles, currentScanPath "Preparing...", in
    // that order) and returns at once. On the pool it reads the volume's
    // capacity, which arrives (totalCapacityBytes, then estimatedTotalFiles;
    // both kept from before when it cannot be read) before any progress, and
    // walks. `completion` runs once on the main thread: true when the
    // top-level list is non-empty; false when it is empty, and false (with
    // nothing else changed) when a newer scan has replaced this one. It never
    // runs once this object is gone.
    void startScan(const QString &path, Completion completion);
    // Refreshes `volumes` from the pool; returns at once. Nothing arrives
    // once this object is gone.
    Q_INVOKABLE void loadVolumes() { m_targets->load(); }

    // --- The tree -----------------------------------------------------------------

    // The current list of the folder at `path` (see DiskTree::loadChildren);
    // empty before the first completed scan. Not indexed.
    std::vector<DiskItemPtr> loadChildren(const QString &path) const;
    // Replaces rootItems (the page's rebuild after a delete).
    void setRootItems(std::vector<DiskItemPtr> items);
    void flattenAllItems();
    void flattenItems(const std::vector<DiskItemPtr> &items);
    void addSelection(const DiskItem &item);
    void removeSelection(const DiskItem &item);
    void toggleSelect(const DiskItem &item);
    Q_INVOKABLE void selectAll();
    Q_INVOKABLE void deselectAll();
    // Moves the top-most selected items to the Trash and empties the
    // selection; the lists are left as they are.
    DiskDeletion::Outcome deleteSelected();

    // --- QML forms (items named by the tree's path text or id text) -------------

    // Selects the scanned folder at `path` with its subtree; false when the
    // last scan has no such folder.
    Q_INVOKABLE bool selectPath(const QString &path);
    Q_INVOKABLE bool isSelected(const QString &id) const { return m_selection.isSelected(QUuid::fromString(id)); }

    // --- The page's flow ----------------------------------------------------------

    // The page came up: loads the volumes and, 0.1 s later, sets
    // appearAnimation.
    Q_INVOKABLE void pageShown() { m_flow->pageShown(); }
    // A target card's click (the page's scan driver): progress shown 0, no
    // opened folders, the scanning screen, a sample of scanProgress every
    // 0.15 s while it is up, then the scan. At its end the progress shown
    // becomes 1 and 0.3 s later the results come up (or, with nothing found,
    // the target selection). `name` is not used.
    Q_INVOKABLE void scanTarget(const QString &path, const QString &name);
    // A volume card's click: remembers the volume as the selected one, then
    // scanTarget with its path and name. Unknown ids do nothing.
    Q_INVOKABLE void scanVolume(const QString &volumeId);
    // "Scan Again": back to the target selection; the results stay.
    Q_INVOKABLE void scanAgain() { m_flow->scanAgain(); }
    // Opens a folder: appends a copy of it (a fresh id, its path, name and
    // size) to the opened folders, its current sub-folders (the tree's own
    // records, so their ids and selection carry over) as the copy's children,
    // and indexes them. The shown list (shownItemsChanged) becomes those
    // sub-folders. Does nothing and gives false for a null item or one that
    // is not a folder (a row that has become a file).
    bool navigateInto(const DiskItemPtr &item);
    // navigateInto of the shown list's item at `path`, else of the scan's
    // folder at `path`; false when there is no such folder.
    Q_INVOKABLE bool navigateInto(const QString &path);
    // Keeps the first `depth` opened folders (0: the top level, the Root
    // crumb; i + 1: crumb i). A depth at or beyond the path's length (the
    // last crumb) or below 0 changes nothing and emits nothing.
    Q_INVOKABLE void navigateTo(int depth);
    // Back to the top level (the flow's start of a scan).
    void closeAllFolders() { setNavigationPath({}); }
    // The delete button: moves the selection to the Trash, words the result
    // (DiskAnalyzerDisplay::deleteMessage; the previous text when there was
    // nothing to move), requests the alert and lists the shown folder again.
    Q_INVOKABLE void performDelete();
    // The alert's OK.
    Q_INVOKABLE void dismissDeleteAlert() { setShowDeleteAlert(false); }

signals:
    void pageStateChanged();
    void shownProgressChanged();
    void appearAnimationChanged();
    void selectedVolumeIdChanged();
    void deleteMessageChanged();
    void showDeleteAlertChanged();
    void breadcrumbChanged();
    void navigationChanged();
    void isScanningChanged();
    void currentScanPathChanged();
    void hasScannedChanged();
    void totalUsedBytesChanged();
    void totalCapacityBytesChanged();
    void scanProgressChanged();
    void filesScannedChanged();
    void estimatedTotalFilesChanged();
    void scannedRootPathChanged();
    void volumesChanged();
    void rootItemsChanged();
    void shownItemsChanged();
    void selectionChanged();
    void indexChanged();

private:
    void setHasScanned(bool on)
    {
        m_hasScanned = on;
        emit hasScannedChanged();
    }
    void setTotalUsedBytes(qint64 bytes)
    {
        m_totalUsedBytes = bytes;
        emit totalUsedBytesChanged();
    }
    void setNavigationPath(std::vector<DiskItemPtr> path);
    void setDeleteMessage(const QString &text);
    void setShowDeleteAlert(bool on)
    {
        m_showDeleteAlert = on;
        emit showDeleteAlertChanged();
    }
    void notifySelection() { emit selectionChanged(); }
    void finishScan(DiskAnalyzerScanRun::Built built, const Completion &completion);

    QList<DiskItem> rootItemList() const;
    int rootItemCount() const { return int(m_rootItems.size()); }

    Environment m_env;

    QString m_deleteMessage;
    bool m_showDeleteAlert = false;
    DiskAnalyzerNavigation m_navigation;

    bool m_hasScanned = false;
    qint64 m_totalUsedBytes = 0;
    DiskAnalyzerTargets *m_targets = nullptr;

    std::shared_ptr<const DiskTree> m_tree;
    std::vector<DiskItemPtr> m_rootItems;
    DiskItemIndex m_index;
    DiskSelection m_selection{m_index};
    std::unique_ptr<DiskAnalyzerScanRun> m_scan;
    // Last: its steps and callbacks reach the members above.
    std::unique_ptr<DiskAnalyzerFlow> m_flow;
};
