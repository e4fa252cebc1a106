#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include <sys/types.h>

class QLocalServer;
class QLocalSocket;

// One running copy per user: the first copy listens on a local socket named
// after the bundle identifier and the user id; a later copy connects and asks
// it to show its windows. Both ends check that the peer runs as the same user.
// The listening copy keeps each connection open until the peer closes it, so
// a copy that goes on beside it learns when it ends.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    // Where the socket is looked for. Unset members take the process's own.
    struct Environment
    {
        // The value of XDG_RUNTIME_DIR; nullopt: read it from the process
        // environment (empty: unset).
        std::optional<QString> runtimeFolder;
        // The shared temporary folder the private folder is made in when
        // there is no run-time folder; empty: "/tmp".
        QString tempFolder;
        // The user the socket is for; nullopt: the effective user.
        std::optional<uid_t> userId;
    };

    // The socket path for `bundleIdentifier`, or why there is none.
    struct Place
    {
        QString serverName; // empty when there is no place
        QString problem;    // why, when there is none
    };

    // "<identifier>-<uid>.instance" in the run-time folder when that is an
    // absolute path to a folder of the user with no permission for group or
    // others (told through a descriptor opened without following a link: a
    // link there does not count), else in "<temp>/tidewisp-<uid>/": a folder
    // that only this user can enter, so that nobody else can make the socket
    // or its lock first. A run-time folder open to others is treated as
    // absent: it is the user's only in name. That folder is made 0700 when
    // missing, and set to 0700 when it is this user's with
    // any other mode; when it is anything else (another user's, a link, a
    // file) there is no place and `problem` says why. Makes or changes only
    // that folder; never follows a link there; any thread.
    static Place placeFor(const QString &bundleIdentifier, const Environment &environment = {});

    // `serverName` is a socket path (as placeFor gives) or a bare name,
    // which then lives in the temporary folder.
    explicit SingleInstance(QString serverName, QObject *parent = nullptr);
    ~SingleInstance() override;

    QString serverName() const { return m_serverName; }

    // Looks for a running copy of this user. Only a socket file this user
    // owns is connected to (looked at with lstat: never through a link);
    // another user's file, or a link, at the socket's place is not asked
    // anything, and this copy runs as the first. When a copy accepts the
    // connection it is asked to show its windows and true is returned; this
    // copy does not listen then. Otherwise this copy starts listening
    // (replacing what is at the socket's place: a file a dead copy left
    // behind, that other user's file, the link itself) so that a later
    // launch finds it, and false is returned. When it cannot listen because
    // the socket path, or the temporary name Qt binds first beside it, is too
    // long for a local socket, and a fallback place is set, all of this runs
    // again there (ask, then listen), once; serverName() is then that place.
    // A copy that cannot listen anywhere logs it once and returns false.
    // Blocks for at most a few seconds; meant for start-up, before the event
    // loop runs.
    bool activateRunningCopyOrListen();

    // The place activateRunningCopyOrListen() turns to when serverName() is
    // too long to listen at: `place` is called at most once, and only then
    // (it may make a folder). Unset, the default: there is no other place.
    void setFallbackPlace(std::function<Place()> place);

    // For a copy that goes on beside the running one it found (an installed
    // copy): keeps watching the running copy and, once it is gone (it quit
    // or crashed), takes over listening, so that later launches find this
    // copy. When yet another copy has begun listening meanwhile, that one is
    // watched instead (and not asked to show itself). Main thread; returns at
    // once and works while the event loop runs. Does nothing when this copy
    // already listens or found no running copy.
    void takeOverWhenRunningCopyEnds();

    // True once this copy is the one later launches find.
    bool isListening() const;

signals:
    // Another copy asked this one to come to the front. Emitted on the main
    // thread while the event loop runs.
    void activationRequested();

private:
    enum class Probe { Answered, NoneRunning, Unreachable };
    enum class Request { Activate, Watch };
    Probe askRunningCopy(Request request);
    bool listen();
    void reportNoServer();
    void handleClient(QLocalSocket *socket);
    void runningCopyEnded();

    QString m_serverName;
    QLocalServer *m_server = nullptr;
    // The connection to the running copy: kept after the request when this
    // copy goes on beside it; its end means that copy is gone.
    QLocalSocket *m_runningCopy = nullptr;
    bool m_watching = false;
    std::function<Place()> m_fallbackPlace;
    // Why each place tried could not be listened at; whether the last one
    // failed for the path's length.
    QStringList m_listenProblems;
    bool m_listenTooLong = false;
    bool m_reportedNoServer = false;
};
