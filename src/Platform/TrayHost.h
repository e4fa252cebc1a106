#pragma once

#include <QDBusConnection>

// Whether the desktop has a tray host (a StatusNotifierItem host) that would
// show the app's tray icon and so its panel. Asked of the session bus itself,
// at the moment it matters: Qt keeps its own answer from earlier, and its
// offscreen platform reports no tray whatever the bus holds.
class TrayHost
{
public:
    // The longest a question waits for the bus. A bus without a watcher
    // answers at once; this bounds a watcher that hangs, so that the main
    // thread may ask.
    static constexpr int kTimeoutMs = 250;

    // True when org.kde.StatusNotifierWatcher, at /StatusNotifierWatcher on
    // `bus`, answers true for its property IsStatusNotifierHostRegistered
    // (org.freedesktop.DBus.Properties.Get, one blocking call of at most
    // `timeoutMs`; the bus is told not to start a watcher for it). False
    // when `bus` is not connected (no session bus: no host), when no watcher
    // owns the name, when the call fails or times out, and when the answer
    // is not a Boolean. Any thread; it blocks the caller for at most
    // `timeoutMs`, runs no event loop and never throws.
    static bool isPresent(const QDBusConnection &bus = QDBusConnection::sessionBus(), int timeoutMs = kTimeoutMs);
};
