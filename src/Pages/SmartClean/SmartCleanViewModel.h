#pragma once

#include "AppState.h"
#include "Models/CleanableItem.h"
#include "Pages/SmartClean/SmartCleanDisplay.h"
#include "Pages/SmartClean/SmartCleanParticleModel.h"
#include "Pages/SmartClean/SmartCleanRuns.h"
#include "Pages/SmartClean/SmartCleanSelection.h"
#include "Pages/SmartClean/SmartCleanStatus.h"
#include "Platform/FlowTimer.h"
#include "Services/Cleaner/CleanResult.h"
#include "Utilities/StateCurve.h"
#include <QtQml/qqmlregistration.h>

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

// The state of one Smart Clean page: the last scan's results, the user's
// selection of files and the rules for changing it, and the runs of a scan and
// a clean through the cleaning engine (SmartCleanRuns: a run that a newer one
// replaced, or that ends after the page has gone, reaches nothing here).
//
// The page creates one in QML and it dies with the page; it cleans with the
// engine its Environment names, else the one of the QML engine that made it
// (EngineEnvironment), else the shared service.
//
// It also publishes the page's flow (SmartCleanFlow: the page state with the
// header buttons' actions, the simulated scan progress, the clean progress,
// the particles and every delayed step between them, on a FlowTimer that
// tests step by hand). QML maps the state to a view and animates the values
// with the curve each one names. The selection's rules are
// SmartCleanSelection's, the error banner and the last scan's record
// SmartCleanStatus's, the texts SmartCleanDisplay's.
//
// Main thread only. Every write of a published property emits its change
// signal, also when the value stays the same.
class SmartCleanFlow;

class SmartCleanViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    // Published state.
    Q_PROPERTY(QList<CleanableItem> scanResults READ scanResults NOTIFY scanResultsChanged)
    Q_PROPERTY(QStringList selectedFileIDs READ selectedFileIDList WRITE setSelectedFileIDList NOTIFY selectedFileIDsChanged)
    Q_PROPERTY(bool isScanning READ isScanning NOTIFY isScanningChanged)
    Q_PROPERTY(bool isCleaning READ isCleaning NOTIFY isCleaningChanged)
    Q_PROPERTY(QString currentScanPath READ currentScanPath NOTIFY currentScanPathChanged)
    Q_PROPERTY(qint64 cleanedBytes READ cleanedBytes WRITE setCleanedBytes NOTIFY cleanedBytesChanged)
    // The message, empty while there is none.
    Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY errorMessageChanged)
    Q_PROPERTY(bool hasError READ hasError WRITE setHasError NOTIFY hasErrorChanged)
    // The date, invalid before the first completed scan.
    Q_PROPERTY(QDateTime lastScanDate READ lastScanDateValue NOTIFY lastScanDateChanged)
    Q_PROPERTY(qint64 lastScanTotalBytes READ lastScanTotalBytes NOTIFY lastScanTotalBytesChanged)

    // Derived from the state above.
    Q_PROPERTY(QList<CleanableItem> safeItems READ safeItems NOTIFY scanResultsChanged)
    Q_PROPERTY(QList<CleanableItem> cautionItems READ cautionItems NOTIFY scanResultsChanged)
    Q_PROPERTY(QList<CleanableItem> unsafeItems READ unsafeItems NOTIFY scanResultsChanged)
    Q_PROPERTY(qint64 totalCleanableBytes READ totalCleanableBytes NOTIFY totalCleanableBytesChanged)
    Q_PROPERTY(QString totalCleanableBytesText READ totalCleanableBytesText NOTIFY totalCleanableBytesChanged)
    Q_PROPERTY(QString cleanedBytesText READ cleanedBytesText NOTIFY cleanedBytesChanged)
    // "Clean (<totalCleanableBytes as a file-style byte count>)".
    Q_PROPERTY(QString cleanButtonTitle READ cleanButtonTitle NOTIFY totalCleanableBytesChanged)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY selectedFileIDsChanged)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectedFileIDsChanged)
    // Goes up by one at every write of the selection. Bindings that call
    // isSelected() and the other selection queries read it so that they are
    // evaluated again when the selection changes.
    Q_PROPERTY(int selectionRevision READ selectionRevision NOTIFY selectedFileIDsChanged)
    // True while hasError is set and there is a message to show.
    Q_PROPERTY(bool showsErrorBanner READ showsErrorBanner NOTIFY showsErrorBannerChanged)

    // The page's flow.
    Q_PROPERTY(PageState pageState READ pageState NOTIFY pageStateChanged)
    // The spring of the latest state change (a kit StateCurve, always
    // animated); changes before pageState does.
    Q_PROPERTY(StateCurve stateSpring READ stateSpring NOTIFY stateSpringChanged)
    Q_PROPERTY(bool includeBrowserData READ includeBrowserData WRITE setIncludeBrowserData NOTIFY includeBrowserDataChanged)
    // Simulated scan progress, 0 to 1, and the curve its latest change is
    // drawn with.
    Q_PROPERTY(double scanProgress READ scanProgress NOTIFY scanProgressChanged)
    Q_PROPERTY(ProgressCurve scanProgressCurve READ scanProgressCurve NOTIFY scanProgressChanged)
    // The clean's fraction and the recorded bytes of the files handled so
    // far (each change drawn with a spring of 0.3 s and 0.7).
    Q_PROPERTY(double cleanProgress READ cleanProgress NOTIFY cleanProgressChanged)
    Q_PROPERTY(qint64 cleaningBytes READ cleaningBytes NOTIFY cleanProgressChanged)
    // False until 0.1 s after appear(); the idle emblem grows and its texts
    // come in when it turns true.
    Q_PROPERTY(bool appeared READ appeared NOTIFY appearedChanged)
    // The done check's pop: Pop when the done state begins, Settle 0.3 s later.
    Q_PROPERTY(CheckPhase doneCheckPhase READ doneCheckPhase NOTIFY doneCheckPhaseChanged)
    Q_PROPERTY(SmartCleanParticleModel *particles READ particles CONSTANT)
    // The shared state whose session total of cleaned bytes a clean that
    // reaches the done state adds to; null: nothing is added.
    Q_PROPERTY(AppState *state READ state WRITE setState NOTIFY stateChanged)

