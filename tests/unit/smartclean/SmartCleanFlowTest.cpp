// The Smart Clean page's flow in its view model, with the engine played by
// the test and time stepped by a manual timer: every delay is checked to the
// millisecond (nothing before it, the step at it).
#include "SmartCleanRecords.h"
#include "FakeCleanerEngine.h"
#include "ManualFlowTimer.h"
#include "TestSupport.h"

#include "Platform/Dispatch.h"
#include "Platform/SystemColors.h"
#include "Pages/SmartClean/SmartCleanParticleModel.h"
#include "Pages/SmartClean/SmartCleanTexts.h"
#include "Pages/SmartClean/SmartCleanViewModel.h"
#include "Engine/Formatter.h"
#include "AppState.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <memory>
#include <vector>

using TestSupport::waitUntil;
using State = SmartCleanViewModel::PageState;
using Curve = SmartCleanViewModel::ProgressCurve;
using Phase = SmartCleanViewModel::CheckPhase;

namespace {

// Two Logs items: the first holds 500000 bytes in two safe files (300000 + 200000), the second one
// caution file of 5000000 bytes, so only the two safe files start selected after a scan.
const QList<CleanableItem> kItems{
    item(CleanCategory::Logs, {file("a.log", 300000, SafetyLevel::Safe), file("b.log", 200000, SafetyLevel::Safe)}),
    item(CleanCategory::Logs, {file("old.zip", 5000000, SafetyLevel::Caution)}),
};

// Each test gets its own fixture, with a fake engine, a manual timer and a scripted random source,
// so the draw queue and the timer start empty.
class SmartCleanFlowTest : public ::testing::Test
{
protected:
    SmartCleanFlowTest()
    {
        // The view model shares this timer; the raw pointer lets the tests step time after the
        // shared pointer has been moved into `timer`.
        auto manual = std::make_shared<ManualFlowTimer>();
        clock = manual.get();
        // The random source plays back the queued draws, then 0.5.
        vm = std::make_unique<SmartCleanViewModel>(SmartCleanViewModel::Environment{manual,
                                                                                    [this] {
                                                                                        // With no queued draw the source returns 0.5, which
                                                                                        // adds 0.01 + 0.5 x 0.03 = 0.025 on each scan tick.
                                                                                        if (draws.empty())
                                                                                            return 0.5;
                                                                                        const double d = draws.front();
                                                                                        draws.pop_front();
                                                                                        return d;
                                                                                    },
                                                                                    &engine});
        // Moved only after `manual` has been passed to the Environment; `clock` still points at
        // the same timer.
        timer = std::move(manual);
    }

    // Steps time by `ms` and checks the state held until then.
    void expectStateThrough(qint64 ms, State state)
    {
        // Advancing runs every step that falls due up to the new time; the state is read
        // afterwards, and the clock's time goes into any failure message.
        clock->advance(ms);
        EXPECT_EQ(vm->pageState(), state) << "at " << clock->now();
    }

    // A whole scan: one path report, the fixture items, then exactly the hand-off delay; the
    // ASSERT stops the calling test if the page did not reach Results.
    void scanToResults()
    {
        vm->scanNow();
        engine.reportScanPath(QStringLiteral("/fixture/Library/Caches"));
        // The path report reaches the view model through the main queue, so the queue is drained
        // before the scan finishes.
        drainMainQueue();
        engine.finishScan(kItems);
        clock->advance(SmartCleanViewModel::kScanHandOffMs);
        ASSERT_EQ(vm->pageState(), State::Results);
    }

