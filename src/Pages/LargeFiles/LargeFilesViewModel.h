#pragma once

#include "Models/FileCategory.h"
#include "Models/FoundFile.h"
#include "Pages/LargeFiles/LargeFilesCategoryCount.h"
#include "Platform/Dispatch.h"
#include "Platform/FlowTimer.h"
#include "Platform/RunGuard.h"
#include "Platform/Trash.h"
#include "Platform/TrashBatch.h"
#include "Platform/Workspace.h"
#include "Services/LargeFiles/LargeFileSearch.h"
#include "Utilities/StateCurve.h"
#include <QtQml/qqmlregistration.h>

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <atomic>
#include <functional>
#include <memory>

// Everything the Large Files page shows and does: the found files, the kind
// filter, the selection, the scan with its progress, the size threshold, and
// the move of the selected files to the Trash.
//
// A scan runs the search on the user-initiated pool; its progress and its
// list come back through this object's hand-off, only while it lives and
// only for the latest scan: starting another scan, or this object's death,
// cancels the running one, whose find is then killed and whose reports and
// list are dropped. A search that could not run is logged and leaves the page
// idle, never showing it as a search that found nothing.
//
// Main thread only. Every write of a published property emits its change
// signal, also when the value stays the same.
class LargeFilesViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QList<FoundFile> allFiles READ allFiles NOTIFY allFilesChanged)
    Q_PROPERTY(LargeFiles::FileCategory selectedCategory READ selectedCategory WRITE setSelectedCategory NOTIFY selectedCategoryChanged)
    Q_PROPERTY(QStringList selectedFiles READ selectedFileList NOTIFY selectedFilesChanged)
    Q_PROPERTY(bool isScanning READ isScanning NOTIFY isScanningChanged)
    Q_PROPERTY(double scanProgress READ scanProgress NOTIFY scanProgressChanged)
    Q_PROPERTY(QString currentScanPath READ currentScanPath NOTIFY currentScanPathChanged)
    Q_PROPERTY(int minimumSizeMB READ minimumSizeMB WRITE setMinimumSizeMB NOTIFY minimumSizeMBChanged)
    Q_PROPERTY(bool hasScanned READ hasScanned NOTIFY hasScannedChanged)
    // Failures of the last deleteSelected() (0 until one fails); the page
    // shows failureMessage while it is not 0.
    Q_PROPERTY(int lastDeleteFailures READ lastDeleteFailures WRITE setLastDeleteFailures NOTIFY lastDeleteFailuresChanged)

    // Which of the page's four views shows: Scanning while a scan runs, else
    // Results when a scan found files, Empty when it found none (or every
    // file was moved), Idle before the first scan.
    Q_PROPERTY(PageState pageState READ pageState NOTIFY pageStateChanged)
    // The curve the latest change of pageState is drawn with; it changes
    // before pageState does. A scan's start and end (isScanning or hasScanned
    // changes) play the page's spring (kStateSpring); a deletion that empties
    // the list only changes the files, so it has no curve and the empty view
    // replaces the results at once.
    Q_PROPERTY(StateCurve stateCurve READ stateCurve NOTIFY stateCurveChanged)

    // Derived (computed on every read).
    Q_PROPERTY(QList<FoundFile> filteredFiles READ filteredFiles NOTIFY filteredFilesChanged)
    Q_PROPERTY(QList<LargeFilesCategoryCount> categoryCounts READ categoryCounts NOTIFY allFilesChanged)
    Q_PROPERTY(qint64 totalSelectedSize READ totalSelectedSize NOTIFY selectionTotalsChanged)
    Q_PROPERTY(QString totalSelectedSizeString READ totalSelectedSizeString NOTIFY selectionTotalsChanged)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY selectedFilesChanged)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectedFilesChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY subtitleChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY minimumSizeMBChanged)
    Q_PROPERTY(QString selectButtonTitle READ selectButtonTitle NOTIFY selectionTotalsChanged)
    Q_PROPERTY(QString fileCountText READ fileCountText NOTIFY filteredFilesChanged)
    Q_PROPERTY(QString selectedSummaryText READ selectedSummaryText NOTIFY selectedFilesChanged)
    Q_PROPERTY(QString deleteConfirmMessage READ deleteConfirmMessage NOTIFY selectionTotalsChanged)
    Q_PROPERTY(QString failureMessage READ failureMessage NOTIFY lastDeleteFailuresChanged)

