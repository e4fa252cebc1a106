/*
 * Drives the Large Files page. startScan runs LargeFileSearch on a pool thread, and its progress
 * reports and final list return through m_back. RunGuard tickets drop whatever belongs to an older
 * scan. The private setters each emit their signals, and the scan-flag and file setters call
 * followPageState first, so stateCurve is published before pageState changes. Selection is a set
 * of ids kept apart from the file list, and deleteSelected reconciles the two after moving files
 * to the Trash.
 */
#include "Pages/LargeFiles/LargeFilesViewModel.h"

#include "Platform/Format.h"
#include "Platform/HomeFolders.h"
#include "Platform/Log.h"
#include "Platform/TrashBatch.h"

#include <QDesktopServices>
#include <QFile>

#include <algorithm>
#include <utility>
#include <sys/stat.h>

namespace {

// The progress a report stands for: 0.005 per path, at most 0.95.
double progressFor(qint64 count)
{
    // count / 200, capped. For example, 150 paths give 0.75, and 190 or more paths give 0.95.
    return std::min(double(count) / 100.0 * 0.5, 0.95);
}

bool stillExists(const QString &path)
{
    struct stat st;
    // lstat does not follow links, so a dangling symbolic link still counts as existing.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

} // namespace

LargeFilesViewModel::LargeFilesViewModel(QObject *parent)
    : LargeFilesViewModel(Environment(), parent)
{
}

LargeFilesViewModel::LargeFilesViewModel(Environment environment, QObject *parent)
    : QObject(parent)
    , m_env(std::move(environment))
    , m_back(this)
{
    if (!m_env.runSearch) {
        // The search is built once from m_env.search and held by shared_ptr, so every copy of this
        // function, including the one a pool thread runs, keeps it alive on its own.
        m_env.runSearch = [search = std::make_shared<const LargeFileSearch>(m_env.search)](
                              qint64 minBytes, const LargeFileSearch::Progress &onProgress,
                              const std::atomic<bool> *cancel) { return search->run(minBytes, onProgress, cancel); };
    }
    // An empty home path in the search's folders falls back to the system's HomeFolders.
    m_homeTrash = HomeFolders(m_env.search.home.home.isEmpty() ? HomeFolders::Environment::system() : m_env.search.home)
                      .homeTrash();
    if (!m_env.timer)
        m_env.timer = FlowTimer::makeReal();
    if (!m_env.reveal)
        m_env.reveal = [](const QString &path) {
            Workspace::Environment desktop;
            desktop.openUrl = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
            Workspace(std::move(desktop)).selectFile(path);
        };
}

LargeFilesViewModel::PageState LargeFilesViewModel::pageState() const
{
    if (m_isScanning)
        return Scanning;
    if (!m_hasScanned)
        return Idle;
    return m_allFiles.isEmpty() ? Empty : Results;
}

void LargeFilesViewModel::chooseMinimumSize(int mebibytes)
{
    // The early return leaves the value alone, so it emits no signal and starts no rescan.
    if (mebibytes == m_minimumSizeMB)
        return;
    setMinimumSizeMB(mebibytes);
    if (m_hasScanned)
        startScan();
}

LargeFilesViewModel::~LargeFilesViewModel() = default;

// --- Published state -------------------------------------------------------

void LargeFilesViewModel::setSelectedCategory(FileCategory category)
{
    // Emits even when the category is unchanged.
    m_selectedCategory = category;
    emit selectedCategoryChanged();
    emit filteredFilesChanged();
    emit selectionTotalsChanged(); // the select button compares with the shown files
}

void LargeFilesViewModel::setMinimumSizeMB(int mebibytes)
{
    m_minimumSizeMB = mebibytes;
    emit minimumSizeMBChanged();
}

void LargeFilesViewModel::setLastDeleteFailures(int count)
{
    m_lastDeleteFailures = count;
    emit lastDeleteFailuresChanged();
}

void LargeFilesViewModel::setAllFiles(QList<FoundFile> files)
{
    m_allFiles = std::move(files);
    // followPageState sees the new list before pageStateChanged is emitted, so stateCurve is
    // already current when the page reacts.
    followPageState();
    emit allFilesChanged();
    emit filteredFilesChanged();
    emit selectionTotalsChanged();
    emit subtitleChanged();
    emit pageStateChanged();
}

void LargeFilesViewModel::setSelection(QSet<QUuid> ids)
{
    m_selectedFiles = std::move(ids);
    emit selectedFilesChanged();
    emit selectionTotalsChanged();
}

void LargeFilesViewModel::setIsScanning(bool on)
{
    m_isScanning = on;
    followPageState();
    emit isScanningChanged();
    emit pageStateChanged();
}

void LargeFilesViewModel::setScanProgress(double value)
{
    m_scanProgress = value;
    emit scanProgressChanged();
}

void LargeFilesViewModel::setCurrentScanPath(const QString &text)
{
    m_currentScanPath = text;
    emit currentScanPathChanged();
}

void LargeFilesViewModel::setHasScanned(bool on)
{
    m_hasScanned = on;
    followPageState();
    emit hasScannedChanged();
    emit subtitleChanged();
    emit pageStateChanged();
}

void LargeFilesViewModel::followPageState()
{
    const PageState now = pageState();
    if (now == m_shownState)
        return;
    // This compares the flags with those the last shown state was reached with. Emptying the list
    // by deletion moves Results to Empty with both flags unchanged, so the curve is none.
    const bool scanMoved = m_isScanning != m_shownScanning || m_hasScanned != m_shownHasScanned;
    m_shownState = now;
    m_shownScanning = m_isScanning;
    m_shownHasScanned = m_hasScanned;
    const StateCurve curve = scanMoved ? StateCurve::spring(kStateSpringResponse, kStateSpringDamping) : StateCurve::none();
    // An unchanged curve emits nothing, even though the state moved.
    if (curve == m_stateCurve)
        return;
    m_stateCurve = curve;
    emit stateCurveChanged();
}

// --- Derived values --------------------------------------------------------

QList<FoundFile> LargeFilesViewModel::filteredFiles() const
{
    // All needs no belongs() test and returns the whole list.
    if (m_selectedCategory == FileCategory::All)
        return m_allFiles;
    QList<FoundFile> out;
    for (const FoundFile &file : m_allFiles) {
        if (belongs(file.key(), m_selectedCategory))
            out.append(file);
    }
    return out;
}

QList<LargeFilesViewModel::CategoryCount> LargeFilesViewModel::categoryCounts() const
{
    QList<CategoryCount> out;
    // One zeroed entry per kind first, so kinds without files still appear.
    for (FileCategory category : allFileCategories())
        out.append({category, 0, 0});
    for (const FoundFile &file : m_allFiles) {
        // The key is computed once per file, and a file adds to every kind it belongs to.
        const QString key = file.key();
        for (CategoryCount &entry : out) {
            if (belongs(key, entry.category)) {
                ++entry.count;
                entry.totalBytes += file.size;
            }
        }
    }
    return out;
}

qint64 LargeFilesViewModel::totalSelectedSize() const
{
    qint64 total = 0;
    // This walks the files, not the selection, so selected ids with no listed file add nothing.
    for (const FoundFile &file : m_allFiles) {
        if (m_selectedFiles.contains(file.id))
            total += file.size;
    }
    return total;
}

QString LargeFilesViewModel::totalSelectedSizeString() const
{
    return Format::byteCount(totalSelectedSize(), Format::ByteStyle::File);
}

QString LargeFilesViewModel::subtitle() const
{
    if (!m_hasScanned)
        return QStringLiteral("Find and remove large files taking up space");
    // This counts every file, not only the filtered ones.
    return QString::number(m_allFiles.size()) + QStringLiteral(" large files found");
}

QString LargeFilesViewModel::emptyText() const
{
    return QStringLiteral("No files larger than ") + QString::number(m_minimumSizeMB) + QStringLiteral(" MB were found");
}

QString LargeFilesViewModel::selectButtonTitle() const
{
    return m_selectedFiles.size() == filteredFiles().size() ? QStringLiteral("Deselect All")
                                                            : QStringLiteral("Select All");
}

QString LargeFilesViewModel::fileCountText() const
{
    return QString::number(filteredFiles().size()) + QStringLiteral(" files");
}

QString LargeFilesViewModel::selectedSummaryText() const
{
    return QString::number(m_selectedFiles.size()) + QStringLiteral(" selected");
}

QString LargeFilesViewModel::deleteConfirmMessage() const
{
    return QString::number(m_selectedFiles.size()) + QStringLiteral(" files (") + totalSelectedSizeString()
        + QStringLiteral(") will be moved to Trash.");
}

QString LargeFilesViewModel::failureMessage() const
{
    // A default QString rather than text, so the page can test for emptiness.
    if (m_lastDeleteFailures == 0)
        return {};
    return Format::printf("Failed to delete %d items. Make sure they are not in use.", m_lastDeleteFailures);
}

// --- Operations ------------------------------------------------------------

void LargeFilesViewModel::startScan()
{
    // Taking a new ticket makes every ticket of earlier scans stale for isCurrent.
    const RunGuard::Ticket run = m_scans.start();
    // A reset still waiting belongs to the scan before; this one starts at 0.
    m_env.timer->cancel(std::exchange(m_resetStep, 0));

    // isScanning goes first, so clearing the files below keeps pageState at Scanning instead of
    // passing through Empty or Idle.
    setIsScanning(true);
    setScanProgress(0);
    setAllFiles({});
    setSelection({});
    setCurrentScanPath(QStringLiteral("Searching files..."));

    // Widened to 64 bits before the multiply, so large thresholds cannot overflow int.
    const qint64 minBytes = qint64(m_minimumSizeMB) * LargeFileSearch::kMebibyte;
    // Reports travel through the hand-off, so they reach this object only
    // while it lives, and are dropped once a newer scan has started.
    const LargeFileSearch::Progress onProgress = [this, back = m_back, run](const QString &text, qint64 count) {
        back.post([this, run, text, count] {
            if (!m_scans.isCurrent(run))
                return;
            setCurrentScanPath(text);
            setScanProgress(progressFor(count));
        });
    };
    Dispatch::run(
        Dispatch::QoS::UserInitiated, this,
        [search = m_env.runSearch, minBytes, onProgress, run] {
            return search(minBytes, onProgress, run.token().flag());
        },
        [this, run](LargeFileSearch::Outcome outcome) {
            // A scan superseded while running returns here and leaves the newer scan's state
            // untouched.
            if (!m_scans.isCurrent(run))
                return;
            if (outcome.ran())
                finishScan(std::move(outcome.files));
            else
                failScan(outcome.error);
        });
}

void LargeFilesViewModel::finishScan(QList<FoundFile> files)
{
    // hasScanned first, so the page goes from scanning straight to its
    // results (or the empty view), never through idle.
    setAllFiles(std::move(files));
    // While isScanning is still true, this and setAllFiles leave pageState at Scanning. Only
    // setIsScanning publishes the move, and it does so with the spring because the flags moved.
    setHasScanned(true);
    setIsScanning(false);
    setScanProgress(1.0);
    // The step id is kept so a scan started within the 0.3 s can cancel this reset.
    m_resetStep = m_env.timer->after(kResetDelayMs, this, [this] {
        m_resetStep = 0;
        setScanProgress(0);
    });
}

void LargeFilesViewModel::failScan(const QString &error)
{
    Log::category(QStringLiteral("large-files")).error(QStringLiteral("Large file search failed: ") + error);
    // The files were cleared when the scan started, so the page ends with no list either way.
    setIsScanning(false);
    setScanProgress(0);
    setHasScanned(false);
}

void LargeFilesViewModel::toggleFile(const QUuid &id)
{
    QSet<QUuid> ids = m_selectedFiles;
    // remove() returns false when the id was absent, and only then is it inserted.
    if (!ids.remove(id))
        ids.insert(id);
    setSelection(std::move(ids));
}

void LargeFilesViewModel::toggleFile(const QString &id)
{
    toggleFile(QUuid::fromString(id));
}

bool LargeFilesViewModel::isSelected(const QString &id) const
{
    return m_selectedFiles.contains(QUuid::fromString(id));
}

void LargeFilesViewModel::reveal(const QString &id) const
{
    const QUuid uuid = QUuid::fromString(id);
    for (const FoundFile &file : m_allFiles) {
        // The first file with the id wins, and a null or unknown id matches nothing.
        if (file.id == uuid) {
            m_env.reveal(file.path);
            return;
        }
    }
}

void LargeFilesViewModel::selectAll()
{
    QSet<QUuid> ids;
    for (const FoundFile &file : filteredFiles())
        ids.insert(file.id);
    setSelection(std::move(ids));
}

void LargeFilesViewModel::deselectAll()
{
    setSelection({});
}

void LargeFilesViewModel::toggleSelectAll()
{
    // The sizes are compared at click time, so a selection holding hidden ids can match the count
    // of shown files.
    if (m_selectedFiles.size() == filteredFiles().size())
        deselectAll();
    else
        selectAll();
}

LargeFilesViewModel::DeleteResult LargeFilesViewModel::deleteSelected()
{
    DeleteResult result;
    QSet<QUuid> moved;
    QSet<QUuid> stillSelected;
    // One batch serves every move of this deletion, all into m_homeTrash.
    TrashBatch moves(m_homeTrash);
    // as_const iterates without detaching the set.
    for (const QUuid &id : std::as_const(m_selectedFiles)) {
        const auto file = std::find_if(m_allFiles.cbegin(), m_allFiles.cend(),
                                       [&id](const FoundFile &f) { return f.id == id; });
        // Ids with no listed file fall into neither set, so the final setSelection drops them.
        if (file == m_allFiles.cend())
            continue;
        if (m_env.moveToTrash(moves, file->path).ok) {
            ++result.deleted;
            // Only successful moves add bytes, while a failure counts even when the file turned
            // out to be gone.
            result.freedBytes += file->size;
            moved.insert(id);
        } else {
            ++result.failed;
            // A file that is still there stays for the user to see and retry;
            // one that is gone has nothing left to show.
            if (stillExists(file->path))
                stillSelected.insert(id);
            else
                moved.insert(id);
        }
    }
    // When nothing left the list, the file signals and page-state follow are skipped.
    if (!moved.isEmpty()) {
        QList<FoundFile> rest;
        for (const FoundFile &file : std::as_const(m_allFiles)) {
            if (!moved.contains(file.id))
                rest.append(file);
        }
        setAllFiles(std::move(rest));
    }
    setSelection(std::move(stillSelected));
    // This is always set, so a clean run resets the failure count to 0.
    setLastDeleteFailures(result.failed);
    return result;
}

// --- QML forms ---------------------------------------------------------------

QStringList LargeFilesViewModel::selectedFileList() const
{
    QStringList out;
    for (const QUuid &id : m_selectedFiles)
        out.append(id.toString(QUuid::WithoutBraces));
    return out;
}
