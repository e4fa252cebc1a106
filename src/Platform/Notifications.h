#pragma once

#include <QDBusConnection>
#include <QString>
#include <QVariantMap>

// Desktop notifications through org.freedesktop.Notifications on a D-Bus
// connection (the session bus by default). Calls never wait for the service;
// a missing or failing service is written to the log and otherwise ignored.
class Notifications
{
public:
    struct Notice
    {
        QString appName;
        QString title;
        QString body;
        QString appIcon;
        // Extra hints, e.g. "sound-name" or the app's own "x-..." keys.
        QVariantMap hints;
    };

    // Talks to the notification service over `bus`.
    explicit Notifications(const QDBusConnection &bus = QDBusConnection::sessionBus());

    // Asks the service for its capabilities, the counterpart of asking for
    // permission to notify; the answer is not used. Returns at once; a failure
    // is logged when it arrives.
    void requestAuthorization();

    // Posts `notice` as a new notification (replaces-id 0, so it never replaces
    // another; server's default timeout). Returns at once; a failure is logged
    // when it arrives.
    void post(const Notice &notice);

private:
    QDBusConnection m_bus;
};
