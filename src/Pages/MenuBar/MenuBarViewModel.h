#pragma once

#include "AppState.h"
#include "Pages/MenuBar/MenuBarTopApp.h"
#include "Pages/RamBooster/RamBoosterViewModel.h"
#include "Platform/FlowTimer.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

class Defaults;

// The tray panel: its live figures, worked out for the cards, and what its
// six controls and its coming and going do.
//
// The figures come from the shared AppState (processor, sensors, network,
// storage) and from the panel's own RamBoosterViewModel (memory and the top
// apps), separate from the Free Up RAM page's. That view model is made the
// first time the panel comes on screen (nothing samples memory for a panel
// nobody has opened) and lives as long as this object.
//
// Coming on screen refreshes AppState and the panel's view model, then stops
// the view model's monitor; leaving the screen stops it again. So the
// panel's memory figures change only when it appears, on its refresh button
// and at the end of a free-up.
//
// Main thread only. displayChanged follows every change of a figure shown.
class MenuBarViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(AppState *appState READ appState WRITE setAppState NOTIFY appStateChanged)
    // Null until the panel first comes on screen.
    Q_PROPERTY(RamBoosterViewModel *ramViewModel READ ramViewModel NOTIFY ramViewModelChanged)
    // Whether the panel is on screen (its window shown and not minimised).
    Q_PROPERTY(bool onScreen READ onScreen WRITE setOnScreen NOTIFY onScreenChanged)

    // The CPU card.
    Q_PROPERTY(QString loadText READ loadText NOTIFY displayChanged)
    Q_PROPERTY(QString temperatureText READ temperatureText NOTIFY displayChanged)
    Q_PROPERTY(QString fanText READ fanText NOTIFY displayChanged)
    // The RAM card: "8.0", "/ 16 GB", the bar's used and available shares and
    // the first three top apps.
    Q_PROPERTY(QString freeMemoryText READ freeMemoryText NOTIFY displayChanged)
    Q_PROPERTY(QString physicalMemoryText READ physicalMemoryText NOTIFY displayChanged)
    Q_PROPERTY(QList<double> memoryFractions READ memoryFractions NOTIFY displayChanged)
    Q_PROPERTY(QList<MenuBarTopApp> topApps READ topApps NOTIFY displayChanged)
    // The network card.
    Q_PROPERTY(QString uploadText READ uploadText NOTIFY displayChanged)
    Q_PROPERTY(QString downloadText READ downloadText NOTIFY displayChanged)
    // The storage card: the five segments' shares (system, apps, docs, mail,
    // other), "N GB free" and whether it shows in the warning colour.
    Q_PROPERTY(QList<double> storageFractions READ storageFractions NOTIFY displayChanged)
    Q_PROPERTY(QString freeSpaceText READ freeSpaceText NOTIFY displayChanged)
    Q_PROPERTY(bool freeSpaceWarns READ freeSpaceWarns NOTIFY displayChanged)

public:
    // What the panel uses of the machine and the app. Unset members take the
    // real ones.
    struct Environment
    {
        // Free RAM's half second; default FlowTimer::makeReal().
        std::shared_ptr<FlowTimer> timer;
        // The installed memory in bytes, read on the main thread when the
        // panel first comes on screen; default MemTotal (0 when unreadable).
        std::function<quint64()> physicalMemory;
        // Makes the panel's own view model, owned by `parent`; default a
        // RamBoosterViewModel on the real machine.
        std::function<RamBoosterViewModel *(QObject *parent)> makeRamViewModel;
        // Where "forceQuit" is stored; default Defaults::standard(), the
        // defaults the app's termination rule reads.
        Defaults *defaults = nullptr;
        // Asks the app to end; default AppDelegate::instance()->terminate()
        // (the app's own termination rule), or the event loop's exit when
        // the process has no delegate.
        std::function<void()> terminate;
    };

    static constexpr int kFreeUpDelayMs = 500;

    explicit MenuBarViewModel(QObject *parent = nullptr);
    explicit MenuBarViewModel(Environment environment, QObject *parent = nullptr);
    // Drops a pending free-up.
    ~MenuBarViewModel() override;

    AppState *appState() const { return m_appState; }
    // Follows the new state's figures. Null shows the figures of a state at
    // its defaults.
    void setAppState(AppState *state);
    RamBoosterViewModel *ramViewModel() const { return m_ram; }
    bool onScreen() const { return m_onScreen; }
    // A change to true: the first time, reads the installed memory and
    // makes the view model; then
    // AppState.refreshSystemInfo(), the view model's refresh() and
    // stopMonitoring(). A change to false: stopMonitoring(). No effect when
    // the value does not change.
    void setOnScreen(bool on);

    QString loadText() const;
    QString temperatureText() const;
    QString fanText() const;
    QString freeMemoryText() const;
    QString physicalMemoryText() const;
    QList<double> memoryFractions() const;
    QList<MenuBarTopApp> topApps() const;
    QString uploadText() const;
    QString downloadText() const;
    QList<double> storageFractions() const;
    QString freeSpaceText() const;
    bool freeSpaceWarns() const;

    // Selects `page` in AppState, then brings the app forward (openApp()).
    void openAppAndNavigate(AppState::Page page);

    // The controls, in panel order.
    // Free RAM: the Free Up RAM page, then 0.5 s later the panel's own view
    // model frees memory, whether or not the panel is still open. Each click
    // schedules one request (the view model ignores one while it frees).
    Q_INVOKABLE void freeRam();
    // Clean: the Smart Clean page.
    Q_INVOKABLE void clean();
    // "Open Tidewisp": the regular activation policy, then every regular
    // window (the main window; never the tray panel, a dialog or a tool
    // window) shown, raised and activated in window-list order; the page
    // stays. With no regular window only the policy changes. The delegate's
    // record that the main window has been shown is left alone.
    Q_INVOKABLE void openApp();
    // Refresh: AppState.refreshSystemInfo(), then the view model's refresh()
    // (none before the panel first came on screen). Returns at once.
    Q_INVOKABLE void refresh();
    // The gear: the Settings page.
    Q_INVOKABLE void openSettings();
    // Power: stores true under "forceQuit", then asks the app to end through
    // its termination rule, which grants it and stores false again.
    Q_INVOKABLE void quit();

signals:
    void appStateChanged();
    void ramViewModelChanged();
    void onScreenChanged();
    void displayChanged();

private:
    MemoryInfo memory() const;

    Environment m_env;
    QPointer<AppState> m_appState;
    QPointer<RamBoosterViewModel> m_ram;
    QList<QMetaObject::Connection> m_stateConnections;
    quint64 m_physicalMemory = 0;
    bool m_onScreen = false;
};
