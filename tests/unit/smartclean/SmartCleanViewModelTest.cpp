/*
 * Drives SmartCleanViewModel against FakeCleanerEngine, which records each scan and clean request
 * and lets a test report progress, finish or cancel by hand. Progress reports reach the view model
 * as posts to the main thread, so a test drains the main queue before reading what they set, while
 * finishScan and finishClean call the completion before returning. The fixture uses scanWith to
 * reach a state with results and a selection. The tests then check selection rules, the QML-facing
 * properties, how clean progress maps onto scanned sizes, and error handling. They also check that
 * callbacks of replaced or destroyed view models are dropped.
 */
#include "SmartCleanRecords.h"
#include "FakeCleanerEngine.h"
#include "TestSupport.h"

#include "Platform/Dispatch.h"
#include "Pages/SmartClean/SmartCleanViewModel.h"
#include "Engine/Formatter.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

using TestSupport::waitUntil;

namespace {

// A page that scans and cleans with `engine`.
SmartCleanViewModel::Environment on(CleanerEngine &engine)
{
    // The environment holds only a pointer to the engine, so the engine must outlive every view
    // model built from it.
    SmartCleanViewModel::Environment env;
    env.cleaner = &engine;
    return env;
}

class SmartCleanViewModelTest : public ::testing::Test
{
protected:
    // Declared before vm, so it is constructed first and destroyed last; the view model keeps a
    // pointer to it.
    FakeCleanerEngine engine;
    SmartCleanViewModel vm{on(engine)};

