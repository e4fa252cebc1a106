/*
 * Carries out the life-cycle rules declared for AppDelegate. applicationDidFinishLaunching sets
 * the palette, runs the single-instance rule through SingleInstance, registers the login item, and
 * installs the delegate as the application's event filter. From then on Ctrl+Q reaches
 * menuQuitAction and quit events reach terminate; both go through applicationShouldTerminate,
 * which reads live state into the stateless decideTermination table. hideApp, showApp and
 * handleOpenApplication change which regular windows show and which activation policy holds, and
 * mark the main window as shown, which windowDidBecomeKey waits for before closing duplicates. A
 * file-scope pointer keeps the first delegate for QML's factory.
 */
#include "AppDelegate.h"

#include "Platform/Bundle.h"
#include "Platform/Defaults.h"
#include "Platform/Desktop/EngineEnvironment.h"
#include "Platform/Desktop/WindowActivation.h"
#include "Platform/Log.h"
#include "Platform/LoginItem.h"
#include "Platform/SingleInstance.h"
#include "Platform/TrayHost.h"
#include "Services/Updates/UpdateManager.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QKeyEvent>
#include <QPalette>
#include <QWindow>

namespace {

// Defaults key of the launch-at-login switch; registerLoginItem stores true under it on the first
// installed launch that finds it unset.
const QString kLaunchAtLogin = QStringLiteral("launchAtLogin");
// Defaults key read on every quit request; when its row of the termination table matches, the quit
// is granted and the key is stored back as false, so one stored true grants one quit.
const QString kForceQuit = QStringLiteral("forceQuit");
// Identifier the single-instance socket is derived from when the main bundle gives none.
const QString kFallbackIdentifier = QStringLiteral("com.tidewisp.app");

// Set by the first delegate constructed and cleared only by that delegate's destructor; a delegate
// built while it lives never replaces it.
AppDelegate *g_instance = nullptr;

// The program inside the bundle: CFBundleExecutable when it is a plain file
// name, else the name the build gives it.
QString bundleExecutable(const Bundle &bundle)
{
    // A missing name, one holding a slash, or "." or ".." would point outside Contents/MacOS, so
    // the build's name replaces it: "../x" gives ".../Contents/MacOS/Tidewisp".
    QString name = bundle.stringForKey(QStringLiteral("CFBundleExecutable")).value_or(QString());
    if (name.isEmpty() || name.contains(u'/') || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QStringLiteral("Tidewisp");
    return bundle.bundlePath() + QStringLiteral("/Contents/MacOS/") + name;
}

// Disabled text in four roles is white at alpha 64 (about a quarter), and placeholder text white
// at alpha 102 (40%).
QPalette darkPalette()
{
    const QColor white(255, 255, 255);
    const QColor window(0x1C, 0x1C, 0x1E);
    const QColor base(0x26, 0x26, 0x29);
    const QColor button(0x2C, 0x2C, 0x2E);
    const QColor accent(0x0A, 0x84, 0xFF);

    QPalette p;
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, white);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, button);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, white);
    p.setColor(QPalette::PlaceholderText, QColor(255, 255, 255, 102));
    p.setColor(QPalette::Text, white);
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::ButtonText, white);
    p.setColor(QPalette::BrightText, white);
    p.setColor(QPalette::Light, QColor(0x3A, 0x3A, 0x3C));
    p.setColor(QPalette::Midlight, QColor(0x32, 0x32, 0x34));
    p.setColor(QPalette::Mid, QColor(0x2A, 0x2A, 0x2C));
    p.setColor(QPalette::Dark, QColor(0x14, 0x14, 0x16));
    p.setColor(QPalette::Shadow, QColor(0, 0, 0));
    p.setColor(QPalette::Highlight, accent);
    p.setColor(QPalette::HighlightedText, white);
    p.setColor(QPalette::Link, accent);
    p.setColor(QPalette::LinkVisited, QColor(0xBF, 0x5A, 0xF2));
    const QColor disabledText(255, 255, 255, 64);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::HighlightedText})
        p.setColor(QPalette::Disabled, role, disabledText);
    return p;
}

} // namespace

