/*
 * Builds the tray panel's figures and controls on the main thread. The constructor fills each
 * unset Environment member with the real machine's hook. setAppState links the state's figure
 * signals to displayChanged, and setOnScreen makes the panel's RamBoosterViewModel on the first
 * showing. Each figure getter forwards raw values to MenuBarDisplay, using a zero or "no reading"
 * value while AppState or the view model is missing. The controls select a page in AppState, raise
 * the main window, and for Free RAM schedule a delayed free-up on the shared timer.
 */
#include "Pages/MenuBar/MenuBarViewModel.h"

#include "AppDelegate.h"
#include "Platform/Defaults.h"
#include "Platform/Desktop/WindowActivation.h"
#include "Platform/MemInfo.h"
#include "Pages/MenuBar/MenuBarDisplay.h"
#include "Pages/RamBooster/RamBoosterViewModel.h"

#include <QCoreApplication>
#include <QWindow>

namespace {

// topApps keeps at most this many rows; a shorter list from the view model gives fewer rows, none
// before the first showing.
constexpr int kShownApps = 3;

} // namespace

// An empty Environment, so the other constructor fills in every real default.
MenuBarViewModel::MenuBarViewModel(QObject *parent)
    : MenuBarViewModel(Environment(), parent)
{
}

MenuBarViewModel::MenuBarViewModel(Environment environment, QObject *parent)
    : QObject(parent)
    , m_env(std::move(environment))
{
    // Each member is defaulted only when unset, so an Environment that sets some hooks keeps them
    // and gets real ones for the rest.
    if (!m_env.timer)
        m_env.timer = FlowTimer::makeReal();
    if (!m_env.physicalMemory) {
        // An unreadable counter set gives 0, which physicalMemoryText shows as "/ 0 GB".
        m_env.physicalMemory = [] {
            const auto counters = MemInfo::readCounters();
            return counters ? counters->total : quint64(0);
        };
    }
    if (!m_env.makeRamViewModel)
        m_env.makeRamViewModel = [](QObject *owner) { return new RamBoosterViewModel(owner); };
    if (!m_env.defaults)
        m_env.defaults = &Defaults::standard();
    if (!m_env.terminate) {
        m_env.terminate = [] {
            if (AppDelegate *delegate = AppDelegate::instance())
                delegate->terminate();
            else
                QCoreApplication::exit(0);
        };
    }
}

MenuBarViewModel::~MenuBarViewModel()
{
    // The timer may be shared: drop only this panel's pending free-up.
    m_env.timer->cancelAll(this);
}

void MenuBarViewModel::setAppState(AppState *state)
{
    // Setting the same state again emits nothing and keeps the existing connections.
    if (m_appState == state)
        return;
    // The old state's links go first, so its later changes no longer reach this panel.
    for (const QMetaObject::Connection &c : std::as_const(m_stateConnections))
        disconnect(c);
    m_stateConnections.clear();
    m_appState = state;
    if (state) {
        // The eleven signals behind the CPU, network and storage figures all go to displayChanged;
        // QML rereads every figure on each.
        for (auto changed : {&AppState::cpuUsageChanged, &AppState::cpuTemperatureChanged, &AppState::fanSpeedChanged,
                             &AppState::networkUploadChanged, &AppState::networkDownloadChanged,
                             &AppState::totalStorageUsedChanged, &AppState::totalStorageCapacityChanged,
                             &AppState::storageSystemBytesChanged, &AppState::storageAppsBytesChanged,
                             &AppState::storageDocsBytesChanged, &AppState::storageMailBytesChanged})
            m_stateConnections.append(connect(state, changed, this, &MenuBarViewModel::displayChanged));
        // When the state is destroyed, the QPointer clears, so the getters fall back to their
        // defaults and this signal makes QML show them.
        m_stateConnections.append(connect(state, &QObject::destroyed, this, &MenuBarViewModel::displayChanged));
    }
    emit appStateChanged();
    emit displayChanged();
}

void MenuBarViewModel::setOnScreen(bool on)
{
    if (m_onScreen == on)
        return;
    m_onScreen = on;
    emit onScreenChanged();
    if (on) {
        // The view model is made once and then kept for later showings; it is parented to this
        // object.
        if (!m_ram) {
            // Read before the view model exists, so physicalMemoryText reads 0 until the first
            // showing.
            m_physicalMemory = m_env.physicalMemory();
            m_ram = m_env.makeRamViewModel(this);
            // Only these two signals change the RAM card.
            connect(m_ram, &RamBoosterViewModel::memoryInfoChanged, this, &MenuBarViewModel::displayChanged);
            connect(m_ram, &RamBoosterViewModel::topAppsChanged, this, &MenuBarViewModel::displayChanged);
            emit ramViewModelChanged();
            emit displayChanged();
        }
        if (m_appState)
            m_appState->refreshSystemInfo();
        m_ram->refresh();
    }
    // Runs on every change: after the refresh when showing, so the panel keeps one sample, and on
    // hiding. Before the first showing m_ram is null and hiding does nothing.
    if (m_ram)
        m_ram->stopMonitoring();
}

