/*
 * Runs the Smart Clean page through idle, scanning, results, cleaning and done, and every change
 * here emits the matching view model signal. A scan starts the view model's scan and a
 * self-rescheduling tick that moves the bar in random steps up to kScanProgressHalt. When the scan
 * is delivered, the bar fills and, after a hand-off delay, the page goes to Results or Idle. A
 * clean starts the view model's clean with a progress callback and loops sparks while the state is
 * Cleaning. After its hand-off, the page goes to Done, or back to Results when the view model
 * reports an error. Every delayed step is registered on the FlowTimer with this object as owner.
 */
#include "Pages/SmartClean/SmartCleanFlow.h"

#include "Pages/SmartClean/SmartCleanParticleModel.h"

#include <algorithm>

SmartCleanFlow::SmartCleanFlow(SmartCleanViewModel &page, SmartCleanParticleModel *particles,
                               std::shared_ptr<FlowTimer> timer, std::function<double()> random)
    : m_page(page)
    , m_particles(particles)
    , m_timer(std::move(timer))
    , m_random(std::move(random))
{
}

SmartCleanFlow::~SmartCleanFlow()
{
    // Every step was registered with `this` as owner, so cancelling them here keeps a pending
    // lambda from running on a destroyed flow.
    m_timer->cancelAll(this);
}

void SmartCleanFlow::changeState(PageState state, bool cleanEndSpring)
{
    // The spring flag is written and signalled before the state, so anything reacting to
    // pageStateChanged already reads this change's damping.
    m_cleanEndSpring = cleanEndSpring;
    emit m_page.stateSpringChanged();
    m_pageState = state;
    emit m_page.pageStateChanged();
    if (state == PageState::Done) {
        // The check pops past full size and settles; the burst flies out.
        setDoneCheckPhase(CheckPhase::Pop);
        // A settle still pending from an earlier Done is dropped, so it cannot cut this pop short.
        m_timer->cancel(m_checkSettle);
        m_checkSettle = m_timer->after(SmartCleanViewModel::kCheckSettleMs, this,
                                       [this] { setDoneCheckPhase(CheckPhase::Settle); });
        // The burst is spawned after the state change, which is why cleanFinished empties the
        // particles before calling here.
        m_particles->spawnCelebrationParticles();
    }
}

void SmartCleanFlow::setDoneCheckPhase(CheckPhase phase)
{
    m_doneCheckPhase = phase;
    emit m_page.doneCheckPhaseChanged();
}

void SmartCleanFlow::setIncludeBrowserData(bool on)
{
    // An equal value returns with no signal.
    if (m_includeBrowserData == on)
        return;
    m_includeBrowserData = on;
    emit m_page.includeBrowserDataChanged();
}

void SmartCleanFlow::setScanProgress(double value, ProgressCurve curve)
{
    m_scanProgress = value;
    m_scanProgressCurve = curve;
    emit m_page.scanProgressChanged();
}

void SmartCleanFlow::appear()
{
    // m_appearing makes later calls no-ops; appeared turns true once, kAppearMs after the first
    // call, and never back.
    if (m_appearing)
        return;
    m_appearing = true;
    m_timer->after(SmartCleanViewModel::kAppearMs, this, [this] {
        m_appeared = true;
        emit m_page.appearedChanged();
    });
}

void SmartCleanFlow::scanNow()
{
    // Only an idle page scans; presses while scanning, showing results or cleaning are ignored.
    if (m_pageState != PageState::Idle)
        return;
    // A cancelled scan still delivers its hand-off, so a new scan drops it and any tick, or they
    // would move the new bar or change its state.
    m_timer->cancel(m_scanTick);
    m_timer->cancel(m_scanHandOff);
    setScanProgress(0, ProgressCurve::None);
    changeState(PageState::Scanning);
    scheduleScanTick();
    m_page.startScan(m_includeBrowserData, [this](bool found) { scanFinished(found); });
}