// Rows are checked in order, so inputs that match two rows get the earlier one: forceQuit with
// isInstallingUpdate gives {TerminateNow, reset, no hide}, while forceQuit with
// fromSingleInstanceRule grants without resetting the key.
AppDelegate::TerminationDecision AppDelegate::decideTermination(const TerminationInputs &in)
{
    if (in.fromSingleInstanceRule)
        return {TerminateReply::TerminateNow, false, false};
    if (in.forceQuit)
        return {TerminateReply::TerminateNow, true, false};
    if (in.quitWithoutTrayHost)
        return {TerminateReply::TerminateNow, false, false};
    if (in.isInstallingUpdate)
        return {TerminateReply::TerminateNow, false, false};
    if (in.installerRunning)
        return {TerminateReply::TerminateNow, false, false};
    // No row granted the quit: the request becomes hiding, and the process keeps running.
    return {TerminateReply::TerminateCancel, false, true};
}

AppDelegate::AppDelegate(QObject *parent)
    : QObject(parent)
{
    if (!g_instance)
        g_instance = this;
}

AppDelegate::~AppDelegate()
{
    if (g_instance == this)
        g_instance = nullptr;
}

AppDelegate *AppDelegate::instance()
{
    return g_instance;
}

const Logger &AppDelegate::logger()
{
    static const Logger log = Log::category(QStringLiteral("app-delegate"));
    return log;
}

void AppDelegate::setDefaults(Defaults *defaults)
{
    m_defaults = defaults;
}

void AppDelegate::setInstanceServerName(const QString &name)
{
    m_instanceServerName = name;
}

void AppDelegate::setInstanceEnvironment(const SingleInstance::Environment &environment)
{
    m_instanceEnvironment = environment;
}

void AppDelegate::setTerminator(std::function<void()> terminator)
{
    m_terminator = std::move(terminator);
}

Defaults &AppDelegate::defaults() const
{
    // Without a store set for a test, the process-wide standard defaults are used; the pointer set
    // is not owned.
    return m_defaults ? *m_defaults : Defaults::standard();
}

bool AppDelegate::trayIconCanShow() const
{
    // An empty check falls back to asking the session bus whether a tray host is present.
    return m_trayIconCheck ? m_trayIconCheck() : TrayHost::isPresent();
}

bool AppDelegate::isInstalled(const Bundle &main)
{
    // A plain prefix test on the path text: "/Applications" itself, without the trailing slash,
    // does not count.
    return main.bundlePath().startsWith(QLatin1String("/Applications/"));
}

AppDelegate::LaunchOutcome AppDelegate::applicationDidFinishLaunching()
{
    // A second call does nothing and answers Running, so connections and the event filter are
    // never installed twice.
    if (m_launched)
        return LaunchOutcome::Running;
    m_launched = true;

    forceDarkAppearance();

    // The result is discarded; the call creates the shared update manager at start-up.
    UpdateManager::shared();

    QString identifier = mainBundle().identifier();
    if (identifier.isEmpty())
        identifier = kFallbackIdentifier;
    // A name set for a test is used as it is; otherwise placeFor derives one, and an empty answer
    // leaves serverName empty, so no SingleInstance is made.
    QString serverName = m_instanceServerName;
    if (serverName.isEmpty()) {
        const SingleInstance::Place place = SingleInstance::placeFor(identifier, m_instanceEnvironment);
        if (place.serverName.isEmpty())
            logger().error(QStringLiteral("Running without the single-instance check: %1").arg(place.problem));
        serverName = place.serverName;
    }
    if (!serverName.isEmpty()) {
        m_singleInstance = new SingleInstance(serverName, this);
        // Only a derived name gets the fallback; a name set through setInstanceServerName is never
        // replaced by another place.
        if (m_instanceServerName.isEmpty()) {
            // A run-time folder whose path leaves no room for the socket's
            // name: every copy then meets in the private folder instead.
            SingleInstance::Environment privateFolder = m_instanceEnvironment;
            privateFolder.runtimeFolder = QString();
            // The lambda holds its own copies of the identifier and environment, so it stays valid
            // after this function returns.
            m_singleInstance->setFallbackPlace(
                [identifier, privateFolder] { return SingleInstance::placeFor(identifier, privateFolder); });
        }
    }
    if (m_singleInstance && m_singleInstance->activateRunningCopyOrListen()) {
        // The running copy has been asked to show itself; this one comes
        // forward too (it has no window on screen yet at this point).
        for (QWindow *window : WindowActivation::regularWindows(true))
            WindowActivation::bringToFront(window);
        if (!isInstalled()) {
            // Set before terminate() so the termination table grants the quit at its first row,
            // whatever "forceQuit", the update state or the tray say.
            m_singleInstanceExit = true;
            terminate();
            return LaunchOutcome::EndProcess;
        }
        // An installed copy goes on beside the other one; once that one is
        // gone, later launches must find this copy instead of starting anew.
        m_singleInstance->takeOverWhenRunningCopyEnds();
    }

    if (isInstalled())
        registerLoginItem();

    if (qGuiApp) {
        // A null window (focus leaving the app) is ignored.
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *window) {
            if (window)
                windowDidBecomeKey(window);
        });
    }

    if (m_singleInstance)
        connect(m_singleInstance, &SingleInstance::activationRequested, this, &AppDelegate::handleOpenApplication);

    // There is no application menu whose Quit item could be replaced: Ctrl+Q
    // is handled from the start, and quit events from elsewhere go through
    // the termination rule.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
    return LaunchOutcome::Running;
}

