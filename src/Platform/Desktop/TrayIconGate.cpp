#include "Platform/Desktop/TrayIconGate.h"

#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QGuiApplication>
#include <QScreen>
#include <qpa/qplatformnativeinterface.h>

namespace {

const QString kGateWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");

bool onXcb()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

} // namespace

TrayIconGate::QuitAction TrayIconGate::quitAction(Kind made, bool hostRegistered, bool trayWindowSet)
{
    switch (made) {
    case Kind::StatusNotifierItem: return hostRegistered ? QuitAction::Hide : QuitAction::Quit;
    case Kind::XEmbed: return trayWindowSet ? QuitAction::Hide : QuitAction::Quit;
    case Kind::None: break;
    }
    return QuitAction::Quit;
}

TrayIconGate::TrayIconGate(std::function<bool()> hostRegistered, QObject *parent)
    : QObject(parent)
    , m_hostRegistered(std::move(hostRegistered))
{
}

TrayIconGate::~TrayIconGate() = default;

void TrayIconGate::start()
{
    if (m_started)
        return;
    m_started = true;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        // A watcher that starts after the app (an autostarted app can beat
        // the panel at login), or one started again.
        m_watcherName =
            new QDBusServiceWatcher(kGateWatcherService, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
        connect(m_watcherName, &QDBusServiceWatcher::serviceOwnerChanged, this, [this] { ask(); });
        // A watcher already there whose host comes later (on some desktops
        // the watcher runs before the panel that hosts the icons). From any
        // sender: the question that follows goes to the watcher's name.
        m_hostSignalConnected =
            bus.connect(QString(), QStringLiteral("/StatusNotifierWatcher"), kGateWatcherService,
                        QStringLiteral("StatusNotifierHostRegistered"), this, SLOT(onHostRegistered()));
    }
    if (onXcb()) {
        // The xcb platform's own signal; it fires only once its tray tracker
        // exists, which the first read of "traywindow" makes.
        m_trayWindowConnected = connect(QGuiApplication::platformNativeInterface(),
                                        SIGNAL(systemTrayWindowChanged(QScreen *)), this, SLOT(onTrayWindowChanged()));
        trayWindowSet();
    }
    ask();
}

bool TrayIconGate::trayWindowSet()
{
    if (!onXcb())
        return false;
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    QScreen *screen = QGuiApplication::primaryScreen();
    return native && screen && native->nativeResourceForScreen(QByteArrayLiteral("traywindow"), screen);
}

void TrayIconGate::ask()
{
    if (m_kind != Kind::None)
        return;
    // One question at a time: a watcher that does not answer is asked again
    // only once the last question has run out.
    if (m_question) {
        m_askAgain = true;
        return;
    }
    m_question = new QDBusPendingCallWatcher(TrayHost::ask(), this);
    connect(m_question, &QDBusPendingCallWatcher::finished, this, &TrayIconGate::answered);
}

void TrayIconGate::answered(QDBusPendingCallWatcher *call)
{
    call->deleteLater();
    m_answer = TrayHost::answerOf(call->reply());
    m_question = nullptr;
    // Something changed on the bus while this question was out: only a host
    // found is sure enough to act on.
    if (m_askAgain && m_answer != TrayHost::Answer::Host) {
        m_askAgain = false;
        ask();
        return;
    }
    m_askAgain = false;
    decide();
}

void TrayIconGate::onHostRegistered()
{
    ask();
}

void TrayIconGate::onTrayWindowChanged()
{
    // While a question is out, its answer decides.
    if (!m_question)
        decide();
}

void TrayIconGate::decide()
{
    if (m_kind != Kind::None || !m_answer)
        return;
    if (*m_answer == TrayHost::Answer::Host)
        m_kind = Kind::StatusNotifierItem;
    else if ((*m_answer == TrayHost::Answer::NoHost || *m_answer == TrayHost::Answer::NoWatcher) && trayWindowSet())
        m_kind = Kind::XEmbed;
    else
        return;
    stopWatching();
    emit iconWanted(m_kind);
}

void TrayIconGate::stopWatching()
{
    if (m_watcherName)
        m_watcherName->deleteLater();
    if (m_hostSignalConnected) {
        QDBusConnection::sessionBus().disconnect(QString(), QStringLiteral("/StatusNotifierWatcher"),
                                                 kGateWatcherService, QStringLiteral("StatusNotifierHostRegistered"),
                                                 this, SLOT(onHostRegistered()));
        m_hostSignalConnected = false;
    }
    if (m_trayWindowConnected) {
        disconnect(QGuiApplication::platformNativeInterface(), SIGNAL(systemTrayWindowChanged(QScreen *)), this,
                   SLOT(onTrayWindowChanged()));
        m_trayWindowConnected = false;
    }
}

bool TrayIconGate::iconCanShow() const
{
    const bool host =
        m_kind == Kind::StatusNotifierItem && (m_hostRegistered ? m_hostRegistered() : TrayHost::isPresent());
    const bool tray = m_kind == Kind::XEmbed && trayWindowSet();
    return quitAction(m_kind, host, tray) == QuitAction::Hide;
}