    // Declared before `vm`, and members are destroyed in reverse order, so the engine outlives the
    // view model that points at it.
    FakeCleanerEngine engine;
    std::shared_ptr<ManualFlowTimer> timer;
    ManualFlowTimer *clock = nullptr;
    // Read front first by the random source; tests fill it before the ticks that should use these
    // values.
    std::deque<double> draws;
    std::unique_ptr<SmartCleanViewModel> vm;
};

TEST_F(SmartCleanFlowTest, ScanNowTicksEveryStepAndHandsOffToResultsAfterExactly300ms)
{
    EXPECT_EQ(vm->pageState(), State::Idle);
    vm->setIncludeBrowserData(true);
    QSignalSpy states(vm.get(), &SmartCleanViewModel::pageStateChanged);
    vm->scanNow();
    EXPECT_EQ(vm->pageState(), State::Scanning);
    EXPECT_EQ(states.count(), 1);
    ASSERT_EQ(engine.scans.size(), 1);
    EXPECT_TRUE(engine.scans[0].includeBrowserData);
    // Nothing has ticked yet, so progress is zero and no curve is set until the first 150 ms step.
    EXPECT_EQ(vm->scanProgress(), 0);
    EXPECT_EQ(vm->scanProgressCurve(), Curve::None);

    // Increments 0.01 + d x 0.03 at each 0.15 s: 0.01, 0.04, then 0.025.
    draws = {0.0, 1.0, 0.5};
    // One millisecond short of the tick leaves the bar unchanged; the next millisecond adds 0.01
    // with an ease-out curve.
    clock->advance(149);
    EXPECT_EQ(vm->scanProgress(), 0);
    clock->advance(1);
    EXPECT_DOUBLE_EQ(vm->scanProgress(), 0.01);
    EXPECT_EQ(vm->scanProgressCurve(), Curve::EaseOut);
    clock->advance(149);
    EXPECT_DOUBLE_EQ(vm->scanProgress(), 0.01);
    clock->advance(1);
    // The second draw, 1.0, adds 0.04: 0.01 + 0.04 = 0.05, shown as "5%".
    EXPECT_DOUBLE_EQ(vm->scanProgress(), 0.05);
    EXPECT_EQ(Formatter::percentText(vm->scanProgress()), QStringLiteral("5%"));
    clock->advance(150);
    // The third draw, 0.5, adds 0.025: 0.05 + 0.025 = 0.075.
    EXPECT_DOUBLE_EQ(vm->scanProgress(), 0.075);

    engine.reportScanPath(QStringLiteral("/fixture/Library/Logs"));
    drainMainQueue();
    EXPECT_EQ(vm->currentScanPath(), QStringLiteral("/fixture/Library/Logs"));
    // The completion moves the bar to 1 with the spring curve at once, but the state changes only
    // when the 300 ms hand-off has passed.
    engine.finishScan(kItems);
    EXPECT_EQ(vm->scanProgress(), 1);
    EXPECT_EQ(vm->scanProgressCurve(), Curve::Spring);
    expectStateThrough(299, State::Scanning);
    expectStateThrough(1, State::Results);
    // Results come in with spring(0.6, 0.8); Done and the return after a failed clean use
    // spring(0.6, 0.7).
    EXPECT_EQ(vm->stateSpring(), StateCurve::spring(0.6, 0.8));
    // The safe files start selected; the bar no longer ticks.
    EXPECT_EQ(vm->totalCleanableBytes(), 500000);
    EXPECT_EQ(vm->property("cleanButtonTitle").toString(),
              QStringLiteral("Clean (") + Formatter::byteCountText(500000) + QStringLiteral(")"));
    QSignalSpy changes(vm.get(), &SmartCleanViewModel::scanProgressChanged);
    // After the hand-off no tick is left, so ten seconds produce no progress signal and no pending
    // step.
    clock->advance(10000);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(timer->pending(), 0);
}

TEST_F(SmartCleanFlowTest, ProgressHaltsAt95PercentAndReachesOneOnlyAtTheCompletion)
{
    vm->scanNow();
    // Each draw of 1.0 adds 0.01 + 0.03 = 0.04 per tick; 200 draws are more than the ticks can
    // use.
    draws.assign(200, 1.0); // 0.04 a tick
    std::vector<double> seen;
    QObject::connect(vm.get(), &SmartCleanViewModel::scanProgressChanged, [&] { seen.push_back(vm->scanProgress()); });
    // Forty ticks' worth of time, well past the point where the bar halts.
    clock->advance(150 * 40);
    ASSERT_FALSE(seen.empty());
    // The last value is the halt constant itself, not the 0.96 that one more full step would give.
    EXPECT_EQ(seen.back(), SmartCleanViewModel::kScanProgressHalt);
    for (size_t i = 1; i < seen.size(); ++i) {
        EXPECT_GT(seen[i], seen[i - 1]);
        EXPECT_LE(seen[i], 0.95);
    }
    // 24 ticks of 0.04 reach 0.96 > 0.95: the 24th lands on 0.95 and the loop stops.
    EXPECT_EQ(seen.size(), 24u);
    // Once halted, the ticking stops and leaves nothing scheduled.
    EXPECT_EQ(timer->pending(), 0);

    // An empty result still fills the bar, but the page goes back to Idle rather than Results 300
    // ms later.
    engine.finishScan({});
    EXPECT_EQ(vm->scanProgress(), 1);
    expectStateThrough(299, State::Scanning);
    expectStateThrough(1, State::Idle);
    EXPECT_TRUE(vm->scanResults().isEmpty());
}

TEST_F(SmartCleanFlowTest, ScanEndingBeforeTheFirstTickLeavesTheBarAtZeroUntilTheCompletion)
{
    vm->scanNow();
    // 100 ms is before the first 150 ms tick, so the completion arrives while the bar is still at
    // zero.
    clock->advance(100);
    engine.finishScan({});
    EXPECT_EQ(vm->scanProgress(), 1);
    clock->advance(50); // the tick finds the bar past 0.95
    EXPECT_EQ(vm->scanProgress(), 1);
    // The 300 ms hand-off runs from the completion at 100 ms: 50 + 249 ms reach 399 ms, and one
    // more millisecond reaches 400 ms.
    expectStateThrough(249, State::Scanning);
    expectStateThrough(1, State::Idle);
}

// Cancel shows idle at once; the engine's delivery still decides 0.3 s after
// it arrives.
TEST(SmartCleanFlow, CancelDuringAScan)
{
    // The late delivery decides the end state: no items return the page to Idle, the fixture items
    // lead to Results.
    struct Case { const char *name; QList<CleanableItem> items; State after; };
    for (const Case &c : {Case{"nothing", {}, State::Idle}, Case{"items", kItems, State::Results}}) {
        SCOPED_TRACE(c.name);
        // Built outside the fixture so that each case has its own engine, timer and page.
        FakeCleanerEngine fresh;
        auto manual = std::make_shared<ManualFlowTimer>();
        SmartCleanViewModel page(SmartCleanViewModel::Environment{manual, [] { return 0.5; }, &fresh});
        page.scanNow();
        // Cancel reaches the engine once and shows Idle at once.
        page.cancelScan();
        EXPECT_EQ(fresh.cancelCount, 1);
        EXPECT_EQ(page.pageState(), State::Idle);
        manual->advance(1000);
        EXPECT_EQ(page.scanProgress(), 0) << "no tick once idle";
        fresh.reportScanPath(QStringLiteral("/fixture"));
        drainMainQueue();
        // A delivery that arrives after the cancel is still used: the bar fills, and the state
        // follows 300 ms later.
        fresh.finishScan(c.items);
        EXPECT_EQ(page.scanProgress(), 1);
        manual->advance(299);
        EXPECT_EQ(page.pageState(), State::Idle);
        manual->advance(1);
        EXPECT_EQ(page.pageState(), c.after);
    }
}

TEST_F(SmartCleanFlowTest, ANewScanDropsTheStepsAndCompletionOfTheOneBefore)
{
    // The first scan is cancelled and a second one starts 40 ms later, so the engine holds scan
    // records 0 and 1.
    vm->scanNow();
    vm->cancelScan();
    clock->advance(40);
    vm->scanNow();
    ASSERT_EQ(engine.scans.size(), 2);
    // Completing the stale scan 0 is ignored: the bar stays below 1, and the page is still
    // Scanning a second later.
    engine.finishScan(kItems, 0);
    EXPECT_LT(vm->scanProgress(), 1);
    clock->advance(1000);
    EXPECT_EQ(vm->pageState(), State::Scanning);
    // Only the report and the completion of scan 1 move the page on.
    engine.reportScanPath(QStringLiteral("/fixture"), 1);
    drainMainQueue();
    engine.finishScan(kItems, 1);
    expectStateThrough(299, State::Scanning);
    expectStateThrough(1, State::Results);
}

TEST_F(SmartCleanFlowTest, ButtonsActOnlyInTheirState)
{
    // In Idle none of these four actions has an effect: the engine sees no cancel and no clean.
    vm->returnToIdle();
    vm->cancelScan();
    vm->startCleaning();
    vm->cancelCleaning();
    EXPECT_EQ(vm->pageState(), State::Idle);
    EXPECT_EQ(engine.cancelCount, 0);
    EXPECT_TRUE(engine.cleans.isEmpty());

    scanToResults();
    // Scan Now is ignored while results are shown, so the engine still has a single scan.
    vm->scanNow();
    EXPECT_EQ(engine.scans.size(), 1);
    vm->returnToIdle();
    EXPECT_EQ(vm->pageState(), State::Idle);
    // Going back to Idle keeps both result items; only the next scan clears them.
    EXPECT_EQ(vm->scanResults().size(), 2) << "kept, unseen";
    vm->scanNow();
    EXPECT_TRUE(vm->scanResults().isEmpty()) << "a new scan starts from empty results";
}

TEST_F(SmartCleanFlowTest, CleanNeedsASelection)
{
    vm->scanNow();
    engine.reportScanPath(QStringLiteral("/fixture"));
    drainMainQueue();
    // The only file is a caution file, which is not pre-selected, so the selection is empty.
    engine.finishScan({item(CleanCategory::Logs, {file("x.zip", 2000000, SafetyLevel::Caution)})});
    clock->advance(300);
    ASSERT_EQ(vm->pageState(), State::Results);
    // With nothing selected, Clean keeps the page on Results and sends nothing to the engine.
    vm->startCleaning();
    EXPECT_EQ(vm->pageState(), State::Results);
    EXPECT_TRUE(engine.cleans.isEmpty());
}

TEST_F(SmartCleanFlowTest, CleanRunsToDoneWithParticlesEvery200msAndTheHandOffAt500ms)
{
    scanToResults();
    vm->particles()->spawnCleaningParticle(); // left over: emptied by the start
    vm->startCleaning();
    EXPECT_EQ(vm->pageState(), State::Cleaning);
    ASSERT_EQ(engine.cleans.size(), 1);
    // Only the two pre-selected safe files are sent; the caution file is left out.
    EXPECT_EQ(engine.cleans[0].fileIDs.size(), 2);
    EXPECT_EQ(vm->cleanProgress(), 0);
    EXPECT_EQ(vm->cleaningBytes(), 0);
    EXPECT_EQ(vm->particles()->count(), 1) << "the first spark at once";
    clock->advance(199);
    EXPECT_EQ(vm->particles()->count(), 1);
    clock->advance(1);
    // After the first spark, one more particle comes every 200 ms while cleaning: at 200 ms and at
    // 400 ms.
    EXPECT_EQ(vm->particles()->count(), 2);
    clock->advance(200);
    EXPECT_EQ(vm->particles()->count(), 3);

    // One of two files done gives progress 0.5, with 300000 bytes reported as being cleaned.
    engine.reportClean(1, 2);
    drainMainQueue();
    EXPECT_EQ(vm->cleanProgress(), 0.5);
    EXPECT_EQ(vm->cleaningBytes(), 300000);
    EXPECT_EQ(Formatter::percentText(vm->cleanProgress()), QStringLiteral("50%"));

    // Cancel while cleaning asks the engine to stop, but the page stays in Cleaning; the engine's
    // result still decides what comes next.
    vm->cancelCleaning();
    EXPECT_EQ(engine.cancelCount, 1);
    EXPECT_EQ(vm->pageState(), State::Cleaning);

    // Particles keep coming until the 500 ms hand-off to Done.
    engine.finishClean(CleanResult::success(300000));
    expectStateThrough(499, State::Cleaning);
    EXPECT_GT(vm->particles()->count(), 0);
    // The spy is attached just before the hand-off, so it counts the emptying and the burst.
    QSignalSpy emptied(vm->particles(), &SmartCleanParticleModel::countChanged);
    clock->advance(1);
    EXPECT_EQ(vm->pageState(), State::Done);
    EXPECT_EQ(vm->cleanedBytes(), 300000);
    EXPECT_EQ(vm->stateSpring(), StateCurve::spring(0.6, 0.7));
    // Emptied, then the done screen's burst of 20; no cleaning spark follows.
    EXPECT_GE(emptied.count(), 2);
    EXPECT_EQ(vm->particles()->count(), 20);
    EXPECT_EQ(vm->doneCheckPhase(), Phase::Pop);
    // The check mark pops for 300 ms and then settles.
    clock->advance(299);
    EXPECT_EQ(vm->doneCheckPhase(), Phase::Pop);
    clock->advance(1);
    EXPECT_EQ(vm->doneCheckPhase(), Phase::Settle);
    // 300 + 1699 ms is one millisecond short of the burst's 2 s lifetime.
    clock->advance(1699);
    EXPECT_EQ(vm->particles()->count(), 20);
    clock->advance(1);
    EXPECT_EQ(vm->particles()->count(), 0) << "the burst is cleared 2 s after it began";

    // Scan Again shows idle, not a new scan; the checkbox keeps its value.
    vm->setIncludeBrowserData(true);
    // From Done this goes back to Idle without starting a scan.
    vm->returnToIdle();
    EXPECT_EQ(vm->pageState(), State::Idle);
    EXPECT_EQ(engine.scans.size(), 1);
    EXPECT_TRUE(vm->includeBrowserData());
    // With the page in Idle, nothing remains scheduled.
    clock->advance(5000);
    EXPECT_EQ(timer->pending(), 0);
}

// Home's "Cleaned" line: every clean that reaches the done screen adds what
// it freed to the session's total; one that fails adds nothing.
TEST_F(SmartCleanFlowTest, CleansThatReachDoneAddUpInTheSessionTotal)
{
    // Default services are enough here; only the cleaned-bytes total is read.
    AppState state(AppState::Services{});
    QSignalSpy announced(&state, &AppState::cleanedBytesChanged);
    vm->setState(&state);
    // Brings the page to Results if it is not there, cleans with the given result, and checks that
    // the page is still Cleaning 1 ms before the 500 ms hand-off.
    const auto clean = [&](CleanResult result) {
        if (vm->pageState() != State::Results) // after a failure the results stay
            scanToResults();
        vm->startCleaning();
        engine.finishClean(std::move(result));
        clock->advance(SmartCleanViewModel::kCleanHandOffMs - 1);
        EXPECT_EQ(vm->pageState(), State::Cleaning);
        clock->advance(1);
    };

    clean(CleanResult::success(300000));
    ASSERT_EQ(vm->pageState(), State::Done);
    EXPECT_EQ(state.cleanedBytes(), 300000);
    vm->returnToIdle();

    // A failed clean returns to Results and leaves the total at 300000.
    clean(CleanResult::failure(CleanError::deleteFailed(QStringLiteral("denied"))));
    ASSERT_EQ(vm->pageState(), State::Results);
    EXPECT_EQ(state.cleanedBytes(), 300000);

    clean(CleanResult::success(200000));
    ASSERT_EQ(vm->pageState(), State::Done);
    EXPECT_EQ(state.cleanedBytes(), 500000);
    // Two successes give two announcements; the failure sent none.
    EXPECT_EQ(announced.count(), 2);

    // Without a state the flow runs the same and adds nowhere.
    vm->setState(nullptr);
    vm->returnToIdle();
    clean(CleanResult::success(100000));
    ASSERT_EQ(vm->pageState(), State::Done);
    EXPECT_EQ(state.cleanedBytes(), 500000);
}

TEST_F(SmartCleanFlowTest, FailedCleanReturnsToResultsAfterExactly500ms)
{
    scanToResults();
    vm->startCleaning();
    // A failure uses the same 500 ms hand-off as a success, but it leads back to Results.
    engine.finishClean(CleanResult::failure(CleanError::deleteFailed(QStringLiteral("denied"))));
    expectStateThrough(499, State::Cleaning);
    expectStateThrough(1, State::Results);
    // The error is shown, nothing counts as cleaned, the results stay, and the particles are
    // emptied.
    EXPECT_TRUE(vm->hasError());
    EXPECT_EQ(vm->cleanedBytes(), 0);
    EXPECT_EQ(vm->scanResults().size(), 2);
    EXPECT_EQ(vm->particles()->count(), 0);
    EXPECT_EQ(vm->stateSpring(), StateCurve::spring(0.6, 0.7));
    clock->advance(5000);
    EXPECT_EQ(timer->pending(), 0);
}

TEST_F(SmartCleanFlowTest, AppearanceTurnsOnAfterExactly100msOnce)
{
    QSignalSpy appeared(vm.get(), &SmartCleanViewModel::appearedChanged);
    // A second appear before the delay ends adds nothing: the flag turns on once, at 100 ms, with
    // one signal.
    vm->appear();
    vm->appear();
    clock->advance(99);
    EXPECT_FALSE(vm->appeared());
    clock->advance(1);
    EXPECT_TRUE(vm->appeared());
    EXPECT_EQ(appeared.count(), 1);
    EXPECT_EQ(timer->pending(), 0);
}

// The page goes away mid-flow: its pending steps never run.
TEST_F(SmartCleanFlowTest, PendingStepsDieWithTheViewModel)
{
    scanToResults();
    vm->startCleaning();
    engine.finishClean(CleanResult::success(1));
    // The success hand-off is still waiting when the view model is destroyed.
    EXPECT_GT(timer->pending(), 0);
    // Destroying the view model takes its pending steps off the shared timer, so the later advance
    // runs nothing for the destroyed object.
    vm.reset();
    EXPECT_EQ(timer->pending(), 0);
    clock->advance(5000);
}

TEST(SmartCleanParticles, CleaningSparkFliesFadesAndGoesOnItsOwnSteps)
{
    auto manual = std::make_shared<ManualFlowTimer>();
    // The spawn uses these draws in order; once the queue is empty the source returns 0.5.
    std::deque<double> draws{1.0, 0.0, 0.5, 0.0};
    SmartCleanParticleModel list(manual, [&] {
        const double d = draws.empty() ? 0.5 : draws.front();
        if (!draws.empty())
            draws.pop_front();
        return d;
    });
    list.spawnCleaningParticle();
    ASSERT_EQ(list.count(), 1);
    SmartCleanParticleModel::Particle p = list.particles().at(0);
    // With these draws the spark targets (100, -100), has size 2 and is orange.
    EXPECT_EQ(p.targetX, 100);
    EXPECT_EQ(p.targetY, -100);
    EXPECT_EQ(p.size, 2);
    EXPECT_EQ(p.color, QColor(SystemColors::orange().hex()));
    // Flying to its target over 1.5 s while fading in to 0.6.
    EXPECT_EQ(p.x, p.targetX);
    EXPECT_EQ(p.opacity, 0.6);
    EXPECT_EQ(p.moveSeconds, 1.5);

    // Emptied early: its later steps leave the next particle alone.
    manual->advance(1000);
    list.removeAll();
    list.spawnCleaningParticle();
    const int second = list.particles().at(0).particleId;
    // The second spark keeps 0.6 until 1.5 s after its own spawn; the first spark's fade step, due
    // at 1500 ms, did not touch it.
    manual->advance(1499);
    EXPECT_EQ(list.particles().at(0).opacity, 0.6);
    manual->advance(1);
    EXPECT_EQ(list.particles().at(0).opacity, 0);
    EXPECT_EQ(list.particles().at(0).fadeSeconds, 0.5);
    // At 3499 ms the first spark's removal step, due at 2500 ms, has passed and the second spark
    // is still there; it goes 1 s after its own fade.
    manual->advance(999);
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.particles().at(0).particleId, second);
    manual->advance(1);
    EXPECT_EQ(list.count(), 0);
}

