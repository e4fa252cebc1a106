#include "Platform/SingleInstance.h"

#include "Platform/Log.h"
#include "Platform/RuntimeFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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

// Whatever folder the socket is in, only talk to a peer of our own user.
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

// Where QLocalSocket and QLocalServer put `serverName`.
QString socketPathFor(const QString &serverName)
{
    return QDir::isAbsolutePath(serverName) ? serverName : QDir(QDir::tempPath()).filePath(serverName);
}

// QLocalServer binds a socket of restricted access under a temporary name
// first, "<folder>/.XXXXXX/s" beside the final one, and renames it into
// place; either name must fit in a local socket's address.
constexpr qsizetype kTemporaryNameExtra = sizeof "/.XXXXXX/s" - 1;

bool tooLongToListen(const QString &socketPath)
{
    constexpr qsizetype room = sizeof(sockaddr_un::sun_path) - 1; // and its NUL
    const QString folder = QDir::cleanPath(QFileInfo(socketPath).absolutePath());
    return QFile::encodeName(socketPath).size() > room || QFile::encodeName(folder).size() + kTemporaryNameExtra > room;
}

QString lockPathFor(const QString &serverName)
{
    return socketPathFor(serverName) + QStringLiteral(".lock");
}

} // namespace

SingleInstance::Place SingleInstance::placeFor(const QString &bundleIdentifier, const Environment &environment)
{
    const uid_t uid = environment.userId.value_or(::geteuid());
    const QString name = QStringLiteral("%1-%2.instance").arg(bundleIdentifier).arg(uid);
    // Only a run-time folder nobody else may enter or write: another user
    // could otherwise put a socket there first, or swap ours.
    const QString runtime = environment.runtimeFolder.value_or(RuntimeFolder::ofProcess());
    if (RuntimeFolder::open(runtime, uid).isOpen())
        return {QDir(QDir::cleanPath(runtime)).filePath(name), {}};

    const QString temp = environment.tempFolder.isEmpty() ? QStringLiteral("/tmp") : environment.tempFolder;
    const QString folder = QDir(temp).filePath(QStringLiteral("tidewisp-%1").arg(uid));
    const QByteArray path = QFile::encodeName(folder);
    const auto failed = [&](const QString &why) { return Place{{}, folder + QStringLiteral(": ") + why}; };
    const auto systemError = [] { return QString::fromLocal8Bit(std::strerror(errno)); };
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return failed(systemError());
    // Looked at through a descriptor of the folder itself: what is checked is
    // what gets its mode set, and a link put there is never followed.
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return failed(errno == ELOOP || errno == ENOTDIR ? QStringLiteral("not a folder") : systemError());
    struct stat st;
    QString problem;
    if (::fstat(fd, &st) != 0)
        problem = systemError();
    else if (st.st_uid != uid)
        problem = QStringLiteral("owned by user %1, not by this user").arg(st.st_uid);
    else if ((st.st_mode & 07777) != 0700 && ::fchmod(fd, 0700) != 0)
        problem = systemError();
    ::close(fd);
    if (!problem.isEmpty())
        return failed(problem);
    return {QDir(folder).filePath(name), {}};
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

void SingleInstance::setFallbackPlace(std::function<Place()> place)
{
    m_fallbackPlace = std::move(place);
}

bool SingleInstance::activateRunningCopyOrListen()
{
    // Two copies started together must not both decide they are the first.
    // Without the lock the check still runs; only that race is left open then.
    // It is held while a fallback place is tried, so copies started together
    // go there one after the other too.
    QLockFile lock(lockPathFor(m_serverName));
    lock.tryLock(3000);

    switch (askRunningCopy(Request::Activate)) {
    case Probe::Answered:
        return true;
    case Probe::NoneRunning:
        // A socket file nobody listens on is what a crashed copy leaves.
        QLocalServer::removeServer(m_serverName);
        break;
    case Probe::Unreachable:
        // Something is there that did not take the connection in time, or is
        // not ours to ask: this copy runs as the first. Its socket is made
        // beside and renamed into place (QLocalServer does so for a socket
        // of restricted access), so later launches find this copy.
        break;
    }
    if (listen())
        return false;
    // A path too long to listen at is too long for every copy: the first one
    // of them listens in the fallback place, and the later ones find it there.
    if (m_listenTooLong && m_fallbackPlace) {
        const Place place = std::exchange(m_fallbackPlace, {})();
        if (place.serverName.isEmpty()) {
            m_listenProblems << place.problem;
        } else if (place.serverName != m_serverName) {
            m_serverName = place.serverName;
            return activateRunningCopyOrListen();
        }
    }
    reportNoServer();
    return false;
}

void SingleInstance::reportNoServer()
{
    if (m_reportedNoServer)
        return;
    m_reportedNoServer = true;
    Log::category(QStringLiteral("single-instance"))
        .error(
            QStringLiteral("The single-instance server could not start, so later launches will not find this copy: %1")
                .arg(m_listenProblems.join(QStringLiteral("; "))));
}

SingleInstance::Probe SingleInstance::askRunningCopy(Request request)
{
    // Only a socket file of this user is connected to: a connection alone
    // tells whoever listens that this copy starts, and another user's socket
    // (or a link to one) may sit where ours belongs when the folder was
    // open to others.
    struct stat st;
    if (::lstat(QFile::encodeName(socketPathFor(m_serverName)).constData(), &st) != 0)
        return errno == ENOENT ? Probe::NoneRunning : Probe::Unreachable;
    if (S_ISLNK(st.st_mode) || st.st_uid != ::geteuid())
        return Probe::Unreachable;
    // A file of ours that is no socket is what a crashed copy left there.
    if (!S_ISSOCK(st.st_mode))
        return Probe::NoneRunning;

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
    if (!listen())
        reportNoServer();
}

bool SingleInstance::listen()
{
    auto *server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(m_serverName)) {
        // Qt gives no reason for a name that does not fit (the error names
        // whatever errno held), so the length is told apart here.
        const QString path = socketPathFor(m_serverName);
        m_listenTooLong = tooLongToListen(path);
        m_listenProblems << (m_listenTooLong ? QStringLiteral("%1: the path is too long for a local socket").arg(path)
                                             : QStringLiteral("%1: %2").arg(path, server->errorString()));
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
