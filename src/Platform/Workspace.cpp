#include "Platform/Workspace.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFileInfo>

namespace {

const QString kService = QStringLiteral("org.freedesktop.FileManager1");
const QString kPath = QStringLiteral("/org/freedesktop/FileManager1");

} // namespace

bool Workspace::revealInFileManager(const QString &path, const Environment &environment)
{
    if (path.isEmpty())
        return false;
    const QDBusConnection bus = environment.bus ? *environment.bus : QDBusConnection::sessionBus();
    if (bus.isConnected() && bus.interface() && bus.interface()->isServiceRegistered(kService).value()) {
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("ShowItems"));
        call << QStringList{QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)} << QString();
        // Not waited for: a file manager that is slow to start never holds
        // up the page.
        if (bus.send(call))
            return true;
    }
    const QUrl folder = QUrl::fromLocalFile(QFileInfo(path).path());
    return environment.openUrl ? environment.openUrl(folder) : false;
}
