#include "TidewispApp.h"

#include "AppDelegate.h"
#include "AppState.h"
#include "Platform/Desktop/AppIconLookup.h"
#include "Platform/Desktop/EngineEnvironment.h"
#include "Platform/Desktop/TrayPanelPlacement.h"
#include "Platform/Desktop/WindowActivation.h"
#include "Platform/UpdateCheck.h"
#include "Services/Updates/UpdateManager.h"
#include "Utilities/EngineSetup.h"

#include <QCursor>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QtQml>

namespace {
// The tray's image, looked up afresh each time the label is built. Tray hosts
// draw on a dark panel, so the template image takes a light tint.
QIcon menuBarImage(const AppEnvironment &environment)
{
    return AppIconLookup::menuBarIcon(AppIconLookup::candidateBundles(environment), QColor(0xF2, 0xF4, 0xF8));
}
} // namespace

TidewispApp::TidewispApp(QObject *parent)
    : TidewispApp(AppEnvironment(), parent)
{
}

TidewispApp::TidewispApp(AppEnvironment environment, QObject *parent)
    : QObject(parent)
    , m_environment(std::move(environment))
    , m_delegate(std::make_unique<AppDelegate>())
    , m_trayGate(m_environment.trayHostPresent)
{
    m_delegate->setMainBundlePath(m_environment.mainBundlePath);
    // Ctrl+Q hides the app only while its tray icon can be on screen, the
    // one way back to it and to the panel's power button.
    m_delegate->setTrayIconCheck([this] { return m_trayGate.iconCanShow(); });
    connect(&m_trayGate, &TrayIconGate::iconWanted, this, &TidewispApp::makeTrayIcon);
}

TidewispApp::~TidewispApp()
{
    // Windows go before the state they bind to.
    m_tray.reset();
    m_engine.reset();
    m_appState.reset();
}

AppState *TidewispApp::appState()
{
    if (!m_appState)
        m_appState = std::make_unique<AppState>();
    return m_appState.get();
}

QQuickWindow *TidewispApp::loadWindow(const char *url)
{
    const int before = m_engine->rootObjects().size();
    m_engine->load(QUrl(QString::fromLatin1(url)));
    const auto roots = m_engine->rootObjects();
    if (roots.size() <= before)
        return nullptr;
    return qobject_cast<QQuickWindow *>(roots.last());
}

bool TidewispApp::start()
{
    // The sidebar shows the app icon in the first frame; its decode runs
    // beside the loading of the interface instead of inside it.
    AppIconLookup::prefetchAppIcon(m_environment);
    m_engine = std::make_unique<QQmlApplicationEngine>();
    Tidewisp::prepareEngine(*m_engine);
    EngineEnvironment::install(*m_engine, m_environment);
    AppState::exposeTo(*m_engine, appState());

    m_mainWindow = loadWindow("qrc:/qt/qml/Tidewisp/Shell/MainWindow.qml");
    if (!m_mainWindow)
        return false;

    // The update checker opens found pages in the user's browser and shows
    // its own dialog when the user starts a check.
    UpdateManager::shared().updater()->setUrlOpener([](const QUrl &url) { QDesktopServices::openUrl(url); });
    connect(UpdateManager::shared().updater(), &UpdateCheck::presentationRequested, this,
            &TidewispApp::showUpdateDialog);

    // The menu-bar extra shows nothing in the main window: its panel and the
    // watch for a tray host start once the window has drawn its first frame,
    // so the window does not wait on them. (frameSwapped comes from the
    // render thread in a threaded loop: queued, it runs here.)
    m_afterFirstFrame = connect(
        m_mainWindow, &QQuickWindow::frameSwapped, this,
        [this] {
            disconnect(m_afterFirstFrame);
            startMenuBarExtra();
        },
        Qt::QueuedConnection);
    m_mainWindow->show();
    return true;
}

QQuickWindow *TidewispApp::trayPanel()
{
    if (!m_trayPanel && m_engine && !m_trayPanelTried) {
        m_trayPanelTried = true;
        m_trayPanel = loadWindow("qrc:/qt/qml/Tidewisp/Shell/TrayPanel.qml");
        if (!m_trayPanel) {
            qWarning("Tidewisp: the menu-bar panel could not be loaded");
            return nullptr;
        }
        // The panel grows when its top apps arrive: it stays by the icon and
        // inside the screen.
        connect(m_trayPanel, &QWindow::heightChanged, this, [this] {
            if (m_trayPanel && m_trayPanel->isVisible())
                placeTrayPanel();
        });
    }
    return m_trayPanel;
}

void TidewispApp::startMenuBarExtra()
{
    if (m_menuBarExtraStarted || !m_engine)
        return;
    m_menuBarExtraStarted = true;
    trayPanel();
    // No QSystemTrayIcon before the gate says so: Qt's first use of its tray
    // code fixes the icon's kind and asks the watcher, waiting on this thread.
    m_trayGate.start();
}

void TidewispApp::makeTrayIcon()
{
    // Accepted: Qt asks the watcher again here, and once more while building
    // a StatusNotifierItem, without a time-out of its own; a watcher that
    // answered the gate and then stalls can still hold this thread.
    if (m_tray || !m_engine)
        return;
    m_tray = std::make_unique<QSystemTrayIcon>();
    m_tray->setIcon(menuBarImage(m_environment));
    m_tray->setToolTip(QStringLiteral("Tidewisp"));
    connect(m_tray.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            toggleTrayPanel();
    });
    m_tray->show();
}

void TidewispApp::showUpdateDialog()
{
    if (!m_engine)
        return;
    if (!m_updateDialog)
        m_updateDialog = loadWindow("qrc:/qt/qml/Tidewisp/Shell/UpdateDialog.qml");
    WindowActivation::bringToFront(m_updateDialog);
}

void TidewispApp::toggleTrayPanel()
{
    if (!trayPanel())
        return;
    if (m_trayPanel->isVisible()) {
        m_trayPanel->hide();
        return;
    }
    placeTrayPanel();
    m_trayPanel->show();
    m_trayPanel->raise();
    m_trayPanel->requestActivate();
}

void TidewispApp::placeTrayPanel()
{
    // Under the icon when the tray host tells where it is; else the top right.
    const QRect anchor = m_tray ? m_tray->geometry() : QRect();
    QScreen *screen = anchor.isValid() ? QGuiApplication::screenAt(anchor.center()) : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
    m_trayPanel->setPosition(TrayPanelPlacement::position(anchor, m_trayPanel->size(), avail));
}
