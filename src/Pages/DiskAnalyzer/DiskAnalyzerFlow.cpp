/*
 * Runs the Disk Analyzer page's screens around a scan: each scan gets a new drive number, polls
 * the view model's progress on the shared timer every kPollMs while the page is Scanning, and on
 * completion springs the shown progress to 1, then after kHandOffMs shows the results or the
 * target selection. Queued steps and the completion callback compare their captured drive with
 * m_drive and return when a later scan has begun.
 */
#include "Pages/DiskAnalyzer/DiskAnalyzerFlow.h"

#include "Pages/DiskAnalyzer/DiskAnalyzerViewModel.h"

#include <utility>

DiskAnalyzerFlow::DiskAnalyzerFlow(DiskAnalyzerViewModel &page, std::shared_ptr<FlowTimer> timer)
    : m_page(page)
    , m_timer(std::move(timer))
{
}

DiskAnalyzerFlow::~DiskAnalyzerFlow()
{
    // Pending steps capture this, and the shared timer may outlive the flow, so they are dropped
    // here.
    m_timer->cancelAll(this);
}

void DiskAnalyzerFlow::setPageState(DiskAnalyzerState state)
{
    m_pageState = state;
    emit m_page.pageStateChanged();
}

void DiskAnalyzerFlow::setShownProgress(double value, Curve curve)
{
    // A sample that finds the figure unchanged must not restart the view's
    // animation towards it (the end's spring would turn into an ease-out).
    if (value == m_shownProgress && curve != Curve::Jump)
        return;
    m_shownProgress = value;
    m_shownProgressCurve = curve;
    emit m_page.shownProgressChanged();
}

void DiskAnalyzerFlow::pageShown()
{
    m_page.loadVolumes();
    m_timer->after(kAppearMs, this, [this] {
        m_appearAnimation = true;
        emit m_page.appearAnimationChanged();
    });
}

void DiskAnalyzerFlow::scanTarget(const QString &path)
{
    // Bumping the drive first makes the earlier scan's completion and any of its queued polls
    // return at their drive check.
    const quint64 drive = ++m_drive;
    // Each id is zeroed as it is cancelled, as the steps also do when they run, so no stale id is
    // kept.
    m_timer->cancel(std::exchange(m_pollStep, 0));
    m_timer->cancel(std::exchange(m_handOffStep, 0));

    setShownProgress(0, Curve::Jump);
    m_page.closeAllFolders();
    setPageState(DiskAnalyzerState::Scanning);
    m_pollStep = m_timer->after(kPollMs, this, [this, drive] { pollProgress(drive); });

    m_page.startScan(path, [this, drive](bool found) {
        if (drive != m_drive)
            return;
        setShownProgress(1.0, Curve::Spring);
        m_handOffStep = m_timer->after(kHandOffMs, this, [this, found] {
            m_handOffStep = 0;
            setPageState(found ? DiskAnalyzerState::Results : DiskAnalyzerState::SelectTarget);
        });
    });
}

void DiskAnalyzerFlow::pollProgress(quint64 drive)
{
    m_pollStep = 0;
    if (drive != m_drive || m_pageState != DiskAnalyzerState::Scanning)
        return;
    setShownProgress(m_page.scanProgress(), Curve::EaseOut);
    m_pollStep = m_timer->after(kPollMs, this, [this, drive] { pollProgress(drive); });
}

void DiskAnalyzerFlow::scanAgain()
{
    setPageState(DiskAnalyzerState::SelectTarget);
}
