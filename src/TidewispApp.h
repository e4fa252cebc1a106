#pragma once

#include "Platform/AppEnvironment.h"
#include "Platform/Desktop/TrayIconGate.h"

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <memory>

class AppState;
class AppDelegate;
class QQmlApplicationEngine;
class QSystemTrayIcon;

// The application: owns the process's one AppState and one AppDelegate and
// declares the two scenes, the main window and the menu-bar extra (a tray
// icon whose click toggles a frameless panel).
class TidewispApp : public QObject
{
    Q_OBJECT

public:
    // `environment`: what the scenes, the delegate and the tray read of the
    // machine; the default is the real one (a bench run outside the bundle
    // names the build's).
    explicit TidewispApp(QObject *parent = nullptr);
    explicit TidewispApp(AppEnvironment environment, QObject *parent = nullptr);
    ~TidewispApp() override;

    // Built the first time a scene reads it, then kept for the process.
    AppState *appState();
    AppDelegate *delegate() const { return m_delegate.get(); }

    // Loads the main window and shows it; once it has drawn its first frame
    // the menu-bar extra follows: the panel at once, the tray icon once its
    // gate has found a host to show it (trayIconGate()). Returns false when
    // the main window's QML could not be loaded. Main thread.
    bool start();

    QQuickWindow *mainWindow() const { return m_mainWindow; }
    // The menu-bar panel: loaded by start() after the main window's first
    // frame, or here when asked for before that. Null before start(), and
    // when its QML could not be loaded (tried once). Main thread.
    QQuickWindow *trayPanel();
    QQmlApplicationEngine *engine() const { return m_engine.get(); }
    // When the tray icon is made, and whether Ctrl+Q hides or quits.
    const TrayIconGate &trayIconGate() const { return m_trayGate; }

    // Hides the tray panel when it is shown; otherwise places it under the
    // tray icon (TrayPanelPlacement; the top right of the primary screen
    // when the tray host gives no place, or there is no tray host), shows,
    // raises and activates it. Main thread. Also what tests call to open the
    // panel without a tray host.
    Q_INVOKABLE void toggleTrayPanel();

    // Shows the update checker's dialog (loaded the first time), in front.
    void showUpdateDialog();
    QQuickWindow *updateDialog() const { return m_updateDialog; }

private:
    QQuickWindow *loadWindow(const char *url);
    // Moves the panel to where TrayPanelPlacement puts it for its size.
    void placeTrayPanel();
    // The panel, and the gate that makes the tray icon; once.
    void startMenuBarExtra();
    // The tray icon, once the gate wants it.
    void makeTrayIcon();

    AppEnvironment m_environment;
    std::unique_ptr<AppDelegate> m_delegate;
    std::unique_ptr<AppState> m_appState;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QPointer<QQuickWindow> m_mainWindow;
    QPointer<QQuickWindow> m_trayPanel;
    bool m_trayPanelTried = false;
    bool m_menuBarExtraStarted = false;
    QMetaObject::Connection m_afterFirstFrame;
    QPointer<QQuickWindow> m_updateDialog;
    TrayIconGate m_trayGate;
    std::unique_ptr<QSystemTrayIcon> m_tray;
};
