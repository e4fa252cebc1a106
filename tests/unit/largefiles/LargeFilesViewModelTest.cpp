/*
 * Tests the large-files view model against a search that the test steps by hand. FakeSearch gives
 * each run a queued script of progress reports and results, then holds the run until the test
 * releases it or until the run is cancelled. Harness builds the view model around that search,
 * with a manual timer and a trash move the test can replace. The tests cover how search hits
 * become progress, cancellation by a new scan or by destroying the view model, counts and
 * selection by kind, partial deletion, the size picker, failed searches, and the page-state moves
 * with their animation curve.
 */
#include "Pages/LargeFiles/LargeFilesViewModel.h"

#include "LargeFilesFixture.h"
#include "ManualFlowTimer.h"
#include "Platform/Log.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

using TestSupport::waitUntil;

namespace {

using LargeFilesTest::MiB;

// A search the test drives: each run reports what the test queues and ends
// when the test releases it (or, if asked, when its run is cancelled).
class FakeSearch
{
public:
    // reports are sent in order through onProgress before the run waits. files become the outcome.
    // waitForCancel makes the run end once it is cancelled instead of on a release.
    struct Run
    {
        qint64 minBytes = 0;
        QList<std::pair<QString, qint64>> reports;
        QList<FoundFile> files;
        bool waitForCancel = false;
    };

    // Queues what the next run does. A run ends once a release() is
    // available for it (releases may come before the run starts).
    void queue(Run run)
    {
        // The run function reads the queue from the search's thread under the same mutex.
        std::lock_guard lock(m_mutex);
        m_queued.append(std::move(run));
    }

    // The next run to start could not search, and says so with `error`.
    void failNext(const QString &error)
    {
        std::lock_guard lock(m_mutex);
        m_nextError = error;
    }

    // Releases are counted, so one given before its run starts is not lost; the notify wakes a run
    // that is already waiting.
    void release()
    {
        std::lock_guard lock(m_mutex);
        ++m_releases;
        m_changed.notify_all();
    }

    // The counters are read under the mutex because the runs change them on another thread.
    int started() const
    {
        std::lock_guard lock(m_mutex);
        return m_started;
    }
    int ended() const
    {
        std::lock_guard lock(m_mutex);
        return m_ended;
    }
    qint64 lastMinBytes() const
    {
        std::lock_guard lock(m_mutex);
        return m_lastMinBytes;
    }

    // Returns a callable shaped like runSearch. It captures this, so the FakeSearch must outlive
    // every run. Harness makes sure of that: search is its first member, so it is destroyed last.
    auto function()
    {
        return [this](qint64 minBytes, const LargeFileSearch::Progress &onProgress, const std::atomic<bool> *cancel) {
            Run run;
            QString error;
            {
                std::unique_lock lock(m_mutex);
                // Each run that starts needs a Run queued before it.
                run = m_queued.takeFirst();
                error = std::exchange(m_nextError, QString());
                ++m_started;
                m_lastMinBytes = minBytes;
            }
            // Progress is reported outside the lock, so a callback never blocks queue or release
            // calls from the test thread.
            for (const auto &[text, count] : run.reports)
                onProgress(text, count);
            std::unique_lock lock(m_mutex);
            // Nothing notifies when the cancel flag changes, so the run polls it every 5 ms. After
            // the cancel it sends one more report ("stale", 400) with the lock released, to show
            // whether the view model still takes output from a replaced run.
            if (run.waitForCancel) {
                while (!cancel->load())
                    m_changed.wait_for(lock, std::chrono::milliseconds(5));
                lock.unlock();
                onProgress(QStringLiteral("stale"), 400);
                lock.lock();
            } else {
                // Each run that ends this way uses up one release.
                m_changed.wait(lock, [this] { return m_releases > 0; });
                --m_releases;
            }
            ++m_ended;
            // The outcome always carries run.files, even when an error is set.
            return LargeFileSearch::Outcome{run.files, error};
        };
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    QList<Run> m_queued;
    QString m_nextError;
    int m_releases = 0; // runs allowed to end
    int m_started = 0;
    int m_ended = 0;
    qint64 m_lastMinBytes = 0;
};

using LargeFilesTest::file;

struct Harness
{
    Harness()
    {
        LargeFilesViewModel::Environment env;
        env.search.home.home = QStringLiteral("/nonexistent-home"); // the moves are faked
        env.runSearch = search.function();
        env.timer = timer;
        // Goes through the member, so a test can swap moveToTrash after the view model has been
        // built.
        env.moveToTrash = [this](TrashBatch &, const QString &path) { return moveToTrash(path); };
        vm = std::make_unique<LargeFilesViewModel>(std::move(env));
    }

