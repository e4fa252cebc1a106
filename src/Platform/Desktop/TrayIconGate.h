#pragma once

#include "Platform/TrayHost.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class QDBusPendingCallWatcher;
class QDBusServiceWatcher;

// When the app may make its tray icon, and whether the icon it made can be
// on screen.
//
// Qt fixes a process's kind of tray icon at the first use of its tray code (a
// QSystemTrayIcon made, or isSystemTrayAvailable() or supportsMessages()
// called): a StatusNotifierItem when the watcher then reports a registered
// host, else, on X11, an XEmbed icon. It asks the watcher on the main thread
// with D-Bus's own 25 s time-out. So nothing of Qt's tray code may run before
// a host is known to be there, and the question is ours: bounded and never
// waited for. The icon is wanted at the first of
// - a StatusNotifier host registered (asked now, again whenever the
//   watcher's name gets an owner, and whenever a watcher tells of a new host);
// - on X11, an XEmbed tray running (the xcb "traywindow", read now and again
//   at each systemTrayWindowChanged), once the watcher has answered that it
//   has no host or no watcher is there: with a watcher that does not answer,
//   Qt's own question would hold the window, so no icon is wanted then.
// Whichever comes first decides for the life of the gate.
class TrayIconGate : public QObject
{
    Q_OBJECT

public:
    enum class Kind { None, StatusNotifierItem, XEmbed };
    Q_ENUM(Kind)
    enum class QuitAction { Hide, Quit };

    // Ctrl+Q's table: Hide while the icon `made` can be on screen (a
    // StatusNotifierItem while `hostRegistered`; the XEmbed icon while
    // `trayWindowSet`); Quit in every other case, no icon made included.
    // Pure; any thread.
    static QuitAction quitAction(Kind made, bool hostRegistered, bool trayWindowSet);

    // `hostRegistered`: whether a StatusNotifier host is registered now,
    // asked only when Ctrl+Q comes and the icon made is a StatusNotifierItem;
    // empty: TrayHost::isPresent() over the session bus.
    explicit TrayIconGate(std::function<bool()> hostRegistered = {}, QObject *parent = nullptr);
    ~TrayIconGate() override;

    // Starts watching the session bus and, on X11, the tray selection, and
    // asks the watcher once. Returns at once: answers come through the event
    // loop, and a watcher that never answers counts as no host. Never touches
    // Qt's tray code. Main thread; a second call does nothing.
    void start();

    // The kind decided (iconWanted), None before.
    Kind kind() const { return m_kind; }

    // quitAction(kind(), ...) == Hide, asking the bus (at most
    // TrayHost::kTimeoutMs) only for a StatusNotifierItem and reading
    // "traywindow" only for an XEmbed icon. Before a decision: false, asking
    // nothing. Main thread.
    bool iconCanShow() const;

    // Whether an XEmbed tray runs on the primary screen now: the xcb
    // platform's "traywindow" is set. False on any other platform. Main
    // thread; one round trip to the X server at most.
    static bool trayWindowSet();

signals:
    // The icon may be made now: a QSystemTrayIcon made by the receiver, on
    // the main thread, becomes one of `kind`. Emitted once, from the event
    // loop (never from start()).
    void iconWanted(TrayIconGate::Kind kind);

private:
    void ask();
    void answered(QDBusPendingCallWatcher *call);
    void decide();
    void stopWatching();
    Q_SLOT void onHostRegistered();
    Q_SLOT void onTrayWindowChanged();

    std::function<bool()> m_hostRegistered;
    Kind m_kind = Kind::None;
    bool m_started = false;
    // The last answer of the bus; empty while the first is awaited.
    std::optional<TrayHost::Answer> m_answer;
    QPointer<QDBusPendingCallWatcher> m_question;
    bool m_askAgain = false;
    QPointer<QDBusServiceWatcher> m_watcherName;
    bool m_hostSignalConnected = false;
    bool m_trayWindowConnected = false;
};
