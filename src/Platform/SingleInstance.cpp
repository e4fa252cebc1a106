#include "Platform/SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr QByteArrayView kActivate = "activate\n";
constexpr QByteArrayView kAcknowledge = "ok\n";
constexpr int kConnectMs = 1000;
constexpr int kWriteMs = 1000;
constexpr int kAcknowledgeMs = 2000;
constexpr qint64 kMaxRequestBytes = 64;

// A socket in the temporary folder can be created by anyone: only talk to a
// peer of our own user.
bool peerIsSameUser(qintptr fd)
{
    if (fd < 0)
        return false;
    struct ucred cred = {};
    socklen_t length = sizeof cred;
    if (::getsockopt(int(fd), SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0 || length != sizeof cred)
        return false;
    return cred.uid == ::geteuid();
}

QString lockPathFor(const QString &serverName)
{
    const QString path = QDir::isAbsolutePath(serverName) ? serverName : QDir(QDir::tempPath()).filePath(serverName);
    return path + QStringLiteral(".lock");
}

} // namespace

QString SingleInstance::serverNameFor(const QString &bundleIdentifier)
{
    const QString name = QStringLiteral("%1-%2.instance").arg(bundleIdentifier).arg(::geteuid());
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString folder = (QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir()) ? runtime : QDir::tempPath();
    return QDir(folder).filePath(name);
}

SingleInstance::SingleInstance(QString serverName, QObject *parent)
    : QObject(parent)
    , m_serverName(std::move(serverName))
{
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::isListening() const
{
    return m_server && m_server->isListening();
}

bool SingleInstance::activateRunningCopyOrListen()
{
    // Two copies started together must not both decide they are the first.
    // Without the lock (another user's file in the temporary folder) the check
    // still runs; only that race is left open then.
    QLockFile lock(lockPathFor(m_serverName));
    lock.tryLock(3000);

    switch (askRunningCopy()) {
    case Probe::Answered:
        return true;
    case Probe::NoneRunning:
        // A socket file nobody listens on is what a crashed copy leaves.
        QLocalServer::removeServer(m_serverName);
        listen();
        return false;
    case Probe::Unreachable:
        // Something is there but did not take the connection in time, or is
        // not ours: leave it alone and run without being findable.
        listen();
        return false;
    }
    return false;
}

SingleInstance::Probe SingleInstance::askRunningCopy()
{
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(kConnectMs)) {
        const auto error = socket.error();
        if (error == QLocalSocket::ServerNotFoundError || error == QLocalSocket::ConnectionRefusedError)
            return Probe::NoneRunning;
        return Probe::Unreachable;
    }
    if (!peerIsSameUser(socket.socketDescriptor())) {
        socket.abort();
        return Probe::Unreachable;
    }
    socket.write(kActivate.data(), kActivate.size());
    socket.waitForBytesWritten(kWriteMs);
    // The answer only tells that the request arrived; a busy copy that answers
    // late still counts as running.
    socket.waitForReadyRead(kAcknowledgeMs);
    socket.disconnectFromServer();
    return Probe::Answered;
}

bool SingleInstance::listen()
{
    auto *server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(m_serverName)) {
        delete server;
        return false;
    }
    m_server = server;
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            if (!peerIsSameUser(socket->socketDescriptor())) {
                socket->abort();
                socket->deleteLater();
                continue;
            }
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { handleClient(socket); });
            handleClient(socket);
        }
    });
    return true;
}

void SingleInstance::handleClient(QLocalSocket *socket)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kMaxRequestBytes)
            socket->abort();
        return;
    }
    const QByteArray line = socket->readLine(kMaxRequestBytes);
    const bool activate = (line == kActivate);
    if (activate) {
        socket->write(kAcknowledge.data(), kAcknowledge.size());
        socket->flush();
    }
    socket->disconnectFromServer();
    if (activate)
        emit activationRequested();
}