void SmartCleanFlow::scheduleScanTick()
{
    m_scanTick = m_timer->after(SmartCleanViewModel::kScanTickMs, this, [this] {
        m_scanTick = 0;
        // Once the state leaves Scanning or the bar reaches the halt, the tick stops rescheduling
        // and the bar waits there for scanFinished to set it to 1.
        if (m_pageState != PageState::Scanning || m_scanProgress >= SmartCleanViewModel::kScanProgressHalt)
            return;
        // The step is 0.01 to 0.04; e.g. a random 0.5 gives 0.025, taking the bar from 0.10 to
        // 0.125. The clamp bounds an out-of-range random, and min keeps the bar at the halt.
        const double increment = 0.01 + std::clamp(m_random(), 0.0, 1.0) * 0.03;
        setScanProgress(std::min(m_scanProgress + increment, SmartCleanViewModel::kScanProgressHalt),
                        ProgressCurve::EaseOut);
        scheduleScanTick();
    });
}

void SmartCleanFlow::scanFinished(bool found)
{
    // Whatever the state: after a Cancel the bar fills unseen and the
    // delivery still decides between results and idle.
    setScanProgress(1, ProgressCurve::Spring);
    // Only the latest delivery's hand-off stays pending.
    m_timer->cancel(m_scanHandOff);
    m_scanHandOff = m_timer->after(SmartCleanViewModel::kScanHandOffMs, this, [this, found] {
        m_scanHandOff = 0;
        // After a Cancel the state is already Idle, so an unfound result emits the state change
        // again, and a found one still opens the results.
        changeState(found ? PageState::Results : PageState::Idle);
    });
}

void SmartCleanFlow::cancelScan()
{
    if (m_pageState != PageState::Scanning)
        return;
    // The state drops to Idle at once; the scan's completion callback still arrives later and runs
    // scanFinished.
    m_page.cancel();
    changeState(PageState::Idle);
}

void SmartCleanFlow::returnToIdle()
{
    if (m_pageState != PageState::Results && m_pageState != PageState::Done)
        return;
    changeState(PageState::Idle);
}

void SmartCleanFlow::startCleaning()
{
    // Cleaning needs the results screen and at least one selected file.
    if (m_pageState != PageState::Results || m_page.selectedFileIDs().isEmpty())
        return;
    // Leftover particles, such as a celebration burst, are cleared before the first spark.
    m_particles->removeAll();
    changeState(PageState::Cleaning);
    m_cleanProgress = 0;
    m_cleaningBytes = 0;
    // Progress and byte count reset together with one signal, before the clean reports anything.
    emit m_page.cleanProgressChanged();
    particleLoop();
    m_page.cleanSelectedWithProgress(
        [this](double fraction, qint64 bytes) {
            m_cleanProgress = fraction;
            m_cleaningBytes = bytes;
            emit m_page.cleanProgressChanged();
        },
        [this](qint64 bytes) { cleanFinished(bytes); });
}

void SmartCleanFlow::particleLoop()
{
    // The loop ends itself once the state leaves Cleaning; until then, one spark every
    // kParticleLoopMs.
    if (m_pageState != PageState::Cleaning)
        return;
    m_particles->spawnCleaningParticle();
    m_timer->after(SmartCleanViewModel::kParticleLoopMs, this, [this] { particleLoop(); });
}

void SmartCleanFlow::cleanFinished(qint64 bytes)
{
    m_timer->after(SmartCleanViewModel::kCleanHandOffMs, this, [this, bytes] {
        // Clearing first matters: changing to Done spawns the celebration burst, which this call
        // would otherwise empty.
        m_particles->removeAll();
        if (m_page.hasError()) {
            changeState(PageState::Results, true);
        } else {
            // Only a clean without error records its bytes, on the page and, when there is one, in
            // the AppState total.
            m_page.setCleanedBytes(bytes);
            changeState(PageState::Done, true);
            if (AppState *state = m_page.state())
                state->addCleanedBytes(bytes);
        }
    });
}

void SmartCleanFlow::cancelCleaning()
{
    // This only asks the view model to stop; the state stays Cleaning until the clean's completion
    // runs cleanFinished.
    if (m_pageState == PageState::Cleaning)
        m_page.cancel();
}
