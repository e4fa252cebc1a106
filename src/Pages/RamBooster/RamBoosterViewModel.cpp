/*
 * Keeps the memory figures, pressure history, top-apps list and free-up state of the page, and
 * works out the texts it shows through RamBoosterDisplay. Every outside effect goes through m_env,
 * so tests can swap the snapshot, the scan, the free-up, the clock and the timer. refresh() is the
 * single data path: a snapshot, a history sample, then a pooled top-apps scan whose result is kept
 * only if no newer scan has started. The monitor is a FlowTimer step that schedules its next step
 * before each refresh. freeUpRAM() and finishFreeUp() bracket the pooled free-up and the 5 s hide
 * step of its result.
 */
#include "Pages/RamBooster/RamBoosterViewModel.h"

#include "Platform/Format.h"
#include "Services/System/RamBoosterService.h"
#include "Pages/RamBooster/RamBoosterDisplay.h"

#include <algorithm>
#include <cmath>
#include <utility>

using RamBoosterDisplay::memoryText;

RamBoosterViewModel::RamBoosterViewModel(QObject *parent)
    : RamBoosterViewModel(Environment(), parent)
{
}

// Unset members are filled here with the real services, so every later call can invoke m_env
// members without a null check.
RamBoosterViewModel::RamBoosterViewModel(Environment environment, QObject *parent)
    : QObject(parent)
    , m_env(std::move(environment))
{
    if (!m_env.memoryInfo)
        m_env.memoryInfo = [] { return RamBoosterService::getMemoryInfo(); };
    if (!m_env.topApps)
        m_env.topApps = [](int limit) { return RamBoosterService::getTopApps(limit); };
    if (!m_env.freeUp)
        m_env.freeUp = [] { return RamBoosterService::freeUpRAM(); };
    if (!m_env.now)
        m_env.now = [] { return QDateTime::currentDateTime(); };
    if (!m_env.timer)
        m_env.timer = FlowTimer::makeReal();

    // The page's derived texts follow every published change.
    for (auto changed : {&RamBoosterViewModel::memoryInfoChanged, &RamBoosterViewModel::topAppsChanged,
                         &RamBoosterViewModel::isFreeingChanged, &RamBoosterViewModel::freedBytesChanged,
                         &RamBoosterViewModel::showFreedResultChanged, &RamBoosterViewModel::isMonitoringChanged,
                         &RamBoosterViewModel::lastMonitorUpdateChanged, &RamBoosterViewModel::monitorIntervalChanged,
                         &RamBoosterViewModel::pressureHistoryChanged, &RamBoosterViewModel::expandedAppIDChanged})
        connect(this, changed, this, &RamBoosterViewModel::displayChanged);
    // The chart also depends on chartSize, which setChartSize() announces itself.
    connect(this, &RamBoosterViewModel::pressureHistoryChanged, this, &RamBoosterViewModel::chartChanged);

    // The snapshot and time are set first, so the members hold values before refresh() takes a
    // fresh snapshot and starts the first scan.
    m_memoryInfo = m_env.memoryInfo();
    m_lastMonitorUpdate = m_env.now();
    refresh();
    startMonitoring();
}

RamBoosterViewModel::~RamBoosterViewModel()
{
    // The timer may be shared with other owners: drop only this one's steps.
    m_env.timer->cancelAll(this);
}

QString RamBoosterViewModel::totalRAMString() const
{
    return memoryText(m_memoryInfo.totalBytes);
}

QString RamBoosterViewModel::freeRAMString() const
{
    return memoryText(m_memoryInfo.freeBytes);
}

QString RamBoosterViewModel::usedRAMString() const
{
    return memoryText(m_memoryInfo.usedBytes());
}

QString RamBoosterViewModel::availableRAMString() const
{
    return memoryText(m_memoryInfo.availableBytes());
}

QString RamBoosterViewModel::freedRAMString() const
{
    return memoryText(m_freedBytes);
}

int RamBoosterViewModel::pressurePercent() const
{
    // Example: a used fraction of 0.7368 gives 73.68, cut to 73.
    return int(std::trunc(m_memoryInfo.usedFraction() * 100.0));
}

QString RamBoosterViewModel::headerSubtitle() const
{
    return RamBoosterDisplay::headerSubtitle(m_isFreeing, m_showFreedResult, m_freedBytes, m_memoryInfo.totalBytes,
                                             pressurePercent());
}

