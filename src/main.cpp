#include "AppDelegate.h"
#include "Platform/TerminationSignals.h"
#include "TidewispApp.h"

#include <QApplication>
#include <QQuickStyle>
#include "TidewispQmlPlugins.h"

#include <cstdio>
#include <unistd.h>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tidewisp"));
    QApplication::setOrganizationDomain(QStringLiteral("quenthalory.com"));
    QApplication::setDesktopFileName(QStringLiteral("com.quenthalory.tidewisp"));
    // Closing the window hides it; the app lives on in the tray.
    QApplication::setQuitOnLastWindowClosed(false);
    // Our own dark look on every control; no system theme leaks in.
    QQuickStyle::setStyle(QStringLiteral("Basic"));

    // SIGTERM and SIGINT are not termination requests the app may refuse:
    // they end it at once, even while the main thread is still loading the
    // interface or drawing. Nothing is saved at exit (the defaults are written
    // as they change), so no destructor needs to run; skipping them means a
    // worker busy in a long walk cannot hold the exit up.
    TerminationSignals::install([](int) {
        std::fflush(nullptr);
        ::_exit(0);
    });

    TidewispApp tidewisp;
    if (tidewisp.delegate()->applicationDidFinishLaunching() == AppDelegate::LaunchOutcome::EndProcess)
        return 0;
    if (!tidewisp.start())
        return 1;
    app.exec();
    return 0;
}
