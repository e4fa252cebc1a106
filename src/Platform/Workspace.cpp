/*
 * Reveals a file in the desktop's file manager through a replaceable showItems function, falling
 * back to opening the parent folder. The constructor fills any missing function with a default:
 * the D-Bus call for showItems, and a refusing opener for openUrl.
 */
#include "Platform/Workspace.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QFileInfo>

void Workspace::showItemsOnSessionBus(const QString &fileUri, std::function<void(bool)> done)
{
    QDBusMessage message = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // The call takes a list of URIs plus an empty string as its second argument.
    message << QStringList{fileUri} << QString();
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a session bus, done(false) runs at once, before this function returns.
    if (!bus.isConnected()) {
        done(false);
        return;
    }
    // The watcher deletes itself after reporting, and being the context object it ends the
    // connection with it.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(message));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [done = std::move(done)](QDBusPendingCallWatcher *w) {
                         done(!w->isError());
                         w->deleteLater();
                     });
}

Workspace::Workspace(Environment environment)
    : m_env(std::move(environment))
{
    // Defaults fill only missing functions; any given function is kept as it is.
    if (!m_env.showItems)
        m_env.showItems = showItemsOnSessionBus;
    if (!m_env.openUrl)
        m_env.openUrl = [](const QUrl &) { return false; };
}

void Workspace::selectFile(const QString &path) const
{
    if (path.isEmpty() || QDir::isRelativePath(path))
        return;
    const QString uri = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    // The opener and folder URL are captured by value, so the fallback still works when the answer
    // arrives later.
    m_env.showItems(uri, [openUrl = m_env.openUrl, folder = parentFolderUrl(path)](bool answered) {
        if (!answered)
            openUrl(folder);
    });
}

bool Workspace::openUrl(const QUrl &url) const
{
    return m_env.openUrl(url);
}

QUrl Workspace::parentFolderUrl(const QString &path)
{
    return QUrl::fromLocalFile(QFileInfo(path).path());
}