QString RamBoosterViewModel::percentText() const
{
    return RamBoosterDisplay::percentText(pressurePercent());
}

QString RamBoosterViewModel::pressureText() const
{
    return RamBoosterDisplay::pressureBadge(m_memoryInfo.pressureLevel).text;
}

QColor RamBoosterViewModel::pressureColor() const
{
    return RamBoosterDisplay::pressureBadge(m_memoryInfo.pressureLevel).color;
}

QList<double> RamBoosterViewModel::ringArcEnds() const
{
    return RamBoosterDisplay::ringArcEnds(m_memoryInfo);
}

QString RamBoosterViewModel::activeText() const
{
    return memoryText(m_memoryInfo.activeBytes);
}

QString RamBoosterViewModel::wiredText() const
{
    return memoryText(m_memoryInfo.wiredBytes);
}

QString RamBoosterViewModel::compressedText() const
{
    return memoryText(m_memoryInfo.compressedBytes);
}

QString RamBoosterViewModel::reclaimableText() const
{
    return memoryText(m_memoryInfo.inactiveBytes);
}

QString RamBoosterViewModel::freeText() const
{
    return memoryText(m_memoryInfo.freeBytes);
}

bool RamBoosterViewModel::freedBannerShown() const
{
    return RamBoosterDisplay::showsFreedBanner(m_showFreedResult, m_freedBytes);
}

QString RamBoosterViewModel::freedText() const
{
    return RamBoosterDisplay::freedText(m_freedBytes);
}

QString RamBoosterViewModel::updatedText() const
{
    // Example: 12,500 ms since the last update gives 12.5 s, shown as "Updated 12s ago".
    const double elapsed = double(m_lastMonitorUpdate.msecsTo(m_env.now())) / 1000.0;
    return QStringLiteral("Updated ") + RamBoosterDisplay::timeAgo(elapsed);
}

int RamBoosterViewModel::intervalSegment() const
{
    return RamBoosterDisplay::intervalSegment(m_monitorInterval);
}

void RamBoosterViewModel::setChartSize(QSizeF size)
{
    if (size == m_chartSize)
        return;
    m_chartSize = size;
    emit chartChanged();
}

QList<QPointF> RamBoosterViewModel::chartLine() const
{
    return RamBoosterDisplay::chartLine(m_pressureHistory, m_chartSize.width(), m_chartSize.height());
}

QList<QPointF> RamBoosterViewModel::chartArea() const
{
    return RamBoosterDisplay::chartArea(m_pressureHistory, m_chartSize.width(), m_chartSize.height());
}

void RamBoosterViewModel::setOnScreen(bool on)
{
    if (on == m_onScreen)
        return;
    m_onScreen = on;
    // Hiding while paused stores false, so coming back leaves the monitor stopped.
    if (!on) {
        m_resumeOnReturn = m_isMonitoring;
        if (m_isMonitoring)
            stopMonitoring();
    } else if (m_resumeOnReturn) {
        m_resumeOnReturn = false;
        startMonitoring();
    }
    emit onScreenChanged();
}

void RamBoosterViewModel::chooseIntervalSegment(int segment)
{
    setMonitorInterval(RamBoosterDisplay::intervalOfSegment(segment));
}

void RamBoosterViewModel::startMonitoring()
{
    // A pending step means the monitor already runs, so a second start cannot double the ticks.
    if (m_monitorStep != 0)
        return;
    setIsMonitoring(true);
    scheduleTick();
}

void RamBoosterViewModel::stopMonitoring()
{
    // Zero marks "no step", so both stop and the guard in startMonitoring() rely on it being
    // reset.
    if (m_monitorStep != 0)
        m_env.timer->cancel(m_monitorStep);
    m_monitorStep = 0;
    setIsMonitoring(false);
}

void RamBoosterViewModel::toggleMonitoring()
{
    if (m_isMonitoring)
        stopMonitoring();
    else
        startMonitoring();
}

void RamBoosterViewModel::setMonitorInterval(double seconds)
{
    m_monitorInterval = seconds;
    emit monitorIntervalChanged();
    // The restart drops the pending tick, so the next one comes one new period from now.
    if (m_isMonitoring) {
        stopMonitoring();
        startMonitoring();
    }
}

