#include "TidewispApp.h"

#include <QApplication>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(TidewispPlugin)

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

    TidewispApp tidewisp;
    if (!tidewisp.start())
        return 1;
    app.exec();
    return 0;
}