    ~Harness()
    {
        // Four releases free any run still waiting for one. The view model is then destroyed, and
        // the queues are drained before the search is.
        for (int i = 0; i < 4; ++i)
            search.release();
        vm.reset();
        Dispatch::waitForGlobalQueues();
    }

    // Scans and waits for a list of `files`.
    void scanTo(QList<FoundFile> files)
    {
        // The Run is queued before startScan, and the release can follow at once, because a
        // release given early is kept.
        search.queue({0, {}, std::move(files), false});
        vm->startScan();
        search.release();
        ASSERT_TRUE(waitUntil([this] { return !vm->isScanning(); }));
    }

    FakeSearch search;
    // The timer is shared with the view model, so the test can advance it.
    std::shared_ptr<ManualFlowTimer> timer = std::make_shared<ManualFlowTimer>();
    // By default every move reports success without touching the disk.
    std::function<Trash::Result(const QString &)> moveToTrash = [](const QString &) { Trash::Result ok; ok.ok = true; return ok; };
    std::unique_ptr<LargeFilesViewModel> vm;
};

} // namespace

TEST(LargeFilesViewModel, AScanClimbsByHitsToAtMost095ThenShows1AndResets300MsLater)
{
    Harness h;
    // 1000 MB becomes 1000 × 1'048'576 = 1'048'576'000 bytes for the search, as checked below.
    h.vm->setMinimumSizeMB(1000);
    QList<std::pair<QString, qint64>> reports = {{"/h/Movies/a.mov", 1}, {"/h/Movies/b.mov", 2}, {"", 100},
                                                 {"c.mov", 189}, {"d.mov", 190}, {"e.mov", 300}};
    h.search.queue({0, reports, {file("/h/a.mov", 3'000'000'000)}, false});
    QList<double> progress;
    QObject::connect(h.vm.get(), &LargeFilesViewModel::scanProgressChanged,
                     [&] { progress.append(h.vm->scanProgress()); });

    h.vm->startScan();
    EXPECT_TRUE(h.vm->isScanning());
    // Before any report the path shows a placeholder text and progress is zero.
    EXPECT_EQ(h.vm->currentScanPath(), QStringLiteral("Searching files..."));
    EXPECT_EQ(h.vm->scanProgress(), 0.0);
    // Waits for the last report, so every progress value has arrived.
    ASSERT_TRUE(waitUntil([&] { return h.vm->currentScanPath() == QStringLiteral("e.mov"); }));
    EXPECT_TRUE(h.vm->isScanning());
    EXPECT_EQ(h.search.lastMinBytes(), 1'048'576'000);
    // The first 0.0 comes from the start of the scan. After that each report gives its hit count ×
    // 0.005, capped at 0.95: 1 gives 0.005, 100 gives 0.5, 189 gives 0.945, and 190 and 300 both
    // give 0.95. The signal still fires at the cap.
    EXPECT_EQ(progress, (QList<double>{0.0, 0.005, 0.01, 0.5, 0.945, 0.95, 0.95}));

    h.search.release();
    ASSERT_TRUE(waitUntil([&] { return !h.vm->isScanning(); }));
    // Only the end of the scan sets progress to 1.0.
    EXPECT_EQ(h.vm->scanProgress(), 1.0);
    EXPECT_TRUE(h.vm->hasScanned());
    EXPECT_EQ(h.vm->allFiles().size(), 1);
    EXPECT_EQ(h.vm->currentScanPath(), QStringLiteral("e.mov")); // kept after the scan
    // Progress goes back to 0 after exactly 300 ms: it is still 1.0 at 299 ms, 0 at 300 ms, and
    // then no timer is left.
    h.timer->advance(299);
    EXPECT_EQ(h.vm->scanProgress(), 1.0);
    h.timer->advance(1);
    EXPECT_EQ(h.vm->scanProgress(), 0.0);
    EXPECT_EQ(h.timer->pending(), 0);
}

TEST(LargeFilesViewModel, ANewScanCancelsTheOldOneAndDropsWhatItStillSends)
{
    Harness h;
    h.scanTo({file("/h/old.mkv", 200 * MiB)});
    // One file is selected, so the test can see the next scan clear the selection.
    h.vm->toggleFile(h.vm->allFiles().first().id);
    // The next scan is replaced while it runs; the one after finishes.
    h.search.queue({0, {{"/h/first.mkv", 1}}, {file("/h/stale.mkv", 900 * MiB)}, true});
    h.vm->startScan();
    // Starting a scan empties the list and the selection at once, before the search reports
    // anything.
    EXPECT_TRUE(h.vm->allFiles().isEmpty());
    EXPECT_TRUE(h.vm->selectedFiles().isEmpty());
    EXPECT_EQ(h.timer->pending(), 0); // the last scan's reset is dropped
    EXPECT_EQ(h.vm->scanProgress(), 0.0);
    ASSERT_TRUE(waitUntil([&] { return h.vm->currentScanPath() == QStringLiteral("/h/first.mkv"); }));

    // The third run is queued. Starting it cancels the second run, which then ends through its
    // cancel path.
    h.search.queue({0, {}, {file("/h/new.mkv", 300 * MiB)}, false});
    h.vm->startScan();
    h.search.release();
    // Three runs have ended: the first scan, the cancelled one and the new one.
    ASSERT_TRUE(waitUntil([&] { return h.search.ended() == 3 && !h.vm->isScanning(); }));
    // The queues are drained and events processed, so anything the cancelled run posted, its stale
    // report and its 900 MiB file, is delivered before the checks.
    ASSERT_TRUE(Dispatch::waitForGlobalQueues(10'000));
    QCoreApplication::processEvents(); // whatever the replaced run posted
    ASSERT_EQ(h.vm->allFiles().size(), 1);
    EXPECT_EQ(h.vm->allFiles().first().name, QStringLiteral("new.mkv"));
    // The stale report from the cancelled run did not become the shown path.
    EXPECT_NE(h.vm->currentScanPath(), QStringLiteral("stale"));
    EXPECT_EQ(h.vm->scanProgress(), 1.0);
}

TEST(LargeFilesViewModel, ThePagesDeathCancelsItsScan)
{
    // Kept on the heap, so the view model can be destroyed while the fake search is still there to
    // count the run's end.
    auto h = std::make_unique<Harness>();
    h->search.queue({0, {}, {}, true});
    h->vm->startScan();
    ASSERT_TRUE(waitUntil([&] { return h->search.started() == 1; }));
    h->vm.reset();
    // Destroying the view model cancels its running search: the run ends without any release.
    EXPECT_TRUE(waitUntil([&] { return h->search.ended() == 1; }));
}

TEST(LargeFilesViewModel, CountsKindsAndSelectsWithinTheShownKind)
{
    Harness h;
    QSignalSpy countsSpy(h.vm.get(), &LargeFilesViewModel::allFilesChanged);
    for (FileCategory category : allFileCategories()) {
        h.vm->setSelectedCategory(category);
        // Before any scan, every kind shows no files.
        EXPECT_TRUE(h.vm->filteredFiles().isEmpty());
    }
    for (const auto &entry : h.vm->categoryCounts())
        EXPECT_TRUE(entry.count == 0 && entry.totalBytes == 0);
    // Seven entries: All first, then the six kinds in the fixed order shown below.
    EXPECT_EQ(h.vm->categoryCounts().size(), 7);
    h.vm->setSelectedCategory(FileCategory::All);

    // small.MKV counts as a video despite its upper-case extension.
    h.scanTo({file("/h/big.mp4", 3'000'000'000), file("/h/small.MKV", 1'000'000'000), file("/h/doc.pdf", 200'000'000)});
    QList<std::tuple<FileCategory, int, qint64>> counts;
    for (const auto &entry : h.vm->categoryCounts())
        counts.append({entry.category, entry.count, entry.totalBytes});
    // All sums every file, and kinds with no file are still listed with zero count and size.
    EXPECT_EQ(counts, (QList<std::tuple<FileCategory, int, qint64>>{
                          {FileCategory::All, 3, 4'200'000'000},
                          {FileCategory::Videos, 2, 4'000'000'000},
                          {FileCategory::Audios, 0, 0},
                          {FileCategory::Images, 0, 0},
                          {FileCategory::Documents, 1, 200'000'000},
                          {FileCategory::Archives, 0, 0},
                          {FileCategory::Other, 0, 0},
                      }));
    // What a chip shows of its kind: its name, the count and the size in file style.
    QList<std::tuple<QString, QString, QString>> chips;
    for (const LargeFilesCategoryCount &entry : h.vm->categoryCounts())
        chips.append({entry.title(), entry.countText(), entry.totalSizeText()});
    EXPECT_EQ(chips.at(0), std::make_tuple(QStringLiteral("All Files"), QStringLiteral("3"), QStringLiteral("4.2 GB")));
    // An empty kind shows its size as "Zero KB".
    EXPECT_EQ(chips.at(2), std::make_tuple(QStringLiteral("Audio"), QStringLiteral("0"), QStringLiteral("Zero KB")));
    EXPECT_EQ(h.vm->subtitle(), QStringLiteral("3 large files found"));

    const QUuid pdf = h.vm->allFiles().at(2).id;
    h.vm->setSelectedCategory(FileCategory::Videos);
    h.vm->selectAll();
    // selectAll under Videos selects only the two videos.
    EXPECT_EQ(h.vm->selectedCount(), 2);
    EXPECT_EQ(h.vm->selectButtonTitle(), QStringLiteral("Deselect All"));
    // Another kind keeps the selection, and the total still counts it.
    h.vm->setSelectedCategory(FileCategory::Images);
    EXPECT_EQ(h.vm->selectedCount(), 2);
    EXPECT_EQ(h.vm->totalSelectedSize(), 4'000'000'000);
    EXPECT_EQ(h.vm->totalSelectedSizeString(), QStringLiteral("4 GB"));
    EXPECT_EQ(h.vm->selectButtonTitle(), QStringLiteral("Select All"));
    h.vm->setSelectedCategory(FileCategory::Documents);
    h.vm->selectAll();
    // selectAll under Documents leaves only the PDF selected; the videos' selection is dropped.
    EXPECT_EQ(h.vm->selectedFiles(), QSet<QUuid>{pdf});
    // 200'000'000 bytes shows as "200 MB", and the count is not made singular.
    EXPECT_EQ(h.vm->deleteConfirmMessage(), QStringLiteral("1 files (200 MB) will be moved to Trash."));
    // toggleFile also takes the id as a string without braces.
    h.vm->toggleFile(pdf.toString(QUuid::WithoutBraces));
    EXPECT_FALSE(h.vm->hasSelection());
    h.vm->setSelectedCategory(FileCategory::Archives);
    EXPECT_EQ(h.vm->selectButtonTitle(), QStringLiteral("Deselect All")); // 0 of 0
    h.vm->toggleSelectAll();
    // With no file shown, toggling select-all leaves the selection empty.
    EXPECT_FALSE(h.vm->hasSelection());
}

TEST(LargeFilesViewModel, AFileThatDoesNotMoveStaysListedSelectedAndUncounted)
{
    TestSupport::FixtureTree tree;
    // A real trash folder; a moved file lands under its "files" folder, as checked below.
    const QString trash = tree.mkdir(QStringLiteral("data/Trash"));
    const QString big = tree.write(QStringLiteral("home/Videos/big.mp4"), "v");
    const QString busy = tree.write(QStringLiteral("home/Videos/busy.mkv"), "v");
    const QString doc = tree.write(QStringLiteral("home/Documents/doc.pdf"), "d");
    // This path is never written, so the file is missing when the deletion runs.
    const QString gone = tree.filePath(QStringLiteral("home/Documents/gone.pdf")); // removed meanwhile
    Harness h;
    h.moveToTrash = [&](const QString &path) {
        if (path == busy || path == gone)
            return Trash::Result{false, {}, QStringLiteral("busy"), {}};
        return Trash::moveToTrash(path, trash);
    };
    h.scanTo({file(big, 3'000'000'000), file(busy, 1'000'000'000), file(doc, 200'000'000), file(gone, 100'000'000)});
    const QUuid busyId = h.vm->allFiles().at(1).id;
    h.vm->selectAll();
    // The unknown id is not counted: the result accounts only for the four listed files.
    h.vm->toggleFile(QUuid::createUuid()); // an id without a file

    const LargeFilesViewModel::DeleteResult result = h.vm->deleteSelected();

    // big and doc moved: 3'000'000'000 + 200'000'000 = 3'200'000'000 bytes freed.
    EXPECT_EQ(result.deleted, 2);
    EXPECT_EQ(result.failed, 2);
    EXPECT_EQ(result.freedBytes, 3'200'000'000);
    // gone failed but is not on disk, so it leaves the list. busy failed and still exists, so it
    // stays, still selected.
    ASSERT_EQ(h.vm->allFiles().size(), 1);
    EXPECT_EQ(h.vm->allFiles().first().id, busyId);
    EXPECT_EQ(h.vm->selectedFiles(), QSet<QUuid>{busyId});
    EXPECT_EQ(h.vm->lastDeleteFailures(), 2);
    EXPECT_EQ(h.vm->failureMessage(), QStringLiteral("Failed to delete 2 items. Make sure they are not in use."));
    EXPECT_FALSE(QFile::exists(big));
    EXPECT_TRUE(QFile::exists(trash + QStringLiteral("/files/big.mp4")));
    EXPECT_TRUE(QFile::exists(busy));

    // Once it can move, nothing is left: the empty state with hasScanned.
    h.moveToTrash = [&](const QString &path) { return Trash::moveToTrash(path, trash); };
    // With moves now working, the second deletion moves busy and frees 1'000'000'000 bytes.
    const LargeFilesViewModel::DeleteResult second = h.vm->deleteSelected();
    EXPECT_EQ(second.deleted, 1);
    EXPECT_EQ(second.freedBytes, 1'000'000'000);
    EXPECT_TRUE(h.vm->allFiles().isEmpty());
    EXPECT_TRUE(h.vm->selectedFiles().isEmpty());
    // The list is empty but hasScanned stays true, and the failure message is cleared.
    EXPECT_TRUE(h.vm->hasScanned());
    EXPECT_EQ(h.vm->failureMessage(), QString());
}

TEST(LargeFilesViewModel, ThePickerRescansOnlyAfterAScanAndThePageStateFollows)
{
    Harness h;
    EXPECT_EQ(h.vm->pageState(), LargeFilesViewModel::Idle);
    // Before any scan the picker only stores the threshold; no search starts.
    h.vm->chooseMinimumSize(500);
    EXPECT_EQ(h.vm->minimumSizeMB(), 500);
    EXPECT_FALSE(h.vm->isScanning());
    EXPECT_EQ(h.search.started(), 0);

    h.search.queue({0, {}, {file("/h/a.mov", 600 * MiB)}, false});
    h.vm->startScan();
    EXPECT_EQ(h.vm->pageState(), LargeFilesViewModel::Scanning);
    h.search.release();
    ASSERT_TRUE(waitUntil([&] { return !h.vm->isScanning(); }));
    // 500 MB reaches the search as 500 × 1'048'576 bytes.
    EXPECT_EQ(h.search.lastMinBytes(), 500 * MiB);
    EXPECT_EQ(h.vm->pageState(), LargeFilesViewModel::Results);

    h.vm->chooseMinimumSize(500); // the same value: nothing
    EXPECT_FALSE(h.vm->isScanning());

    h.search.queue({0, {}, {}, false});
    // After a scan, a new size starts a rescan at once. The subtitle counts zero while it runs,
    // because the list was emptied when the scan started.
    h.vm->chooseMinimumSize(1000);
    EXPECT_TRUE(h.vm->isScanning());
    EXPECT_EQ(h.vm->subtitle(), QStringLiteral("0 large files found"));
    h.search.release();
    ASSERT_TRUE(waitUntil([&] { return !h.vm->isScanning(); }));
    EXPECT_EQ(h.search.lastMinBytes(), 1'048'576'000);
    // A scan that finds nothing moves the page to Empty, and the text gives the threshold in MB.
    EXPECT_EQ(h.vm->pageState(), LargeFilesViewModel::Empty);
    EXPECT_EQ(h.vm->emptyText(), QStringLiteral("No files larger than 1000 MB were found"));
}

TEST(LargeFilesViewModel, ASearchThatCouldNotRunIsLoggedAndLeavesThePageIdle)
{
    // The real search with a find that cannot be started.
    TestSupport::FixtureTree tree;
    tree.write(QStringLiteral("home/Documents/big.mkv"), "v");
    LargeFilesViewModel::Environment env;
    env.search.home.home = tree.filePath(QStringLiteral("home"));
    env.search.applicationsFolder = tree.mkdir(QStringLiteral("Applications"));
    // The real search is pointed at a find program path that does not exist, so it cannot start.
    env.search.findProgram = tree.filePath(QStringLiteral("no-such-find"));
    env.timer = std::make_shared<ManualFlowTimer>();
    LargeFilesViewModel vm(std::move(env));
    // Catches the log records written from here on.
    Log::TestSink log;

    vm.startScan();
    ASSERT_TRUE(waitUntil([&] { return !vm.isScanning(); }));

    // A search that could not run leaves no scan behind: the page is Idle, progress is 0 and the
    // subtitle is the idle one.
    EXPECT_FALSE(vm.hasScanned());
    EXPECT_EQ(vm.pageState(), LargeFilesViewModel::Idle);
    EXPECT_EQ(vm.scanProgress(), 0.0);
    EXPECT_EQ(vm.subtitle(), QStringLiteral("Find and remove large files taking up space"));
    const QList<Log::Record> records = log.records();
    // Exactly one error is logged, in the large-files category, and it names the missing program.
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records.first().priority, Log::Error);
    EXPECT_EQ(records.first().category, QStringLiteral("large-files"));
    EXPECT_TRUE(records.first().message.contains(QStringLiteral("no-such-find"))) << qPrintable(records.first().message);
    // Background work finishes before the fixture tree is removed.
    Dispatch::waitForGlobalQueues();
}

TEST(LargeFilesViewModel, ARescanThatCouldNotRunGoesBackToIdleNotToNothingFound)
{
    Harness h;
    h.scanTo({file("/h/a.mov", 600 * MiB)});
    ASSERT_EQ(h.vm->pageState(), LargeFilesViewModel::Results);
    Log::TestSink log;

    h.search.queue({0, {}, {}, false});
    // The queued run returns no files along with this error.
    h.search.failNext(QStringLiteral("Could not run find"));
    h.vm->chooseMinimumSize(500);
    h.search.release();
    ASSERT_TRUE(waitUntil([&] { return !h.vm->isScanning(); }));

    // The page goes to Idle with hasScanned false, not to Empty.
    EXPECT_EQ(h.vm->pageState(), LargeFilesViewModel::Idle);
    EXPECT_FALSE(h.vm->hasScanned());
    EXPECT_TRUE(h.vm->allFiles().isEmpty());
    EXPECT_EQ(h.timer->pending(), 0); // no reset of a progress that never showed
    EXPECT_EQ(log.records().size(), 1);
    // Before another scan has run, the picker only sets the threshold again.
    h.vm->chooseMinimumSize(250);
    EXPECT_FALSE(h.vm->isScanning());
}

TEST(LargeFilesViewModel, AScanMovesThePageOnTheSpringAndADeletionThatEmptiesTheListAtOnce)
{
    using State = LargeFilesViewModel::PageState;
    const StateCurve spring = StateCurve::spring(0.5, 0.8);
    Harness h;
    // Each move of the page state with the curve published before it.
    QList<std::pair<State, StateCurve>> moves;
    State last = h.vm->pageState();
    // Records only real changes of state, each paired with the curve in effect when the signal
    // came.
    QObject::connect(h.vm.get(), &LargeFilesViewModel::pageStateChanged, [&] {
        if (h.vm->pageState() != std::exchange(last, h.vm->pageState()))
            moves.append({last, h.vm->stateCurve()});
    });
    // The view model starts with the spring curve.
    EXPECT_EQ(h.vm->stateCurve(), spring);

    h.scanTo({file("/h/a.mov", 600 * MiB), file("/h/b.mov", 700 * MiB)});
    h.vm->selectAll();
    h.vm->deleteSelected();
    ASSERT_TRUE(h.vm->allFiles().isEmpty());
    // The first scan goes from scanning straight to its results.
    EXPECT_EQ(moves, (QList<std::pair<State, StateCurve>>{
                         {State::Scanning, spring}, {State::Results, spring}, {State::Empty, StateCurve::none()}}));
    EXPECT_FALSE(h.vm->stateCurve().animated);

    // The next scan plays the spring again, also when it finds nothing.
    moves.clear();
    h.scanTo({});
    // The spring comes back for the next scan, for both Scanning and its Empty result.
    EXPECT_EQ(moves, (QList<std::pair<State, StateCurve>>{{State::Scanning, spring}, {State::Empty, spring}}));
}
