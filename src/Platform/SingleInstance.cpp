#include "Platform/SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

#include <memory>

#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr QByteArrayView kActivate = "activate\n";
// Asks nothing of the running copy: a copy that takes over found another one
// listening already and only keeps watching it.
constexpr QByteArrayView kWatch = "watch\n";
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

    switch (askRunningCopy(Request::Activate)) {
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

SingleInstance::Probe SingleInstance::askRunningCopy(Request request)
{
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(m_serverName);
    if (!socket->waitForConnected(kConnectMs)) {
        const auto error = socket->error();
        if (error == QLocalSocket::ServerNotFoundError || error == QLocalSocket::ConnectionRefusedError)
            return Probe::NoneRunning;
        return Probe::Unreachable;
    }
    if (!peerIsSameUser(socket->socketDescriptor())) {
        socket->abort();
        return Probe::Unreachable;
    }
    const QByteArrayView line = request == Request::Activate ? kActivate : kWatch;
    socket->write(line.data(), line.size());
    socket->waitForBytesWritten(kWriteMs);
    // The answer only tells that the request arrived; a busy copy that answers
    // late still counts as running.
    socket->waitForReadyRead(kAcknowledgeMs);
    socket->readAll();
    // Kept open: if this copy goes on, the connection's end tells it when the
    // running copy is gone.
    if (m_runningCopy)
        m_runningCopy->deleteLater();
    m_runningCopy = socket.release();
    m_runningCopy->setParent(this);
    return Probe::Answered;
}

void SingleInstance::takeOverWhenRunningCopyEnds()
{
    if (m_watching || isListening() || !m_runningCopy)
        return;
    m_watching = true;
    // Queued: the end may be seen inside a blocking wait of a later probe.
    connect(m_runningCopy, &QLocalSocket::disconnected, this, &SingleInstance::runningCopyEnded, Qt::QueuedConnection);
    if (m_runningCopy->state() == QLocalSocket::UnconnectedState)
        QMetaObject::invokeMethod(this, &SingleInstance::runningCopyEnded, Qt::QueuedConnection);
}

void SingleInstance::runningCopyEnded()
{
    if (!m_watching || !m_runningCopy || m_runningCopy->state() != QLocalSocket::UnconnectedState)
        return;
    m_runningCopy->deleteLater();
    m_runningCopy = nullptr;

    // The same lock as at start-up: a launch that comes now either finds
    // this copy listening or becomes the one this copy watches.
    QLockFile lock(lockPathFor(m_serverName));
    lock.tryLock(3000);

    switch (askRunningCopy(Request::Watch)) {
    case Probe::Answered:
        connect(m_runningCopy, &QLocalSocket::disconnected, this, &SingleInstance::runningCopyEnded, Qt::QueuedConnection);
        if (m_runningCopy->state() == QLocalSocket::UnconnectedState)
            QMetaObject::invokeMethod(this, &SingleInstance::runningCopyEnded, Qt::QueuedConnection);
        return;
    case Probe::NoneRunning:
        // A copy that crashed leaves its socket file behind.
        QLocalServer::removeServer(m_serverName);
        break;
    case Probe::Unreachable:
        break;
    }
    m_watching = false;
    if (listen())
        emit tookOver();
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
    while (socket->state() == QLocalSocket::ConnectedState) {
        if (!socket->canReadLine()) {
            if (socket->bytesAvailable() > kMaxRequestBytes)
                socket->abort();
            return;
        }
        const QByteArray line = socket->readLine(kMaxRequestBytes);
        const bool activate = (line == kActivate);
        if (!activate && line != kWatch) {
            socket->disconnectFromServer();
            return;
        }
        // The connection stays open until the peer closes it: a copy that
        // goes on beside this one learns from its end that this one is gone.
        socket->write(kAcknowledge.data(), kAcknowledge.size());
        socket->flush();
        if (activate)
            emit activationRequested();
    }
}