public:
    enum PageState { Idle, Scanning, Results, Empty };
    Q_ENUM(PageState)

    // What the view model uses of the machine. Unset members take the real ones.
    struct Environment
    {
        // The search's folders, find and clocks (see LargeFileSearch).
        LargeFileSearch::Environment search;
        // Replaces the search as a whole (tests): runs on a pool thread.
        std::function<LargeFileSearch::Outcome(qint64 minBytes, const LargeFileSearch::Progress &onProgress,
                                               const std::atomic<bool> *cancel)>
            runSearch;
        // Moves one file to the Trash through `moves`, the deletion's one
        // batch (into the home trash of `search.home`, the mounts read and
        // the home trash checked once for all its moves); the move's result.
        // Default: the batch's own move. Main thread.
        std::function<Trash::Result(TrashBatch &moves, const QString &path)> moveToTrash = &TrashBatch::move;
        // The 0.3 s reset of the progress; default FlowTimer::makeReal().
        std::shared_ptr<FlowTimer> timer;
        // Shows a file in the file manager; default Workspace::selectFile.
        // Main thread.
        std::function<void(const QString &path)> reveal;
    };

    using CategoryCount = LargeFilesCategoryCount;

    struct DeleteResult
    {
        int deleted = 0;
        int failed = 0;
        qint64 freedBytes = 0; // sizes of the files that moved, and only those
    };

    static constexpr int kResetDelayMs = 300;
    // The spring of a scan's start and end: response 0.5 s, damping 0.8.
    static constexpr double kStateSpringResponse = 0.5;
    static constexpr double kStateSpringDamping = 0.8;

    explicit LargeFilesViewModel(QObject *parent = nullptr);
    explicit LargeFilesViewModel(Environment environment, QObject *parent = nullptr);
    // Cancels a running scan: its find is killed, its results never arrive.
    ~LargeFilesViewModel() override;

    // --- Published state -------------------------------------------------

    // Largest first, as the scan left it; deletion only removes entries.
    const QList<FoundFile> &allFiles() const { return m_allFiles; }
    FileCategory selectedCategory() const { return m_selectedCategory; }
    // Never changes the selection.
    void setSelectedCategory(FileCategory category);
    // May hold ids the filter hides.
    const QSet<QUuid> &selectedFiles() const { return m_selectedFiles; }
    bool isScanning() const { return m_isScanning; }
    double scanProgress() const { return m_scanProgress; }
    QString currentScanPath() const { return m_currentScanPath; }
    int minimumSizeMB() const { return m_minimumSizeMB; }
    // Only sets the threshold; the page starts the rescan.
    void setMinimumSizeMB(int mebibytes);
    bool hasScanned() const { return m_hasScanned; }
    PageState pageState() const;
    StateCurve stateCurve() const { return m_stateCurve; }
    int lastDeleteFailures() const { return m_lastDeleteFailures; }
    // The page's alert sets it back to 0 when it closes.
    void setLastDeleteFailures(int count);

    // --- Derived values --------------------------------------------------

    // The files of allFiles() that belong to the selected kind (by extension
    // key), in list order.
    QList<FoundFile> filteredFiles() const;
    // One entry per kind in declaration order, All covering every file; kinds
    // without files have zeros.
    QList<CategoryCount> categoryCounts() const;
    // Sum of the sizes of the listed files whose id is selected, whatever the
    // filter; ids without a file add nothing.
    qint64 totalSelectedSize() const;
    // totalSelectedSize() as a file-style byte count ("4.2 GB").
    QString totalSelectedSizeString() const;
    int selectedCount() const { return int(m_selectedFiles.size()); }
    bool hasSelection() const { return !m_selectedFiles.isEmpty(); }
    // "N large files found" after a scan, else "Find and remove large files
    // taking up space".
    QString subtitle() const;
    // "No files larger than N MB were found".
    QString emptyText() const;
    // "Deselect All" when the selection has as many ids as filteredFiles()
    // has files, else "Select All".
    QString selectButtonTitle() const;
    // "N files" for filteredFiles().
    QString fileCountText() const;
    // "N selected".
    QString selectedSummaryText() const;
    // "N files (X) will be moved to Trash."
    QString deleteConfirmMessage() const;
    // "Failed to delete M items. Make sure they are not in use." for the last
    // deletion's failures; empty when there were none.
    QString failureMessage() const;

    // --- Operations --------------------------------------------------------

    // Starts a scan with the current threshold: cancels the running one (its
    // find is killed) and a pending progress reset, then sets isScanning,
    // progress 0, no files, no selection and "Searching files...". Reports
    // set currentScanPath and scanProgress = min(count / 200, 0.95). The end
    // sets allFiles, isScanning false, progress 1.0 and hasScanned, and 0.3 s
    // later progress 0. A search that could not run ends with its error
    // logged at error level, isScanning false, progress 0 and hasScanned
    // false: the idle page, also after earlier scans. Returns at once.
    Q_INVOKABLE void startScan();
    // The size picker: a new threshold, which starts a scan at once when a
    // scan has finished before (before that it only sets the threshold).
    // Choosing the current value changes nothing.
    Q_INVOKABLE void chooseMinimumSize(int mebibytes);
    // Adds `id` to the selection or takes it out.
    void toggleFile(const QUuid &id);
    Q_INVOKABLE void toggleFile(const QString &id);
    Q_INVOKABLE bool isSelected(const QString &id) const;
    // Opens the file manager on the listed file `id` with the file selected;
    // ids without a file do nothing. Never touches the file.
    Q_INVOKABLE void reveal(const QString &id) const;
    // Replaces the selection with the ids of filteredFiles().
    Q_INVOKABLE void selectAll();
    Q_INVOKABLE void deselectAll();
    // The select button: deselectAll() when the counts match (the test of
    // selectButtonTitle, made at click time), else selectAll().
    Q_INVOKABLE void toggleSelectAll();
    // Moves each selected file to the Trash, synchronously. Files that moved
    // leave the list and the selection; a file that did not move stays listed
    // and selected unless it no longer exists at all. Selected ids without a
    // file are dropped from the selection. Sets lastDeleteFailures. Never
    // removes anything outright.
    DeleteResult deleteSelected();
    Q_INVOKABLE void deleteSelectedFiles() { deleteSelected(); }