void AppDelegate::forceDarkAppearance()
{
    if (qGuiApp)
        QGuiApplication::setPalette(darkPalette());
}

void AppDelegate::windowDidBecomeKey(QWindow *window)
{
    if (!WindowActivation::isRegularWindow(window))
        return;
    const QList<QWindow *> visible = WindowActivation::regularWindows(true);
    // Nothing is closed before the app has once been shown or hidden, so windows opened at start
    // stay; one visible window leaves nothing to close.
    if (visible.size() <= 1 || !m_hasShownMainWindow)
        return;
    // All but the last close: with visible windows A, B, C in list order, A and B close and C
    // stays.
    for (qsizetype i = 0; i + 1 < visible.size(); ++i)
        visible.at(i)->close();
}

void AppDelegate::handleOpenApplication()
{
    const QList<QWindow *> windows = WindowActivation::regularWindows(false);
    if (windows.isEmpty())
        return;
    setActivationPolicy(Regular);
    for (QWindow *window : windows)
        WindowActivation::bringToFront(window);
    markShownMainWindow();
}

bool AppDelegate::applicationShouldHandleReopen(bool)
{
    // The argument is not read: a reopen always shows the app and answers true.
    showApp();
    return true;
}

AppDelegate::TerminateReply AppDelegate::applicationShouldTerminate()
{
    TerminationInputs in;
    in.fromSingleInstanceRule = m_singleInstanceExit;
    // A missing key counts as false.
    in.forceQuit = defaults().boolValue(kForceQuit).value_or(false);
    in.quitWithoutTrayHost = m_quitWithoutTrayHost;
    // A manager set for a test is read; otherwise the shared one.
    in.isInstallingUpdate = (m_updateManager ? *m_updateManager : UpdateManager::shared()).isInstallingUpdate();
    in.installerRunning = UpdateManager::isInstallerRunning();
    const TerminationDecision decision = decideTermination(in);
    // Only the "forceQuit" row asks for the reset, so the key is left alone when an earlier row
    // grants the quit.
    if (decision.resetForceQuit)
        defaults().setBool(kForceQuit, false);
    if (decision.hideApp)
        hideApp();
    return decision.reply;
}

void AppDelegate::terminate()
{
    // Only the cancelling row answers otherwise, and it has already hidden the app inside
    // applicationShouldTerminate.
    if (applicationShouldTerminate() != TerminateReply::TerminateNow)
        return;
    // Set before the loop is asked to end, so terminationGranted() reads true in code that runs as
    // it ends.
    m_terminationGranted = true;
    // A terminator set for a test replaces ending the event loop.
    if (m_terminator)
        m_terminator();
    else
        QCoreApplication::exit(0);
}

void AppDelegate::menuQuitAction()
{
    // Without a tray icon on screen the panel, and its power button, never
    // shows: Ctrl+Q is then the only way out. Asked now, not at start, since
    // a host may come or go while the app runs.
    if (trayIconCanShow()) {
        hideApp();
        return;
    }
    // The flag is true only for this one call; resetting it afterwards keeps a later quit event
    // from inheriting it.
    m_quitWithoutTrayHost = true;
    terminate();
    m_quitWithoutTrayHost = false;
}

