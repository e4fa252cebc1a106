#pragma once

#include "Pages/Monitor/MonitorSampling.h"
#include "Platform/FlowTimer.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <memory>

// When the Monitor page samples: while it is on screen, and never otherwise.
//
// `onScreen` says whether anyone can see the page (the page binds it: the
// page is shown and not leaving, and its window is neither hidden nor
// minimised). Each time it turns true, and is still true one event-loop turn
// later (a window passes through passing states), the flow appears, in this
// order:
// `isVisible` becomes true (it never turns false again, so cards that have
// entered once do not enter again), the view model's startMonitoring() runs,
// the shared state's refreshStorageCategories() runs, and a repeating 2 s
// timer starts whose every tick calls the view model's update() and nothing
// else. Each time it turns false the timer stops at once; nothing stays
// scheduled.
//
// `viewModel` is what it samples through (the page's SystemMonitorViewModel,
// or a test's spy); `appState` any object with an invokable
// refreshStorageCategories() (AppState, or a test's stand-in), called by name
// (a call that finds no such method is logged). A missing one is skipped.
//
// Made by QML, the flow acts once the page is complete, one event-loop turn
// later, so the page's cards exist (hidden) before `isVisible` turns true and
// their entrance is seen.
//
// Main thread only. Destroying the flow stops its timer.
class MonitorPageFlow : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(MonitorSampling *viewModel READ viewModel WRITE setViewModel NOTIFY viewModelChanged)
    Q_PROPERTY(QObject *appState READ appState WRITE setAppState NOTIFY appStateChanged)
    Q_PROPERTY(bool onScreen READ onScreen WRITE setOnScreen NOTIFY onScreenChanged)
    Q_PROPERTY(bool isVisible READ isVisible NOTIFY isVisibleChanged)
    Q_PROPERTY(bool isTimerRunning READ isTimerRunning NOTIFY timerRunningChanged)
    Q_PROPERTY(int appearCount READ appearCount NOTIFY appeared)

public:
    static constexpr int kRefreshIntervalMs = 2000;

    // A real timer (FlowTimer::makeReal()).
    explicit MonitorPageFlow(QObject *parent = nullptr);
    // `timer` null: a real one.
    explicit MonitorPageFlow(std::unique_ptr<FlowTimer> timer, QObject *parent = nullptr);
    ~MonitorPageFlow() override;

    // Moves the flow onto `timer` (null: a real one), so a flow that QML made
    // can be stepped by a test. A tick pending on the old timer is dropped
    // there and scheduled afresh, a whole interval from now, on the new one.
    // Main thread; never calls the view model.
    void setTimer(std::unique_ptr<FlowTimer> timer);

    MonitorSampling *viewModel() const { return m_viewModel; }
    void setViewModel(MonitorSampling *viewModel);
    QObject *appState() const { return m_appState; }
    void setAppState(QObject *appState);

    bool onScreen() const { return m_onScreen; }
    // Stops the timer at once on true -> false; on false -> true appears on
    // the next event-loop turn if still on screen then. The same value again
    // does nothing.
    void setOnScreen(bool onScreen);

    // False until the first appearance, then true for good.
    bool isVisible() const { return m_isVisible; }
    // Whether a tick is scheduled.
    bool isTimerRunning() const { return m_tick != 0; }
    // How many times the flow has appeared.
    int appearCount() const { return m_appearCount; }

    void classBegin() override;
    void componentComplete() override;

signals:
    void viewModelChanged();
    void appStateChanged();
    void onScreenChanged();
    void isVisibleChanged();
    void timerRunningChanged();
    // After each appearance's four steps.
    void appeared();
    // After each tick's update() call.
    void ticked();

private:
    void appear();
    void disappear();
    void scheduleTick();
    void tick();
    void sync();

    std::unique_ptr<FlowTimer> m_timer;
    QPointer<MonitorSampling> m_viewModel;
    QPointer<QObject> m_appState;
    FlowTimer::StepId m_tick = 0;
    bool m_onScreen = false;
    bool m_appeared = false; // on screen and appeared
    bool m_isVisible = false;
    bool m_ready = true; // false between classBegin and the turn after componentComplete
    bool m_appearQueued = false;
    int m_appearCount = 0;
};