    // Runs a scan to its end with `items` and returns what its completion got.
    std::optional<bool> scanWith(const QList<CleanableItem> &items, bool reportPath = true)
    {
        // The completion writes into this local, and it comes back set only because finishScan
        // runs the completion before returning.
        std::optional<bool> found;
        vm.startScan(false, [&found](bool f) { found = f; });
        // Without a reported path the scan has made no progress, and
        // ScanThatFindsNothingReportsFalse shows its empty result is then not published.
        if (reportPath)
            engine.reportScanPath(QStringLiteral("/fixture/Library/Caches"));
        // Runs the posted path report before the finish, so the path lands while the scan is still
        // the current one.
        drainMainQueue();
        engine.finishScan(items);
        return found;
    }
};

TEST_F(SmartCleanViewModelTest, ScanPublishesResultsAndPreselectsSafeFilesOfSafeItems)
{
    // A safe item with a caution file, a caution item with a safe file, an
    // unsafe item with a safe file: only the safe item's safe files start
    // selected.
    const CleanableItem safeItem = item(CleanCategory::Logs, {file("a.log", 300, SafetyLevel::Safe),
                                                              file("b.log", 200, SafetyLevel::Safe),
                                                              file("com.apple.x", 100, SafetyLevel::Caution)});
    const CleanableItem cautionItem = item(CleanCategory::Downloads, {file("old.zip", 50, SafetyLevel::Caution),
                                                                      file("old2.zip", 40, SafetyLevel::Caution),
                                                                      file("tiny", 30, SafetyLevel::Safe)});
    const CleanableItem unsafeItem = item(CleanCategory::BrowserCache, {file("Cookies", 20, SafetyLevel::Unsafe),
                                                                        file("Cache", 10, SafetyLevel::Safe),
                                                                        file("Login Data", 5, SafetyLevel::Unsafe)});

    // Set beforehand so the test can see that starting a scan clears the error.
    vm.setHasError(true);
    QSignalSpy scanning(&vm, &SmartCleanViewModel::isScanningChanged);
    std::optional<bool> found;
    // true asks for browser data, which the fake keeps in the recorded scan request.
    vm.startScan(true, [&found](bool f) { found = f; });
    ASSERT_EQ(engine.scans.size(), 1);
    EXPECT_TRUE(engine.scans[0].includeBrowserData);
    EXPECT_TRUE(vm.isScanning());
    EXPECT_FALSE(vm.hasError());
    EXPECT_TRUE(vm.scanResults().isEmpty());

    engine.reportScanPath(QStringLiteral("/fixture/Library/Logs"));
    EXPECT_EQ(vm.currentScanPath(), QString()); // not before the main thread has run the post
    drainMainQueue();
    EXPECT_EQ(vm.currentScanPath(), QStringLiteral("/fixture/Library/Logs"));

    engine.finishScan({safeItem, cautionItem, unsafeItem});
    ASSERT_EQ(found, std::optional<bool>(true));
    EXPECT_FALSE(vm.isScanning());
    // Two changes: true at the start and false at the finish.
    EXPECT_EQ(scanning.count(), 2);
    EXPECT_EQ(vm.scanResults().size(), 3);
    // Only a.log and b.log are selected; the Caution file of the safe item stays off, and so does
    // every file of the caution and unsafe items, their Safe ones (tiny, Cache) included.
    EXPECT_EQ(vm.selectedFileIDs(), (QSet<QUuid>{safeItem.files[0].id, safeItem.files[1].id}));
    // 300 + 200 from the two preselected files.
    EXPECT_EQ(vm.totalCleanableBytes(), 500);
    // Sums every file of every item whatever its level or selection: 300+200+100, 50+40+30 and
    // 20+10+5, that is 755.
    EXPECT_EQ(vm.lastScanTotalBytes(), 600 + 120 + 35);
    EXPECT_TRUE(vm.lastScanDate().has_value());

    // Three items over three lists, one each: every item lands in exactly one list by its overall
    // level.
    ASSERT_EQ(vm.safeItems().size(), 1);
    EXPECT_EQ(vm.safeItems()[0].id, safeItem.id);
    ASSERT_EQ(vm.cautionItems().size(), 1);
    EXPECT_EQ(vm.cautionItems()[0].id, cautionItem.id);
    ASSERT_EQ(vm.unsafeItems().size(), 1);
    EXPECT_EQ(vm.unsafeItems()[0].id, unsafeItem.id);
}

TEST_F(SmartCleanViewModelTest, ScanThatFindsNothingReportsFalse)
{
    // With no progress at all the results are left alone; with progress the
    // empty list is published. Either way the caller hears false.
    EXPECT_EQ(scanWith({}, false), std::optional<bool>(false));
    EXPECT_FALSE(vm.isScanning());
    // No path report means the empty result was not published, so no scan date is recorded either.
    EXPECT_FALSE(vm.lastScanDate().has_value());

    EXPECT_EQ(scanWith({}, true), std::optional<bool>(false));
    EXPECT_TRUE(vm.scanResults().isEmpty());
    EXPECT_TRUE(vm.selectedFileIDs().isEmpty());
    // With a path report the empty scan is recorded: a date and a total of 0.
    EXPECT_TRUE(vm.lastScanDate().has_value());
    EXPECT_EQ(vm.lastScanTotalBytes(), 0);

    // Only caution and unsafe items: found, but nothing preselected.
    EXPECT_EQ(scanWith({item(CleanCategory::Downloads, {file("x", 9, SafetyLevel::Caution), file("y", 9, SafetyLevel::Safe),
                                                        file("z", 9, SafetyLevel::Caution)})}),
              std::optional<bool>(true));
    // y is Safe but sits in an item that is not safe as a whole, so nothing starts selected and
    // the selected total is 0.
    EXPECT_TRUE(vm.selectedFileIDs().isEmpty());
    EXPECT_EQ(vm.totalCleanableBytes(), 0);
}

TEST_F(SmartCleanViewModelTest, SelectionRules)
{
    const CleanableItem mixed = item(CleanCategory::BrowserCache, {file("safe", 1, SafetyLevel::Safe),
                                                                   file("caution", 10, SafetyLevel::Caution),
                                                                   file("unsafe", 100, SafetyLevel::Unsafe)});
    const CleanableItem other = item(CleanCategory::Downloads, {file("dl", 1000, SafetyLevel::Caution),
                                                                file("dl-safe", 10000, SafetyLevel::Safe),
                                                                file("dl2", 100000, SafetyLevel::Caution)});
    scanWith({other, mixed});
    // `mixed` is safe as a whole (1 safe, 1 caution, 1 unsafe): its safe file
    // is preselected.
    ASSERT_EQ(vm.selectedFileIDs(), QSet<QUuid>{mixed.files[0].id});

    QSignalSpy changes(&vm, &SmartCleanViewModel::selectedFileIDsChanged);

    vm.deselectCategory(mixed.id);
    EXPECT_TRUE(vm.selectedFileIDs().isEmpty());
    // Three signals although only one file was selected: deselecting emits once per file of the
    // item, not once per actual change.
    EXPECT_EQ(changes.count(), 3) << "one change per file of the item";

    changes.clear();
    // Selecting an item takes its Safe and Caution files but never its Unsafe one: 1 + 10 = 11
    // bytes.
    vm.selectCategory(mixed.id);
    EXPECT_EQ(vm.selectedFileIDs(), (QSet<QUuid>{mixed.files[0].id, mixed.files[1].id}));
    EXPECT_EQ(changes.count(), 2) << "one change per safe or caution file";
    EXPECT_EQ(vm.totalCleanableBytes(), 11);

    // The unsafe file can still be toggled one by one; twice is no change.
    const QSet<QUuid> before = vm.selectedFileIDs();
    // toggleFile acts on the file id alone; a random item id still toggles the file.
    vm.toggleFile(mixed.files[2].id, QUuid::createUuid());
    EXPECT_TRUE(vm.selectedFileIDs().contains(mixed.files[2].id));
    vm.toggleFile(mixed.files[2].id, mixed.id);
    EXPECT_EQ(vm.selectedFileIDs(), before);

    // Select All Safe drops caution files and takes safe files of every item.
    vm.selectCategory(other.id);
    // After selectCategory(other) dl, dl-safe and dl2 were all selected; Select All Safe keeps
    // only the Safe files of every item, 1 + 10000 = 10001.
    vm.selectAllSafe();
    EXPECT_EQ(vm.selectedFileIDs(), (QSet<QUuid>{mixed.files[0].id, other.files[1].id}));
    EXPECT_EQ(vm.totalCleanableBytes(), 10001);

    // Unknown items change nothing and notify nothing.
    changes.clear();
    vm.selectCategory(QUuid::createUuid());
    vm.deselectCategory(QUuid::createUuid());
    EXPECT_EQ(changes.count(), 0);

    // Ids that match no file count nothing.
    vm.setSelectedFileIDs({QUuid::createUuid(), other.files[0].id});
    // Whatever becomes of the random id, only dl's 1000 bytes count.
    EXPECT_EQ(vm.totalCleanableBytes(), 1000);
    vm.deselectAll();
    EXPECT_TRUE(vm.selectedFileIDs().isEmpty());
    EXPECT_EQ(vm.totalCleanableBytes(), 0);
}

TEST_F(SmartCleanViewModelTest, QmlSelectionQueries)
{
    const CleanableItem mixed = item(CleanCategory::Logs, {file("s", 1, SafetyLevel::Safe), file("u", 2, SafetyLevel::Unsafe)});
    const CleanableItem allUnsafe = item(CleanCategory::Logs, {file("u1", 1, SafetyLevel::Unsafe)});
    const CleanableItem empty = item(CleanCategory::Trash, {});
    scanWith({mixed, allUnsafe, empty});

    // The string forms serve QML; ids are accepted both without braces and in QUuid's default
    // braced form.
    const QString mixedID = mixed.id.toString(QUuid::WithoutBraces);
    EXPECT_TRUE(vm.isAllSelectedIn(mixedID)) << "every selectable file is selected";
    EXPECT_EQ(vm.selectedCountIn(mixedID), 1);
    // An item with only Unsafe files counts as all selected, having nothing selectable, while an
    // item with no files does not.
    EXPECT_TRUE(vm.isAllSelectedIn(allUnsafe.id.toString())) << "no selectable file";
    EXPECT_FALSE(vm.isAllSelectedIn(empty.id.toString())) << "no file at all";

    // selectionRevision is expected to rise when a toggle changes the selection.
    const int revision = vm.property("selectionRevision").toInt();
    vm.toggleFile(mixed.files[0].id.toString(QUuid::WithoutBraces), mixedID);
    EXPECT_FALSE(vm.isSelected(mixed.files[0].id.toString()));
    EXPECT_FALSE(vm.isAllSelectedIn(mixedID));
    EXPECT_GT(vm.property("selectionRevision").toInt(), revision);

    // Setting the QML list property parses each string; an entry that is not a UUID, such as junk,
    // is dropped.
    vm.setProperty("selectedFileIDs", QStringList{mixed.files[1].id.toString(QUuid::WithoutBraces), "junk"});
    EXPECT_EQ(vm.selectedFileIDs(), QSet<QUuid>{mixed.files[1].id});
    // Formatted from u's 2 bytes, the only selected file.
    EXPECT_EQ(vm.property("totalCleanableBytesText").toString(), QStringLiteral("2 bytes"));
    // safeItems holds both mixed and the empty item; unsafeItems holds allUnsafe alone.
    EXPECT_EQ(vm.property("safeItems").toList().size(), 2);
    EXPECT_EQ(vm.property("unsafeItems").toList().size(), 1);
}

TEST_F(SmartCleanViewModelTest, CleanProgressMapsReportsOntoRecordedSizes)
{
    const CleanableItem first = item(CleanCategory::Logs, {file("a", 10, SafetyLevel::Safe), file("skip", 5, SafetyLevel::Safe)});
    const CleanableItem second = item(CleanCategory::SystemCache, {file("b", 20, SafetyLevel::Safe), file("c", 30, SafetyLevel::Unsafe)});
    scanWith({first, second});
    // Selected: a (10), b (20), c (30, Unsafe but chosen by hand) and an id that matches no file;
    // skip (5) is left out.
    vm.setSelectedFileIDs({first.files[0].id, second.files[0].id, second.files[1].id, QUuid::createUuid()});

    std::vector<std::pair<double, qint64>> reports;
    std::optional<qint64> freed;
    vm.cleanSelectedWithProgress([&](double f, qint64 b) { reports.emplace_back(f, b); },
                                 [&](qint64 b) { freed = b; });
    ASSERT_EQ(engine.cleans.size(), 1);
    EXPECT_TRUE(vm.isCleaning());
    // The engine gets the selection as is, the unknown id included, along with both scanned items.
    EXPECT_EQ(engine.cleans[0].fileIDs, vm.selectedFileIDs());
    EXPECT_EQ(engine.cleans[0].items.size(), 2);

    // Whatever the engine freed, the bytes are the scan's sizes of the first
    // k planned files; out-of-range reports are clamped.
    struct Case { int completed, total; double fraction; qint64 bytes; };
    // Bytes are the sum of the first k planned sizes 10, 20, 30: k = 1 gives 10, 2 gives 30, 3
    // gives 60. The fraction is completed/total without clamping, and 0 when total is 0. k is
    // clamped to 0..3, so -1 gives 0 bytes and 7 gives 60.
    const Case cases[] = {{1, 3, 1.0 / 3, 10}, {2, 3, 2.0 / 3, 30}, {3, 3, 1.0, 60},
                          {-1, 3, -1.0 / 3, 0}, {7, 3, 7.0 / 3, 60}, {2, 0, 0.0, 30}};
    for (const Case &c : cases)
        engine.reportClean(c.completed, c.total);
    // Progress reaches the callback only once the queued posts run.
    drainMainQueue();
    ASSERT_EQ(reports.size(), std::size(cases));
    for (size_t i = 0; i < reports.size(); ++i) {
        EXPECT_DOUBLE_EQ(reports[i].first, cases[i].fraction) << i;
        EXPECT_EQ(reports[i].second, cases[i].bytes) << i;
    }

    // The completion gets the engine's own 42, not the 60 of the scan's sizes.
    engine.finishClean(CleanResult::success(42));
    EXPECT_EQ(freed, std::optional<qint64>(42));
    EXPECT_FALSE(vm.isCleaning());
    // A successful clean drops the results and the selection.
    EXPECT_TRUE(vm.scanResults().isEmpty());
    EXPECT_TRUE(vm.selectedFileIDs().isEmpty());
    EXPECT_EQ(vm.cleanedBytes(), 0) << "the page writes cleanedBytes, not the view model";
}

TEST_F(SmartCleanViewModelTest, CleanOfNothingEndsAtOnceWithoutTheEngine)
{
    scanWith({item(CleanCategory::Logs, {file("a", 10, SafetyLevel::Safe)})});
    // A selection that matches no scanned file plans nothing to clean.
    vm.setSelectedFileIDs({QUuid::createUuid()});
    std::optional<qint64> freed;
    int progressCalls = 0;
    vm.cleanSelectedWithProgress([&](double, qint64) { ++progressCalls; }, [&](qint64 b) { freed = b; });
    // The completion runs synchronously with 0, the engine receives no request and no progress is
    // reported.
    EXPECT_EQ(freed, std::optional<qint64>(0));
    EXPECT_FALSE(vm.isCleaning());
    EXPECT_TRUE(engine.cleans.isEmpty());
    EXPECT_EQ(progressCalls, 0);
}

TEST_F(SmartCleanViewModelTest, FailedCleanKeepsResultsAndErrorUntilNextStart)
{
    const CleanableItem logs = item(CleanCategory::Logs, {file("a", 10, SafetyLevel::Safe), file("b", 20, SafetyLevel::Safe)});
    scanWith({logs});
    const QSet<QUuid> selection = vm.selectedFileIDs();

    std::optional<qint64> freed;
    vm.cleanSelectedWithProgress({}, [&](qint64 b) { freed = b; });
    const QString text = QStringLiteral("Failed to delete a: denied\nFailed to delete b: denied");
    engine.finishClean(CleanResult::failure(CleanError::deleteFailed(text)));

    // A failed clean reports 0 freed bytes and keeps the results and the selection as they were.
    EXPECT_EQ(freed, std::optional<qint64>(0));
    EXPECT_FALSE(vm.isCleaning());
    EXPECT_TRUE(vm.hasError());
    EXPECT_EQ(vm.errorMessage(), std::optional<QString>(text));
    EXPECT_TRUE(vm.property("showsErrorBanner").toBool());
    EXPECT_EQ(vm.scanResults().size(), 1);
    EXPECT_EQ(vm.selectedFileIDs(), selection);

    // Closing the banner keeps the text.
    vm.setHasError(false);
    EXPECT_EQ(vm.errorMessage(), std::optional<QString>(text));
    EXPECT_FALSE(vm.property("showsErrorBanner").toBool());

    // A clean start clears both; so does a scan start.
    vm.setHasError(true);
    // Empty callbacks are accepted; starting the clean clears hasError and the message at once,
    // before the engine answers.
    vm.cleanSelectedWithProgress({}, {});
    EXPECT_FALSE(vm.hasError());
    EXPECT_FALSE(vm.errorMessage().has_value());
    engine.finishClean(CleanResult::failure(CleanError::deleteFailed(text)));
    ASSERT_TRUE(vm.hasError());
    // A scan start clears the error as well as the results.
    vm.startScan(false, {});
    EXPECT_FALSE(vm.hasError());
    EXPECT_FALSE(vm.errorMessage().has_value());
    EXPECT_TRUE(vm.scanResults().isEmpty());
}

TEST_F(SmartCleanViewModelTest, CallbacksOfAReplacedScanAreDropped)
{
    std::vector<bool> completions;
    vm.startScan(false, [&](bool f) { completions.push_back(f); });
    // cancel reaches the engine once, and the first scan's completion is never called afterwards.
    vm.cancel();
    EXPECT_EQ(engine.cancelCount, 1);
    vm.startScan(false, [&](bool f) { completions.push_back(f); });

    // The index argument names which of the fake's scans reports: 0 the cancelled one, 1 its
    // replacement. The old path is posted later but dropped, so /new stays.
    engine.reportScanPath(QStringLiteral("/new"), 1);
    engine.reportScanPath(QStringLiteral("/old"), 0);
    drainMainQueue();
    EXPECT_EQ(vm.currentScanPath(), QStringLiteral("/new"));

    // A finish from the cancelled scan is ignored entirely: no completion, still scanning, no
    // results.
    engine.finishScan({item(CleanCategory::Logs, {file("old", 1, SafetyLevel::Safe)})}, 0);
    EXPECT_TRUE(completions.empty());
    EXPECT_TRUE(vm.isScanning());
    EXPECT_TRUE(vm.scanResults().isEmpty());

    engine.finishScan({}, 1);
    // Only the replacement's completion runs, with false for its empty result.
    EXPECT_EQ(completions, std::vector<bool>{false});
    EXPECT_FALSE(vm.isScanning());
}

// The page and its view model go away while the engine still works: nothing
// may reach the dead object (AddressSanitizer watches), and the page's
// callbacks are never called.
TEST(SmartCleanViewModelLifetime, CallbacksAfterDestructionDoNothing)
{
    FakeCleanerEngine engine;
    int calls = 0;
    {
        auto vm = std::make_unique<SmartCleanViewModel>(on(engine));
        vm->startScan(false, [&](bool) { ++calls; });
        // Posted while the view model is alive, run only after it is gone.
        engine.reportScanPath(QStringLiteral("/before")); // posted, still queued
        // Destroyed mid-scan: the queued post, later reports and the finish must all be dropped.
        vm.reset();
    }
    engine.reportScanPath(QStringLiteral("/after"));
    drainMainQueue();
    engine.finishScan({item(CleanCategory::Logs, {file("a", 1, SafetyLevel::Safe)})});

    {
        auto vm = std::make_unique<SmartCleanViewModel>(on(engine));
        vm->startScan(false, {});
        engine.reportScanPath(QStringLiteral("/x"));
        drainMainQueue();
        engine.finishScan({item(CleanCategory::Logs, {file("a", 1, SafetyLevel::Safe)})});
        // Both callbacks bump calls, so any call after destruction would leave it above 0.
        vm->cleanSelectedWithProgress([&](double, qint64) { ++calls; }, [&](qint64) { ++calls; });
        engine.reportClean(1, 2); // posted, still queued
        // Destroyed mid-clean with one progress post still queued.
        vm.reset();
    }
    engine.reportClean(2, 2);
    drainMainQueue();
    engine.finishClean(CleanResult::success(1));
    drainMainQueue();
    EXPECT_EQ(calls, 0);
}

// The page's texts come from the one formatter.
TEST(SmartCleanViewModelText, PercentAndCountsUseTheCFormats)
{
    // percentText takes a fraction and formats it as a whole percent.
    EXPECT_EQ(Formatter::percentText(0), QStringLiteral("0%"));
    EXPECT_EQ(Formatter::percentText(0.4), QStringLiteral("40%"));
    EXPECT_EQ(Formatter::percentText(0.125), QStringLiteral("12%")) << "ties round to even";
    // 0.996 is 99.6 and rounds up to 100%.
    EXPECT_EQ(Formatter::percentText(0.996), QStringLiteral("100%"));
    EXPECT_EQ(Formatter::itemCountText(1), QStringLiteral("1 items"));
    EXPECT_EQ(Formatter::itemCountText(12345), QStringLiteral("12345 items"));
    // Zero bytes are written as Zero KB, unlike the 2 bytes seen for a small non-zero count.
    EXPECT_EQ(Formatter::byteCountText(0), QStringLiteral("Zero KB"));
}

} // namespace
