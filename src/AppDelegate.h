#pragma once

#include "Platform/Bundle.h"
#include "Platform/SingleInstance.h"

#include <QObject>
#include <QString>

#include <functional>

class Defaults;
class Logger;
class QJSEngine;
class QQmlEngine;
class QWindow;
class UpdateManager;

// Application life-cycle decisions: one running copy, the dark look, the
// login item, quit-to-hide (while the tray icon can be on screen), the way back from
// the tray (a second launch, a reopen request), duplicate main windows, and
// the few cases in which the process really ends. One per process, owned by
// TidewispApp.
//
// Regular windows (WindowActivation::isRegularWindow) are the only ones these
// rules hide, show or close; the tray panel is never one. "Regular" and
// "accessory" activation policy mean main windows shown or hidden: there is
// no Dock and no application menu here.
class AppDelegate : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool hasShownMainWindow READ hasShownMainWindow NOTIFY hasShownMainWindowChanged)
    Q_PROPERTY(ActivationPolicy activationPolicy READ activationPolicy NOTIFY activationPolicyChanged)

public:
    enum ActivationPolicy { Regular, Accessory };
    Q_ENUM(ActivationPolicy)

    enum class LaunchOutcome { Running, EndProcess };
    enum class TerminateReply { TerminateNow, TerminateCancel };

    // What the termination rule looks at, and what it decides.
    struct TerminationInputs
    {
        bool fromSingleInstanceRule = false;
        bool forceQuit = false;
        bool isInstallingUpdate = false;
        bool installerRunning = false;
        bool quitWithoutTrayHost = false; // Ctrl+Q while no tray icon can be on screen
    };
    struct TerminationDecision
    {
        TerminateReply reply = TerminateReply::TerminateCancel;
        bool resetForceQuit = false; // store false under "forceQuit"
        bool hideApp = false;        // run hideApp()
        bool operator==(const TerminationDecision &) const = default;
    };
    // The termination table; the first matching row wins: the single-instance
    // rule, then "forceQuit" (granted, and the key reset), then Ctrl+Q with
    // no tray host, then an update being installed, then the installer
    // running; otherwise hide and cancel.
    static TerminationDecision decideTermination(const TerminationInputs &inputs);

    explicit AppDelegate(QObject *parent = nullptr);
    ~AppDelegate() override;

    // The process's delegate (the first one built and still alive), for QML.
    static AppDelegate *instance();
    // QML's factory of the singleton `AppDelegate` (Tidewisp.Engine): the
    // program's delegate when one exists (not handed to the engine), else a
    // fresh one the engine owns (a test's).
    static AppDelegate *create(QQmlEngine *, QJSEngine *);

    // Seams for tests; the program uses the standard defaults, the socket
    // SingleInstance::placeFor gives over the process's own environment and
    // QCoreApplication::exit(0). A server name set here is used as it is.
    void setDefaults(Defaults *defaults);
    void setInstanceServerName(const QString &name);
    void setInstanceEnvironment(const SingleInstance::Environment &environment);
    void setTerminator(std::function<void()> terminator);
    // Whether the app's tray icon can be on screen now, asked when Ctrl+Q
    // comes (the program's: TrayIconGate::iconCanShow()); empty, the default
    // for a delegate outside the program: whether a tray host is present,
    // TrayHost::isPresent() over the session bus.
    void setTrayIconCheck(std::function<bool()> check) { m_trayIconCheck = std::move(check); }
    // The update manager whose will-install notice the termination rule
    // reads (not owned; it must outlive this delegate); null, the default:
    // UpdateManager::shared().
    void setUpdateManager(UpdateManager *manager) { m_updateManager = manager; }
    // The Tidewisp.app folder this delegate takes as the program's own (its
    // identifier, the installed-location rule, the login item's executable
    // and icon); empty, the default: Bundle::main(). QML's factory gives a
    // fresh delegate the one of its engine's AppEnvironment.
    void setMainBundlePath(const QString &appFolder) { m_mainBundlePath = appFolder; }
    Bundle mainBundle() const { return Bundle::mainAt(m_mainBundlePath); }

    // Start-up, in this order: the dark look, UpdateManager::shared(), the
    // single-instance rule (a copy not in "/Applications/" that finds another
    // running answers EndProcess: the caller ends the process with status 0
    // and runs nothing more; an installed one goes on and takes over serving
    // later launches once the other copy is gone; when the socket has no
    // safe place, the reason is logged and the copy runs without the rule,
    // neither finding others nor being found; when the run-time folder's
    // path is too long to listen in, the rule runs again in the private
    // folder of the shared temporary one), the login item when installed,
    // watching windows becoming active, serving a later launch's show
    // request, and Ctrl+Q (menuQuitAction) from any window. Call once, with
    // the application object built and before its event loop runs; the
    // windows may be loaded after it.
    LaunchOutcome applicationDidFinishLaunching();

    // A window became the active one: once the app has been hidden or shown
    // again, every visible regular window but the last in window-list order
    // is closed. Other windows are ignored.
    void windowDidBecomeKey(QWindow *window);

    // A later launch asked this copy to show itself: every regular window
    // (hidden ones too) is shown and raised in window-list order, the last
    // ending up active. Without a regular window nothing happens.
    void handleOpenApplication();

    // Closing the last window never ends the process.
    bool applicationShouldTerminateAfterLastWindowClosed() const { return false; }
    // A reopen request (the user launching or clicking the app while it is
    // hidden): showApp(); true.
    Q_INVOKABLE bool applicationShouldHandleReopen(bool hasVisibleWindows);

    // The termination rule applied: reads "forceQuit", the update state and
    // the installer; resets "forceQuit" or hides the app as decided.
    TerminateReply applicationShouldTerminate();

    // A request to end the process (the tray panel's quit, a quit event):
    // asks applicationShouldTerminate() and ends the event loop when granted.
    Q_INVOKABLE void terminate();

    // Ctrl+Q. While the tray icon can be on screen when it comes (the tray
    // icon check): hides the app. Otherwise (no icon made, its host gone, no
    // session bus): ends the process as the tray panel's power button does,
    // through the termination rule, leaving "forceQuit" as it is. Main
    // thread; waits on the bus for at most TrayHost::kTimeoutMs.
    void menuQuitAction();

    // Hides every regular window and enters the accessory policy.
    Q_INVOKABLE void hideApp();
    // Enters the regular policy and shows, raises and activates every regular
    // window in window-list order.
    Q_INVOKABLE void showApp();

    // Enters `policy` and nothing else: no window is shown or hidden, and
    // the record that the main window has been shown stays (the tray panel
    // shows the main window itself). No effect when already in it.
    void setActivationPolicy(ActivationPolicy policy);

    bool hasShownMainWindow() const { return m_hasShownMainWindow; }
    ActivationPolicy activationPolicy() const { return m_activationPolicy; }
    // True once a termination request was granted.
    bool terminationGranted() const { return m_terminationGranted; }

    // What a change of the login item came to.
    enum class LoginItemChange {
        Done,    // the entry was written or removed
        Skipped, // not installed: nothing touched
        Failed,  // the entry could not be written or removed
    };
    Q_ENUM(LoginItemChange)

    // Login item (Settings' switch and launch). Only an installed copy (main
    // bundle under "/Applications/") touches it; otherwise the info record
    // "Skipping login item registration — not running from /Applications" is
    // logged and the answer is Skipped. A failure is logged as "Login item
    // error: <reason>" and answered Failed, so the switch can show what is
    // really registered. `main` is the program's bundle. Main thread; never
    // throws.
    static LoginItemChange setLoginItemEnabled(bool enabled, const Bundle &main);
    // False when not installed; otherwise whether the autostart entry is on.
    // An entry that cannot be read (not a regular file: a FIFO there never
    // blocks) is off, and logged as "Login item unreadable: <reason>".
    static bool isLoginItemEnabled(const Bundle &main);
    // The same for this delegate's main bundle.
    Q_INVOKABLE LoginItemChange setLoginItemEnabled(bool enabled) const
    {
        return setLoginItemEnabled(enabled, mainBundle());
    }
    Q_INVOKABLE bool isLoginItemEnabled() const { return isLoginItemEnabled(mainBundle()); }

    // The installed-location rule: the main bundle's path begins with
    // "/Applications/".
    static bool isInstalled(const Bundle &main);
    bool isInstalled() const { return isInstalled(mainBundle()); }

    // Category "app-delegate" of the "com.quenthalory.tidewisp" subsystem.
    static const Logger &logger();

signals:
    void hasShownMainWindowChanged();
    void activationPolicyChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void forceDarkAppearance();
    void registerLoginItem();
    void markShownMainWindow();
    Defaults &defaults() const;
    bool trayIconCanShow() const;

    bool m_hasShownMainWindow = false;
    ActivationPolicy m_activationPolicy = Regular;
    bool m_launched = false;
    bool m_singleInstanceExit = false;
    bool m_quitWithoutTrayHost = false;
    bool m_terminationGranted = false;
    Defaults *m_defaults = nullptr;
    QString m_instanceServerName;
    SingleInstance::Environment m_instanceEnvironment;
    QString m_mainBundlePath;
    UpdateManager *m_updateManager = nullptr;
    std::function<void()> m_terminator;
    std::function<bool()> m_trayIconCheck;
    SingleInstance *m_singleInstance = nullptr;
};