void RamBoosterViewModel::scheduleTick()
{
    // Examples: 0.05 s gives 50 ms, raised to 100. A huge interval is capped at the largest int
    // before the conversion.
    const double ms = std::max(100.0, std::round(m_monitorInterval * 1000.0));
    // The new step's id replaces m_monitorStep before refresh() runs, so stopMonitoring() always
    // cancels the pending tick.
    m_monitorStep = m_env.timer->after(int(std::min(ms, 2147483647.0)), this, [this] {
        // A repeating timer: the next tick is due one period after this one.
        scheduleTick();
        refresh();
    });
}

void RamBoosterViewModel::refresh()
{
    m_memoryInfo = m_env.memoryInfo();
    emit memoryInfoChanged();
    m_lastMonitorUpdate = m_env.now();
    emit lastMonitorUpdateChanged();
    m_pressureHistory.append(m_memoryInfo.usedFraction());
    // The history holds at most 60 samples: the 61st drops the oldest.
    if (m_pressureHistory.size() > kMaxHistoryCount)
        m_pressureHistory.removeFirst();
    emit pressureHistoryChanged();

    // Starting a ticket makes every earlier ticket stale, so only the latest scan's list is kept.
    const RunGuard::Ticket scan = m_scans.start();
    // The pool job captures only a copy of the scan function, never this; the main-thread handler
    // does the checking and the writes.
    Dispatch::run(Dispatch::QoS::Utility, this,
                  [topApps = m_env.topApps] { return topApps(kTopAppsLimit); },
                  [this, scan](QList<AppMemoryInfo> apps) {
                      if (!m_scans.isCurrent(scan))
                          return;
                      m_topApps = std::move(apps);
                      emit topAppsChanged();
                  });
}

void RamBoosterViewModel::freeUpRAM()
{
    // A second press while one runs is dropped, so only one free-up runs at a time.
    if (m_isFreeing)
        return;
    m_isFreeing = true;
    emit isFreeingChanged();
    // A result still on screen goes now, and its pending hide with it.
    if (m_hideStep != 0)
        m_env.timer->cancel(m_hideStep);
    m_hideStep = 0;
    setShowFreedResult(false);
    // The snapshot before the free-up is kept for comparison with the later one.
    m_beforeInfo = m_memoryInfo;
    emit beforeInfoChanged();

    // The free-up function is copied into the job, so the pool run never touches this.
    Dispatch::run(Dispatch::QoS::UserInitiated, this, [freeUp = m_env.freeUp] { return freeUp(); },
                  [this](quint64 freed) { finishFreeUp(freed); });
}

void RamBoosterViewModel::finishFreeUp(quint64 freed)
{
    // freedBytes is set before showFreedResult, so the banner's rule already sees the new count
    // when it appears.
    m_freedBytes = freed;
    emit freedBytesChanged();
    m_isFreeing = false;
    emit isFreeingChanged();
    setShowFreedResult(true);
    // A new snapshot after the free-up shows its effect, and starts a new scan.
    refresh();
    if (m_hideStep != 0)
        m_env.timer->cancel(m_hideStep);
    // The hide step is restarted for each result, so every result shows for a full 5000 ms.
    m_hideStep = m_env.timer->after(kFreedResultMs, this, [this] {
        m_hideStep = 0;
        setShowFreedResult(false);
    });
}

void RamBoosterViewModel::toggleAppExpansion(const AppMemoryInfo &app)
{
    // Pressing the unfolded app folds it; any other app replaces it, so at most one is unfolded.
    if (m_expandedAppID == app.id)
        m_expandedAppID.reset();
    else
        m_expandedAppID = app.id;
    emit expandedAppIDChanged();
}

// Emits even when the value is unchanged.
void RamBoosterViewModel::setIsMonitoring(bool on)
{
    m_isMonitoring = on;
    emit isMonitoringChanged();
}

void RamBoosterViewModel::setShowFreedResult(bool on)
{
    m_showFreedResult = on;
    emit showFreedResultChanged();
}

QString RamBoosterViewModel::expandedAppIDText() const
{
    // Without braces, to match AppMemoryInfo.idString; no unfolded app gives an empty string.
    return m_expandedAppID ? m_expandedAppID->toString(QUuid::WithoutBraces) : QString();
}