public:
    enum class PageState { Idle, Scanning, Results, Cleaning, Done };
    Q_ENUM(PageState)
    // None: set at once; EaseOut: 0.15 s ease-out (a tick); Spring: the
    // state spring (the end of a scan).
    enum class ProgressCurve { None, EaseOut, Spring };
    Q_ENUM(ProgressCurve)
    enum class CheckPhase { Hidden, Pop, Settle };
    Q_ENUM(CheckPhase)

    // The flow's delays, in milliseconds.
    static constexpr int kScanTickMs = 150;
    static constexpr int kScanHandOffMs = 300;
    static constexpr int kCleanHandOffMs = 500;
    static constexpr int kParticleLoopMs = 200;
    static constexpr int kAppearMs = 100;
    static constexpr int kCheckSettleMs = 300;
    static constexpr double kScanProgressHalt = 0.95;

    // What the flow uses besides the engine. Unset members take the real ones.
    struct Environment
    {
        // Every delayed step of the flow and the particles; default FlowTimer::makeReal().
        std::shared_ptr<FlowTimer> timer;
        // Uniform in [0, 1]: the scan ticks' increments and the particles;
        // default QRandomGenerator::global().
        std::function<double()> random;
        // The engine scans and cleans go to; null: see the class comment.
        // Outlives the view model.
        CleanerEngine *cleaner = nullptr;
    };

    using ScanCompletion = std::function<void(bool found)>;
    using CleanProgress = std::function<void(double fraction, qint64 bytes)>;
    using CleanCompletion = std::function<void(qint64 bytesFreed)>;

    explicit SmartCleanViewModel(QObject *parent = nullptr);
    explicit SmartCleanViewModel(Environment environment, QObject *parent = nullptr);
    // Drops every pending step of the flow.
    ~SmartCleanViewModel() override;

    // --- The page's flow (main thread; none of these ever blocks) ---------

    PageState pageState() const;
    StateCurve stateSpring() const;
    bool includeBrowserData() const;
    void setIncludeBrowserData(bool on);
    double scanProgress() const;
    ProgressCurve scanProgressCurve() const;
    double cleanProgress() const;
    qint64 cleaningBytes() const;
    bool appeared() const;
    CheckPhase doneCheckPhase() const;
    SmartCleanParticleModel *particles() const { return m_particles; }
    AppState *state() const { return m_state; }
    void setState(AppState *state);

    // The page was built: 0.1 s later `appeared` turns true. A second call
    // does nothing.
    Q_INVOKABLE void appear();
    // "Scan Now" (idle only; elsewhere nothing happens): progress 0, state
    // scanning, a tick every 0.15 s that adds 0.01 to 0.04 up to 0.95, and a
    // scan with includeBrowserData. The scan's completion sets the progress
    // to 1 and, 0.3 s later, the state to results (items found) or idle,
    // whatever the state is by then, unless a newer scan has started.
    Q_INVOKABLE void scanNow();
    // "Cancel" while scanning: asks the engine to stop and shows idle at once.
    Q_INVOKABLE void cancelScan();
    // "Cancel" in results and "Scan Again" when done: idle at once; results
    // and selection stay until the next scan. Nothing in other states.
    Q_INVOKABLE void returnToIdle();
    // The clean button (results only, with a non-empty selection; else
    // nothing): empties the particles, state cleaning with progress 0, a
    // particle at once and one every 0.2 s while cleaning, and the clean.
    // 0.5 s after the clean ends the particles are emptied and the state is
    // results after a failure, else done with cleanedBytes = the bytes freed.
    Q_INVOKABLE void startCleaning();
    // "Cancel" while cleaning: asks the engine to stop; the page stays in
    // cleaning until the engine ends the clean.
    Q_INVOKABLE void cancelCleaning();

    // --- Published state -------------------------------------------------

    const QList<CleanableItem> &scanResults() const { return m_scanResults; }
    const QSet<QUuid> &selectedFileIDs() const { return m_selection.ids(); }
    // Replaces the whole selection (the results view's "Deselect All" writes
    // the empty set this way).
    void setSelectedFileIDs(const QSet<QUuid> &ids) { writeSelection(ids); }
    // See SmartCleanStatus.
    bool isScanning() const { return m_status->isScanning(); }
    bool isCleaning() const { return m_status->isCleaning(); }
    QString currentScanPath() const { return m_status->currentScanPath(); }
    // Written by the page only, when it shows its done state.
    qint64 cleanedBytes() const { return m_cleanedBytes; }
    void setCleanedBytes(qint64 bytes);
    std::optional<QString> errorMessage() const { return m_status->errorMessage(); }
    bool hasError() const { return m_status->hasError(); }
    void setHasError(bool on) { m_status->setHasError(on); }
    std::optional<QDateTime> lastScanDate() const { return m_status->lastScanDate(); }
    qint64 lastScanTotalBytes() const { return m_status->lastScanTotalBytes(); }

    // --- Derived values (computed on every read) ---------------------------

    // Items whose dominant safety is safe / caution / unsafe, in result order.
    QList<CleanableItem> safeItems() const { return SmartCleanDisplay::section(m_scanResults, SafetyLevel::Safe); }
    QList<CleanableItem> cautionItems() const
    {
        return SmartCleanDisplay::section(m_scanResults, SafetyLevel::Caution);
    }
    QList<CleanableItem> unsafeItems() const { return SmartCleanDisplay::section(m_scanResults, SafetyLevel::Unsafe); }
    // Sum of the sizes of the result files whose id is selected; ids that
    // match no file add nothing.
    qint64 totalCleanableBytes() const { return m_selection.totalBytes(m_scanResults); }

    // --- Operations --------------------------------------------------------

    // Asks the engine to stop the running scan or clean. Nothing else changes:
    // the engine's own completion reports the end.
    Q_INVOKABLE void cancel() { m_runs->cancel(); }

    // Starts a scan: clears the error, the results and the selection, and
    // calls the engine. `completion` runs once on the main thread with true
    // when the scan found at least one item. It never runs when this object is
    // gone by then, or when a newer scan has been started since.
    void startScan(bool includeBrowserData, ScanCompletion completion);
    // QML form: the result arrives as scanCompleted(found).
    Q_INVOKABLE void startScan(bool includeBrowserData);

    // Flips the membership of `fileID` in the selection, whatever its safety
    // level and whether or not it belongs to the results. `itemID` is
    // accepted and not used.
    void toggleFile(const QUuid &fileID, const QUuid &itemID);
    // Adds the safe and caution files of the first item with `itemID`, one
    // file (and one change signal) at a time; unsafe files are never added.
    void selectCategory(const QUuid &itemID);
    // Removes every file of the first item with `itemID`, one at a time.
    void deselectCategory(const QUuid &itemID);
    // Replaces the selection by every safe file of the results, whatever the
    // safety of the item holding it.
    Q_INVOKABLE void selectAllSafe() { writeSelection(SmartCleanSelection::allSafe(m_scanResults)); }
    // Empties the selection.
    Q_INVOKABLE void deselectAll() { writeSelection({}); }

    // Cleans the selected files in result order. `onProgress(fraction, bytes)`
    // runs on the main thread after each file the engine handles, where bytes
    // is the sum of the sizes the scan recorded for the files handled so far;
    // `completion(bytesFreed)` runs once on the main thread (0 after a failure
    // or with nothing to clean, in which case it runs at once and the engine
    // is not called). A success empties the results and the selection; a
    // failure keeps them and sets the error. Neither callback runs once this
    // object is gone.
    void cleanSelectedWithProgress(CleanProgress onProgress, CleanCompletion completion);
    // QML form: progress arrives as cleanProgressed(fraction, bytes), the end
    // as cleanCompleted(bytesFreed).
    Q_INVOKABLE void cleanSelected();

    // --- QML helpers (ids are the records' idString texts; an unparsable one
    // matches nothing) -------------------------------------------------------

    Q_INVOKABLE void toggleFile(const QString &fileID, const QString &itemID)
    {
        toggleFile(QUuid::fromString(fileID), QUuid::fromString(itemID));
    }
    Q_INVOKABLE void selectCategory(const QString &itemID) { selectCategory(QUuid::fromString(itemID)); }
    Q_INVOKABLE void deselectCategory(const QString &itemID) { deselectCategory(QUuid::fromString(itemID)); }
    Q_INVOKABLE bool isSelected(const QString &fileID) const { return m_selection.contains(QUuid::fromString(fileID)); }
    // Number of files of the item that are selected.
    Q_INVOKABLE int selectedCountIn(const QString &itemID) const;
    // False for an item without files; true when the item has no file that
    // is not unsafe; else whether every such file is selected.
    Q_INVOKABLE bool isAllSelectedIn(const QString &itemID) const;

