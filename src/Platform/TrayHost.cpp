/*
 * Asks the session bus whether a tray host is registered, by sending one Properties.Get call to
 * the status-notifier watcher. isPresent sends it and waits for at most the time-out, while ask
 * sends it without waiting. answerOf sorts either kind of reply into the four Answer cases. Both
 * senders build their message through the same helper, so the blocking and pending forms always
 * ask exactly the same question.
 */
#include "Platform/TrayHost.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <QVariant>

namespace {

// A fresh message is built on each call.
QDBusMessage trayHostQuestion()
{
    QDBusMessage get = QDBusMessage::createMethodCall(QStringLiteral("org.kde.StatusNotifierWatcher"),
                                                      QStringLiteral("/StatusNotifierWatcher"),
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    // Properties.Get takes two strings: the interface that owns the property, then the property's
    // name.
    get << QStringLiteral("org.kde.StatusNotifierWatcher") << QStringLiteral("IsStatusNotifierHostRegistered");
    // A watcher the bus would have to start first is no host now, and the
    // start could outlast the time-out.
    get.setAutoStartService(false);
    return get;
}

} // namespace

bool TrayHost::isPresent(const QDBusConnection &bus, int timeoutMs)
{
    // Without a connection no call is made, and the result is false, as for a missing watcher.
    if (!bus.isConnected())
        return false;
    return answerOf(bus.call(trayHostQuestion(), QDBus::Block, timeoutMs)) == Answer::Host;
}

QDBusPendingCall TrayHost::ask(const QDBusConnection &bus, int timeoutMs)
{
    return bus.asyncCall(trayHostQuestion(), timeoutMs);
}

TrayHost::Answer TrayHost::answerOf(const QDBusMessage &reply)
{
    if (reply.type() == QDBusMessage::ErrorMessage) {
        const QString error = reply.errorName();
        // A Disconnected error counts as no watcher rather than as silence: no reply is coming
        // from that bus.
        if (error == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown")
            || error == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner")
            || error == QLatin1String("org.freedesktop.DBus.Error.Disconnected"))
            return Answer::NoWatcher;
        if (error == QLatin1String("org.freedesktop.DBus.Error.NoReply")
            || error == QLatin1String("org.freedesktop.DBus.Error.Timeout")
            || error == QLatin1String("org.freedesktop.DBus.Error.TimedOut"))
            return Answer::Silent;
        // Any other error name was sent by the watcher itself.
        return Answer::NoHost;
    }
    // Get answers with exactly one argument; a reply of any other shape is taken as no host.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1)
        return Answer::NoHost;
    const QVariant value = reply.arguments().constFirst().value<QDBusVariant>().variant();
    // The type is checked before toBool, so only a real Boolean true gives Host; an integer 1 or
    // the string "true" gives NoHost.
    return value.metaType() == QMetaType::fromType<bool>() && value.toBool() ? Answer::Host : Answer::NoHost;
}