TEST(SmartCleanParticles, CelebrationBurstFliesAtPoint1FadesAt1Point2ClearsAt2)
{
    auto manual = std::make_shared<ManualFlowTimer>();
    double next = 0;
    // The draws step by 0.37 around [0, 1), so they repeat from run to run and the 20 particles
    // differ.
    SmartCleanParticleModel list(manual, [&] { next = std::fmod(next + 0.37, 1.0); return next; });
    list.spawnCelebrationParticles();
    ASSERT_EQ(list.count(), 20);
    for (const auto &p : list.particles()) {
        // Each burst particle starts at the origin and invisible, with a target 40 to 120 away and
        // a size from 2 to 5.
        EXPECT_EQ(p.x, 0);
        EXPECT_EQ(p.opacity, 0);
        const double distance = std::hypot(p.targetX, p.targetY);
        EXPECT_GE(distance, 40 - 1e-9);
        EXPECT_LE(distance, 120 + 1e-9);
        EXPECT_GE(p.size, 2);
        EXPECT_LE(p.size, 5);
    }
    manual->advance(99);
    EXPECT_EQ(list.particles().at(19).opacity, 0);
    // At 100 ms every particle shows at 0.8 and flies to its target over 1 s, with a 0.1 s delay.
    manual->advance(1);
    EXPECT_EQ(list.particles().at(19).opacity, 0.8);
    EXPECT_EQ(list.particles().at(0).x, list.particles().at(0).targetX);
    EXPECT_EQ(list.particles().at(0).moveSeconds, 1.0);
    EXPECT_EQ(list.particles().at(0).moveDelay, 0.1);
    // A spark joining after the flight fades and goes with the burst.
    list.spawnCleaningParticle();
    manual->advance(1099);
    EXPECT_EQ(list.particles().at(0).opacity, 0.8);
    manual->advance(1);
    // At 1200 ms the burst fades to 0, and the late spark fades with it, before its own 1.5 s.
    EXPECT_EQ(list.particles().at(0).opacity, 0);
    EXPECT_EQ(list.particles().at(20).opacity, 0);
    // At 2000 ms all 21 particles go together.
    manual->advance(799);
    EXPECT_EQ(list.count(), 21);
    manual->advance(1);
    EXPECT_EQ(list.count(), 0);
}

// The header's subtitles and buttons stay English; the title and the idle
// and done lines follow the language. A state outside the five has no text.
TEST(SmartCleanTexts, LanguagesAndSubtitles)
{
    Tidewisp::SmartCleanTexts texts;
    QSignalSpy changed(&texts, &Tidewisp::PageTexts::languageChanged);
    EXPECT_EQ(texts.title(), QStringLiteral("Smart Clean"));
    // Setting the same language twice signals only once.
    texts.setArabic(true);
    texts.setArabic(true);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(texts.title(), QString::fromUtf8("تنظيف ذكي"));
    EXPECT_EQ(texts.doneHeadline(), QString::fromUtf8("نظيف تماماً! ✨"));
    // Under Arabic the button text stays English.
    EXPECT_EQ(texts.scanNow(), QStringLiteral("Scan Now"));
    EXPECT_EQ(texts.subtitle(int(State::Idle)), QStringLiteral("Scan your computer for junk files"));
    EXPECT_EQ(texts.subtitle(int(State::Done)), QStringLiteral("Cleaning complete!"));
    EXPECT_EQ(texts.subtitle(-1), QString());
    EXPECT_EQ(texts.subtitle(5), QString());
}

} // namespace