signals:
    void allFilesChanged();
    void selectedCategoryChanged();
    void selectedFilesChanged();
    void isScanningChanged();
    void scanProgressChanged();
    void currentScanPathChanged();
    void minimumSizeMBChanged();
    void hasScannedChanged();
    void lastDeleteFailuresChanged();
    void filteredFilesChanged();
    void selectionTotalsChanged();
    void subtitleChanged();
    void pageStateChanged();
    void stateCurveChanged();

private:
    void setAllFiles(QList<FoundFile> files);
    void setSelection(QSet<QUuid> ids);
    void setIsScanning(bool on);
    void setScanProgress(double value);
    void setCurrentScanPath(const QString &text);
    void setHasScanned(bool on);
    // Called after a change of the scan flags or the files and before their
    // signals: when the page state moves, publishes the curve of that move.
    void followPageState();
    void finishScan(QList<FoundFile> files);
    void failScan(const QString &error);

    QStringList selectedFileList() const;

    Environment m_env;
    QString m_homeTrash; // the home trash of each deletion's batch
    Dispatch::Handoff m_back;
    RunGuard m_scans;
    FlowTimer::StepId m_resetStep = 0;

    QList<FoundFile> m_allFiles;
    FileCategory m_selectedCategory = FileCategory::All;
    QSet<QUuid> m_selectedFiles;
    bool m_isScanning = false;
    double m_scanProgress = 0;
    QString m_currentScanPath;
    int m_minimumSizeMB = 100;
    bool m_hasScanned = false;
    int m_lastDeleteFailures = 0;

    // The page state as last followed, with the flags it was reached with.
    PageState m_shownState = Idle;
    bool m_shownScanning = false;
    bool m_shownHasScanned = false;
    StateCurve m_stateCurve = StateCurve::spring(kStateSpringResponse, kStateSpringDamping);
};
