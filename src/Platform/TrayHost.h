#pragma once

#include <QDBusConnection>
#include <QDBusPendingCall>

class QDBusMessage;

// Whether the desktop has a tray host (a StatusNotifierItem host) that would
// show the app's tray icon and so its panel. Asked of the session bus itself,
// at the moment it matters: Qt keeps its own answer from earlier, and its
// offscreen platform reports no tray whatever the bus holds.
class TrayHost
{
public:
    // The longest a question waits for the bus. A bus without a watcher
    // answers at once; this bounds a watcher that hangs, so that the main
    // thread may ask. A watcher slower than this is taken as one that does
    // not answer: Qt would wait for it on the main thread when it builds an
    // icon.
    static constexpr int kTimeoutMs = 250;

    // What one question came to.
    enum class Answer {
        Host, // a watcher answered: a host is registered
        NoHost, // a watcher answered, but not "true" (false, another type, an error of its own)
        NoWatcher, // no session bus, or no one owns the watcher's name
        Silent, // the watcher did not answer in time (or left without answering)
    };

    // True when org.kde.StatusNotifierWatcher, at /StatusNotifierWatcher on
    // `bus`, answers true for its property IsStatusNotifierHostRegistered
    // (org.freedesktop.DBus.Properties.Get, one blocking call of at most
    // `timeoutMs`; the bus is told not to start a watcher for it). False
    // when `bus` is not connected (no session bus: no host), when no watcher
    // owns the name, when the call fails or times out, and when the answer
    // is not a Boolean. Any thread; it blocks the caller for at most
    // `timeoutMs`, runs no event loop and never throws.
    static bool isPresent(const QDBusConnection &bus = QDBusConnection::sessionBus(), int timeoutMs = kTimeoutMs);

    // The same question, sent without waiting: the pending call ends with
    // the watcher's reply, or with an error once `timeoutMs` has passed, or
    // at once when `bus` is not connected (an error too). Read it with
    // answerOf(). Any thread; never blocks and never throws.
    static QDBusPendingCall ask(const QDBusConnection &bus = QDBusConnection::sessionBus(), int timeoutMs = kTimeoutMs);

    // What `reply` to the question says: Host for a reply holding the Boolean
    // true; NoHost for any other reply, and for an error the watcher sent;
    // NoWatcher for the errors of a name without an owner and of a bus that
    // is not connected; Silent for the errors of a call that got no reply.
    // Pure; any thread.
    static Answer answerOf(const QDBusMessage &reply);
};
