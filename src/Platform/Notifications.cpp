/*
 * Sends method calls to the desktop notification service without waiting for replies. Each call is
 * made asynchronously, and its pending reply goes to logFailure. There a watcher logs any error
 * when the reply arrives and then deletes itself. With no bus connection, a call is logged and
 * skipped.
 */
#include "Platform/Notifications.h"

#include "Platform/Log.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QStringList>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

const Logger &notificationsLogger()
{
    // A function-local static, made once at first use, with thread-safe initialization.
    static const Logger log = Log::category(QStringLiteral("notifications"));
    return log;
}

// Logs the error of `call` once it completes; the reply itself is not used.
void logFailure(const QDBusPendingCall &call, const QString &what)
{
    // The watcher has no parent. It lives until the reply arrives and is deleted by its own
    // finished handler. Because the watcher is the connection's context, the lambda goes with it.
    auto *watcher = new QDBusPendingCallWatcher(call);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [what](QDBusPendingCallWatcher *w) {
                         if (w->isError()) {
                             notificationsLogger().error(QStringLiteral("%1 failed: %2: %3")
                                                .arg(what, w->error().name(), w->error().message()));
                         }
                         w->deleteLater();
                     });
}

} // namespace

Notifications::Notifications(const QDBusConnection &bus)
    : m_bus(bus)
{
}

void Notifications::requestAuthorization()
{
    if (!m_bus.isConnected()) {
        notificationsLogger().error(QStringLiteral("Notification service unavailable: no session bus"));
        return;
    }
    QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, kInterface,
                                                          QStringLiteral("GetCapabilities"));
    // The capabilities in the reply are discarded; only a failure is logged.
    logFailure(m_bus.asyncCall(message), QStringLiteral("Asking the notification service"));
}

void Notifications::post(const Notice &notice)
{
    if (!m_bus.isConnected()) {
        notificationsLogger().error(QStringLiteral("Notification \"%1\" not posted: no session bus").arg(notice.title));
        return;
    }
    QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    // Arguments in Notify's order: app name, replaces-id, icon, summary, body, actions (none
    // here), hints and timeout (-1).
    message << notice.appName << quint32(0) << notice.appIcon << notice.title << notice.body
            << QStringList() << notice.hints << qint32(-1);
    logFailure(m_bus.asyncCall(message), QStringLiteral("Posting notification \"%1\"").arg(notice.title));
}