signals:
    void scanResultsChanged();
    void selectedFileIDsChanged();
    void isScanningChanged();
    void isCleaningChanged();
    void currentScanPathChanged();
    void cleanedBytesChanged();
    void errorMessageChanged();
    void hasErrorChanged();
    void lastScanDateChanged();
    void lastScanTotalBytesChanged();
    void totalCleanableBytesChanged();
    void showsErrorBannerChanged();
    void stateSpringChanged();
    void pageStateChanged();
    void stateChanged();
    void includeBrowserDataChanged();
    void scanProgressChanged();
    void cleanProgressChanged();
    void appearedChanged();
    void doneCheckPhaseChanged();

    // Results of the QML forms of startScan() and cleanSelected().
    void scanCompleted(bool found);
    void cleanProgressed(double fraction, qint64 bytes);
    void cleanCompleted(qint64 bytesFreed);

private:
    void setScanResults(const QList<CleanableItem> &items);
    void writeSelection(const QSet<QUuid> &ids);
    void notifySelection();
    void finishScan(const QList<CleanableItem> &items, const ScanCompletion &completion);
    void finishClean(const CleanResult &result, const CleanCompletion &completion);
    CleanerEngine &engine() const;

    QStringList selectedFileIDList() const { return m_selection.idTexts(); }
    void setSelectedFileIDList(const QStringList &ids) { writeSelection(SmartCleanSelection::fromIdTexts(ids)); }
    QString errorMessageText() const { return errorMessage().value_or(QString()); }
    QDateTime lastScanDateValue() const { return lastScanDate().value_or(QDateTime()); }
    QString totalCleanableBytesText() const { return SmartCleanDisplay::sizeText(totalCleanableBytes()); }
    QString cleanedBytesText() const { return SmartCleanDisplay::sizeText(m_cleanedBytes); }
    QString cleanButtonTitle() const { return SmartCleanDisplay::cleanButtonTitle(totalCleanableBytes()); }
    int selectedCount() const { return m_selection.count(); }
    bool hasSelection() const { return !m_selection.isEmpty(); }
    int selectionRevision() const { return m_selectionRevision; }
    bool showsErrorBanner() const { return m_status->showsErrorBanner(); }

    QList<CleanableItem> m_scanResults;
    SmartCleanSelection m_selection;
    qint64 m_cleanedBytes = 0;
    QPointer<AppState> m_state;
    SmartCleanStatus *m_status = nullptr;

    int m_selectionRevision = 0;

    Environment m_env;
    std::unique_ptr<SmartCleanRuns> m_runs;
    SmartCleanParticleModel *m_particles = nullptr;
    // Last: its steps and callbacks reach the members above.
    std::unique_ptr<SmartCleanFlow> m_flow;
};