MemoryInfo MenuBarViewModel::memory() const
{
    // A default MemoryInfo until the first showing.
    return m_ram ? m_ram->memoryInfo() : MemoryInfo();
}

QString MenuBarViewModel::loadText() const
{
    // Without a state: 0 reads "0%", -1 reads "N/A" for temperature, and fan speed 0 reads "N/A".
    return MenuBarDisplay::loadText(m_appState ? m_appState->cpuUsage() : 0.0);
}

QString MenuBarViewModel::temperatureText() const
{
    return MenuBarDisplay::temperatureText(m_appState ? m_appState->cpuTemperature() : -1.0);
}

QString MenuBarViewModel::fanText() const
{
    return MenuBarDisplay::fanText(m_appState ? m_appState->fanSpeed() : 0);
}

QString MenuBarViewModel::freeMemoryText() const
{
    return MenuBarDisplay::freeMemoryText(memory());
}

QString MenuBarViewModel::physicalMemoryText() const
{
    // Uses the value stored on the first showing; it is not read again.
    return MenuBarDisplay::physicalMemoryText(m_physicalMemory);
}

QList<double> MenuBarViewModel::memoryFractions() const
{
    return MenuBarDisplay::memoryFractions(memory());
}

QList<MenuBarTopApp> MenuBarViewModel::topApps() const
{
    QList<MenuBarTopApp> rows;
    if (!m_ram)
        return rows;
    const QList<AppMemoryInfo> &apps = m_ram->topApps();
    for (qsizetype i = 0; i < apps.size() && i < kShownApps; ++i) {
        const AppMemoryInfo &app = apps.at(i);
        // Each row takes the app's idString, name, icon and its totalRSS in the short style.
        rows.append({app.idString(), app.name, app.icon, MenuBarDisplay::appMemoryText(app.totalRSS)});
    }
    return rows;
}

QString MenuBarViewModel::uploadText() const
{
    return MenuBarDisplay::rateText(m_appState ? m_appState->networkUpload() : 0);
}

QString MenuBarViewModel::downloadText() const
{
    return MenuBarDisplay::rateText(m_appState ? m_appState->networkDownload() : 0);
}

QList<double> MenuBarViewModel::storageFractions() const
{
    // A zero capacity gives five zero shares, so the bar shows only its track.
    if (!m_appState)
        return MenuBarDisplay::storageFractions(0, 0, 0, 0, 0, 0);
    const AppState &s = *m_appState;
    return MenuBarDisplay::storageFractions(s.totalStorageUsed(), s.totalStorageCapacity(), s.storageSystemBytes(),
                                            s.storageAppsBytes(), s.storageDocsBytes(), s.storageMailBytes());
}

QString MenuBarViewModel::freeSpaceText() const
{
    // Without a state this reads "0 GB free".
    return m_appState ? MenuBarDisplay::freeSpaceText(m_appState->totalStorageUsed(), m_appState->totalStorageCapacity())
                      : MenuBarDisplay::freeSpaceText(0, 0);
}

bool MenuBarViewModel::freeSpaceWarns() const
{
    // Without a state the warning colour never shows.
    return m_appState && MenuBarDisplay::freeSpaceWarns(m_appState->totalStorageUsed(), m_appState->totalStorageCapacity());
}

void MenuBarViewModel::openAppAndNavigate(AppState::Page page)
{
    // The page is selected first, so the window comes forward already on it.
    if (m_appState)
        m_appState->setSelectedPage(page);
    openApp();
}

void MenuBarViewModel::freeRam()
{
    openAppAndNavigate(AppState::RamBooster);
    // Owned by this object, not by the panel's window: closing the panel
    // (it hides as the main window takes the focus) does not cancel it.
    m_env.timer->after(kFreeUpDelayMs, this, [this] {
        // If the panel never came on screen, m_ram is null and the delayed call frees nothing.
        if (m_ram)
            m_ram->freeUpRAM();
    });
}

void MenuBarViewModel::clean()
{
    openAppAndNavigate(AppState::SmartClean);
}

void MenuBarViewModel::openApp()
{
    // Without a delegate the policy stays as it is and the windows are still raised.
    if (AppDelegate *delegate = AppDelegate::instance())
        delegate->setActivationPolicy(AppDelegate::Regular);
    for (QWindow *window : WindowActivation::regularWindows(false))
        WindowActivation::bringToFront(window);
}

void MenuBarViewModel::refresh()
{
    if (m_appState)
        m_appState->refreshSystemInfo();
    if (m_ram)
        m_ram->refresh();
}

void MenuBarViewModel::openSettings()
{
    openAppAndNavigate(AppState::Settings);
}

void MenuBarViewModel::quit()
{
    // Stored before terminate() so the termination rule reads true when it decides.
    m_env.defaults->setBool(QStringLiteral("forceQuit"), true);
    m_env.terminate();
}