void AppDelegate::hideApp()
{
    for (QWindow *window : WindowActivation::regularWindows(false))
        window->hide();
    setActivationPolicy(Accessory);
    // Hiding counts as having shown the main window, which lets windowDidBecomeKey start closing
    // duplicates.
    markShownMainWindow();
}

void AppDelegate::showApp()
{
    setActivationPolicy(Regular);
    for (QWindow *window : WindowActivation::regularWindows(false))
        WindowActivation::bringToFront(window);
    markShownMainWindow();
}

void AppDelegate::setActivationPolicy(ActivationPolicy policy)
{
    // No signal is emitted when the policy does not change.
    if (m_activationPolicy == policy)
        return;
    m_activationPolicy = policy;
    emit activationPolicyChanged();
}

void AppDelegate::markShownMainWindow()
{
    // A one-way flag: the signal fires only on the first change.
    if (m_hasShownMainWindow)
        return;
    m_hasShownMainWindow = true;
    emit hasShownMainWindowChanged();
}

bool AppDelegate::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        // Seen at the window, before any item: no text field can take it.
        if (qobject_cast<QWindow *>(watched)) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // The keypad modifier is masked out, and any other modifier besides Control prevents
            // the match, so Ctrl+Shift+Q passes through.
            if (key->key() == Qt::Key_Q && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
                menuQuitAction();
                // Returning true consumes the key press.
                return true;
            }
        }
        break;
    case QEvent::Quit:
        // A quit sent to the application object goes through the termination rule and is always
        // swallowed, so a cancelled quit leaves the event loop running.
        if (watched == QCoreApplication::instance()) {
            terminate();
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void AppDelegate::registerLoginItem()
{
    Defaults &d = defaults();
    // A stored false is kept; only an unset key becomes true, which makes starting at login the
    // default.
    if (!d.contains(kLaunchAtLogin))
        d.setBool(kLaunchAtLogin, true);
    // Each installed launch with the switch on registers again with the current bundle's
    // executable and its "AppIcon.png".
    if (d.boolValue(kLaunchAtLogin).value_or(false))
        setLoginItemEnabled(true);
}

AppDelegate::LoginItemChange AppDelegate::setLoginItemEnabled(bool enabled, const Bundle &bundle)
{
    if (!isInstalled(bundle)) {
        logger().info(QStringLiteral("Skipping login item registration — not running from /Applications"));
        return LoginItemChange::Skipped;
    }
    const LoginItem item;
    QString error;
    const bool ok = enabled ? item.registerApp(bundleExecutable(bundle), bundle.pathForResource(QStringLiteral("AppIcon"), QStringLiteral("png")), &error)
                            : item.unregisterApp(&error);
    if (!ok) {
        logger().error(QStringLiteral("Login item error: %1").arg(error));
        return LoginItemChange::Failed;
    }
    return LoginItemChange::Done;
}

bool AppDelegate::isLoginItemEnabled(const Bundle &main)
{
    if (!isInstalled(main))
        return false;
    QString problem;
    // The answer is returned as LoginItem gives it; a reported problem is only logged.
    const bool enabled = LoginItem().isEnabled(&problem);
    if (!problem.isEmpty())
        logger().error(QStringLiteral("Login item unreadable: %1").arg(problem));
    return enabled;
}

AppDelegate *AppDelegate::create(QQmlEngine *engine, QJSEngine *)
{
    // The program's delegate stays in C++ ownership, so the engine never deletes it when the
    // engine is torn down.
    if (AppDelegate *delegate = instance()) {
        QQmlEngine::setObjectOwnership(delegate, QQmlEngine::CppOwnership);
        return delegate;
    }
    auto *delegate = new AppDelegate;
    const AppEnvironment &environment = EngineEnvironment::of(engine);
    // A fresh delegate takes its bundle path and tray check from the engine's AppEnvironment
    // instead of the process's own.
    delegate->setMainBundlePath(environment.mainBundlePath);
    // Outside the program there is no icon of its own: a host stands in.
    delegate->setTrayIconCheck(environment.trayHostPresent);
    return delegate;
}
