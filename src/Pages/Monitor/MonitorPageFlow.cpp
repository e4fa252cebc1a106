#include "MonitorPageFlow.h"

#include <QMetaObject>
#include <QTimer>

MonitorPageFlow::MonitorPageFlow(QObject *parent)
    : MonitorPageFlow(nullptr, parent)
{
}

MonitorPageFlow::MonitorPageFlow(std::unique_ptr<FlowTimer> timer, QObject *parent)
    : QObject(parent)
    , m_timer(timer ? std::move(timer) : FlowTimer::makeReal())
{
}

MonitorPageFlow::~MonitorPageFlow()
{
    if (m_tick)
        m_timer->cancel(m_tick);
}

void MonitorPageFlow::setTimer(std::unique_ptr<FlowTimer> timer)
{
    const bool ticking = m_tick != 0;
    if (ticking)
        m_timer->cancel(m_tick);
    m_timer = timer ? std::move(timer) : FlowTimer::makeReal();
    if (ticking)
        m_tick = m_timer->after(kRefreshIntervalMs, this, [this] { tick(); });
}

void MonitorPageFlow::setViewModel(MonitorSampling *viewModel)
{
    if (m_viewModel == viewModel)
        return;
    m_viewModel = viewModel;
    emit viewModelChanged();
}

void MonitorPageFlow::setAppState(QObject *appState)
{
    if (m_appState == appState)
        return;
    m_appState = appState;
    emit appStateChanged();
}

void MonitorPageFlow::setOnScreen(bool onScreen)
{
    if (m_onScreen == onScreen)
        return;
    m_onScreen = onScreen;
    emit onScreenChanged();
    if (!onScreen) {
        sync();
        return;
    }
    // A window passes through passing states while it is shown or restored
    // (hidden, shown, minimised within one turn): appear once it has settled.
    if (!m_appearQueued) {
        m_appearQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_appearQueued = false;
            sync();
        });
    }
}

void MonitorPageFlow::classBegin()
{
    m_ready = false;
}

void MonitorPageFlow::componentComplete()
{
    // The page's other objects (its cards among them) complete after or
    // beside this one; appearing on the next turn lets them exist first.
    QTimer::singleShot(0, this, [this] {
        m_ready = true;
        sync();
    });
}

void MonitorPageFlow::sync()
{
    if (!m_ready)
        return;
    if (m_onScreen && !m_appeared)
        appear();
    else if (!m_onScreen && m_appeared)
        disappear();
}

void MonitorPageFlow::appear()
{
    m_appeared = true;
    if (!m_isVisible) {
        m_isVisible = true;
        emit isVisibleChanged();
    }
    if (m_viewModel)
        m_viewModel->startMonitoring();
    if (m_appState && !QMetaObject::invokeMethod(m_appState, "refreshStorageCategories"))
        qWarning("MonitorPageFlow: %s has no refreshStorageCategories()", m_appState->metaObject()->className());
    // A call above may have taken the page off screen again (a test's spy,
    // a window closed from a slot): then no timer starts.
    if (m_appeared && !m_tick)
        scheduleTick();
    ++m_appearCount;
    emit appeared();
}

void MonitorPageFlow::disappear()
{
    m_appeared = false;
    if (m_tick) {
        m_timer->cancel(m_tick);
        m_tick = 0;
        emit timerRunningChanged();
    }
}

void MonitorPageFlow::scheduleTick()
{
    m_tick = m_timer->after(kRefreshIntervalMs, this, [this] { tick(); });
    emit timerRunningChanged();
}

void MonitorPageFlow::tick()
{
    // The next tick is due 2 s after this one, whatever update() costs or
    // does (update() only starts a background pass); the timer runs on.
    m_tick = m_timer->after(kRefreshIntervalMs, this, [this] { tick(); });
    if (m_viewModel)
        m_viewModel->update();
    emit ticked();
}
