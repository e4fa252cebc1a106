#include "DelegateFixture.h"
#include "Platform/Log.h"
#include "Platform/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// Without a run-time folder the socket and its lock live in a folder of the
// shared temporary folder that only this user may enter. These tests make
// that folder in a fixture, never in the real /tmp; they run as root, so
// another user's folder is one chowned to a user id nobody has.
namespace {

constexpr uid_t kOtherUser = 12345;

mode_t modeOf(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

uid_t ownerOf(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_uid : uid_t(-1);
}

} // namespace

TEST(InstanceFolder, IsMadePrivateAndAnythingElseThereMeansNoPlace)
{
    const uid_t me = ::geteuid();
    struct Case
    {
        const char *what;
        std::function<void(const QString &folder)> prepare;
        bool usable;
    };
    const QList<Case> cases = {
        {"missing", [](const QString &) {}, true},
        {"ours, open to all", [](const QString &f) { QDir().mkdir(f); ::chmod(QFile::encodeName(f).constData(), 0777); }, true},
        {"ours, sticky and group-readable", [](const QString &f) { QDir().mkdir(f); ::chmod(QFile::encodeName(f).constData(), 01750); }, true},
        {"another user's", [](const QString &f) {
             QDir().mkdir(f);
             ::chmod(QFile::encodeName(f).constData(), 0777);
             ASSERT_EQ(::chown(QFile::encodeName(f).constData(), kOtherUser, kOtherUser), 0);
         }, false},
        {"a link to a folder of ours", [](const QString &f) {
             QDir().mkpath(f + QStringLiteral("-real"));
             QFile::link(f + QStringLiteral("-real"), f);
         }, false},
        {"a file", [](const QString &f) { QFile file(f); file.open(QIODevice::WriteOnly); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::FixtureTree tree;
        SingleInstance::Environment env;
        env.runtimeFolder = QString();
        env.tempFolder = tree.path();
        const QString folder = tree.filePath(QStringLiteral("tidewisp-%1").arg(me));
        c.prepare(folder);
        const mode_t before = modeOf(folder);

        const SingleInstance::Place place = SingleInstance::placeFor(QStringLiteral("com.quenthalory.tidewisp"), env);
        if (c.usable) {
            EXPECT_EQ(place.serverName, folder + QStringLiteral("/com.quenthalory.tidewisp-%1.instance").arg(me));
            EXPECT_TRUE(place.problem.isEmpty());
            EXPECT_EQ(modeOf(folder), 0700u);
            EXPECT_EQ(ownerOf(folder), me);
        } else {
            EXPECT_TRUE(place.serverName.isEmpty());
            EXPECT_TRUE(place.problem.startsWith(folder + QStringLiteral(": "))) << place.problem.toStdString();
            // Nothing of what is there is changed, nor anything it leads to.
            EXPECT_EQ(modeOf(folder), before);
            if (QFileInfo(folder).isSymLink()) {
                EXPECT_NE(modeOf(folder + QStringLiteral("-real")), 0700u);
            }
        }
    }
}

TEST(InstanceFolder, TheSocketAndItsLockStayInThePrivateFolder)
{
    TestSupport::FixtureTree tree;
    SingleInstance::Environment env;
    env.runtimeFolder = QStringLiteral("relative/run");
    env.tempFolder = tree.path();
    const SingleInstance::Place place = SingleInstance::placeFor(QStringLiteral("x"), env);
    ASSERT_FALSE(place.serverName.isEmpty()) << place.problem.toStdString();

    SingleInstance first(place.serverName);
    EXPECT_FALSE(first.activateRunningCopyOrListen());
    EXPECT_TRUE(first.isListening());
    // Only the private folder was made in the shared one.
    EXPECT_EQ(QDir(tree.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("tidewisp-%1").arg(::geteuid())});
    SingleInstance second(place.serverName);
    EXPECT_TRUE(second.activateRunningCopyOrListen());
}

using InstanceAtLaunch = DelegateFixture;

TEST_F(InstanceAtLaunch, AFolderThatIsNotOursIsLoggedAndTheCopyRunsWithoutTheCheck)
{
    const QString shared = tree.mkdir(QStringLiteral("shared-tmp"));
    const QString squatted = tree.mkdir(QStringLiteral("shared-tmp/tidewisp-%1").arg(::geteuid()));
    ASSERT_EQ(::chown(QFile::encodeName(squatted).constData(), kOtherUser, kOtherUser), 0);
    ::chmod(QFile::encodeName(squatted).constData(), 0777);

    AppDelegate launched;
    launched.setDefaults(defaults.get());
    SingleInstance::Environment env;
    env.runtimeFolder = QString();
    env.tempFolder = shared;
    launched.setInstanceEnvironment(env);
    Log::TestSink sink;
    ASSERT_EQ(launched.applicationDidFinishLaunching(), AppDelegate::LaunchOutcome::Running);

    ASSERT_EQ(sink.records().size(), 1);
    const Log::Record record = sink.records().first();
    EXPECT_EQ(record.category, QStringLiteral("app-delegate"));
    EXPECT_EQ(record.priority, Log::Error);
    EXPECT_TRUE(record.message.startsWith(QStringLiteral("Running without the single-instance check: ") + squatted))
        << record.message.toStdString();
    // Nothing was made in the other user's folder, and it keeps its mode.
    EXPECT_TRUE(QDir(squatted).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    EXPECT_EQ(modeOf(squatted), 0777u);
}

// XDG_RUNTIME_DIR is only a name someone set: a folder that others may enter
// or write (/tmp itself, or the user's own folder before it was made
// private), another user's, or a link, lets a stranger listen where this
// copy looks. It counts as unset, and the private folder is used instead.
TEST(InstanceFolder, ARunTimeFolderCountsOnlyWhenItIsTheUsersAlone)
{
    const uid_t me = ::geteuid();
    const auto ownFolder = [](mode_t mode) {
        return [mode](const QString &f) {
            QDir().mkdir(f);
            ::chmod(QFile::encodeName(f).constData(), mode);
        };
    };
    struct Case
    {
        const char *what;
        std::function<void(const QString &folder)> prepare;
        bool used;
    };
    const QList<Case> cases = {
        {"ours, 0700", ownFolder(0700), true},
        {"ours, open to all", ownFolder(0777), false},
        {"ours, open to the group", ownFolder(0750), false},
        {"another user's, 0700",
         [](const QString &f) {
             QDir().mkdir(f);
             ::chmod(QFile::encodeName(f).constData(), 0700);
             ASSERT_EQ(::chown(QFile::encodeName(f).constData(), kOtherUser, kOtherUser), 0);
         },
         false},
        {"a link to a 0700 folder of ours",
         [](const QString &f) {
             QDir().mkdir(f + QStringLiteral("-real"));
             ::chmod(QFile::encodeName(f + QStringLiteral("-real")).constData(), 0700);
             QFile::link(f + QStringLiteral("-real"), f);
         },
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::FixtureTree tree;
        const QString runtime = tree.filePath(QStringLiteral("run"));
        c.prepare(runtime);
        SingleInstance::Environment env;
        env.runtimeFolder = runtime;
        env.tempFolder = tree.mkdir(QStringLiteral("tmp"));
        const QString name = QStringLiteral("com.quenthalory.tidewisp-%1.instance").arg(me);

        const SingleInstance::Place place = SingleInstance::placeFor(QStringLiteral("com.quenthalory.tidewisp"), env);
        EXPECT_EQ(place.serverName,
                  c.used ? runtime + u'/' + name : env.tempFolder + QStringLiteral("/tidewisp-%1/").arg(me) + name);
    }
}

namespace {

// A socket listening at `path` that no one serves: a connection waits in its
// backlog, where a non-blocking accept finds it. With `answer`, a thread
// takes one connection and acknowledges it as a running copy does.
class Listener
{
public:
    explicit Listener(const QString &path, bool answer = false)
    {
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        const QByteArray bytes = QFile::encodeName(path);
        std::memcpy(address.sun_path, bytes.constData(), std::min<size_t>(bytes.size(), sizeof address.sun_path - 1));
        m_ok = m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
               && ::listen(m_fd, 4) == 0;
        if (m_ok && answer) {
            m_answerer = std::thread([this] {
                const int peer = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
                if (peer < 0)
                    return;
                char request[64];
                if (::read(peer, request, sizeof request) > 0 && ::write(peer, "ok\n", 3) == 3)
                    m_answered = true;
                m_peer = peer;
            });
        }
    }
    ~Listener()
    {
        if (m_answerer.joinable()) {
            ::shutdown(m_fd, SHUT_RDWR);
            m_answerer.join();
        }
        if (m_peer >= 0)
            ::close(m_peer);
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool ok() const { return m_ok; }
    bool answered() const { return m_answered; }
    // True when a connection waits that nobody took.
    bool connectionWaits()
    {
        ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) | O_NONBLOCK);
        const int peer = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (peer < 0)
            return false;
        ::close(peer);
        return true;
    }

private:
    int m_fd = -1;
    int m_peer = -1;
    bool m_ok = false;
    std::atomic<bool> m_answered{false};
    std::thread m_answerer;
};

} // namespace

// A connection alone tells whoever listens that this copy starts: only a
// socket file of the user's own is connected to. At another user's, or at a
// link (to one of ours, even), nobody is asked, and the copy goes on as the
// first: it listens there itself.
TEST(InstanceFolder, TheClientConnectsOnlyToASocketFileOfItsOwnUser)
{
    TestSupport::FixtureTree tree;
    const QString socket = tree.filePath(QStringLiteral("copy.instance"));

    {
        SCOPED_TRACE("ours");
        Listener running(socket, true);
        ASSERT_TRUE(running.ok());
        SingleInstance copy(socket);
        EXPECT_TRUE(copy.activateRunningCopyOrListen());
        EXPECT_FALSE(copy.isListening());
        ASSERT_TRUE(TestSupport::waitUntil([&] { return running.answered(); }));
    }
    QFile::remove(socket);
    {
        SCOPED_TRACE("another user's");
        Listener stranger(socket);
        ASSERT_TRUE(stranger.ok());
        ASSERT_EQ(::lchown(QFile::encodeName(socket).constData(), kOtherUser, kOtherUser), 0);
        SingleInstance copy(socket);
        EXPECT_FALSE(copy.activateRunningCopyOrListen());
        EXPECT_TRUE(copy.isListening());
        EXPECT_FALSE(stranger.connectionWaits());
    }
    QFile::remove(socket);
    {
        SCOPED_TRACE("a link to a socket of ours");
        const QString elsewhere = tree.filePath(QStringLiteral("elsewhere.instance"));
        Listener ours(elsewhere);
        ASSERT_TRUE(ours.ok());
        ASSERT_TRUE(QFile::link(elsewhere, socket));
        SingleInstance copy(socket);
        EXPECT_FALSE(copy.activateRunningCopyOrListen());
        EXPECT_TRUE(copy.isListening());
        EXPECT_FALSE(ours.connectionWaits());
        EXPECT_FALSE(QFileInfo(socket).isSymLink()) << "the link itself gave way, nothing it leads to";
        struct stat st;
        EXPECT_TRUE(::lstat(QFile::encodeName(elsewhere).constData(), &st) == 0 && S_ISSOCK(st.st_mode));
    }
}

namespace {

// A folder of this user, 0700 (so that it counts as a run-time folder), at a
// path exactly `length` bytes long below `tree`.
QString privateFolderOfLength(TestSupport::FixtureTree &tree, qsizetype length)
{
    const qsizetype pad = length - tree.path().size() - 1;
    if (pad < 1)
        return {};
    // Names of at most 200 bytes, as any file system takes.
    QString relative;
    for (qsizetype left = pad; left > 0;) {
        const qsizetype part = std::min<qsizetype>(left, 200);
        relative += QString(part, u'd');
        left -= part;
        if (left > 0) {
            relative.chop(1);
            relative += u'/';
        }
    }
    const QString folder = tree.mkdir(relative);
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    return QFile::encodeName(folder).size() == length ? folder : QString();
}

} // namespace

// A socket path too long to listen at (the final name, or the temporary name
// QLocalServer binds beside it first) is too long for every copy: the whole
// start-up runs again in the private folder, where the first copy listens
// and a second one finds it. A copy that can listen nowhere says so once.
TEST(InstanceFolder, ASocketPathTooLongToListenAtMeetsInThePrivateFolder)
{
    constexpr qsizetype room = 107; // a local socket's name, its NUL aside
    struct Case
    {
        const char *what;
        qsizetype folderLength;
        QString name;
        bool privateFolderFits;
    };
    const QList<Case> cases = {
        {"a final name too long", 90, QStringLiteral("com.quenthalory.tidewisp-0.instance"), true},
        // "<folder>/s" fits; "<folder>/.XXXXXX/s" does not.
        {"a final name that fits whose temporary name does not", room - 9, QStringLiteral("s"), true},
        {"no place where it fits", 90, QStringLiteral("com.quenthalory.tidewisp-0.instance"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::FixtureTree tree;
        const QString folder = privateFolderOfLength(tree, c.folderLength);
        ASSERT_FALSE(folder.isEmpty()) << "the fixture's folder is too long already: " << tree.path().toStdString();
        const QString serverName = folder + u'/' + c.name;
        SingleInstance::Environment privateEnv;
        privateEnv.runtimeFolder = QString();
        privateEnv.tempFolder =
            c.privateFolderFits ? tree.mkdir(QStringLiteral("tmp")) : privateFolderOfLength(tree, room - 10);
        const auto fallback = [privateEnv] { return SingleInstance::placeFor(QStringLiteral("x"), privateEnv); };
        const QString privateName =
            privateEnv.tempFolder + QStringLiteral("/tidewisp-%1/x-%1.instance").arg(::geteuid());
        Log::TestSink sink;

        SingleInstance first(serverName);
        first.setFallbackPlace(fallback);
        int firstAsked = 0;
        QObject::connect(&first, &SingleInstance::activationRequested, [&] { ++firstAsked; });
        EXPECT_FALSE(first.activateRunningCopyOrListen());
        SingleInstance second(serverName);
        second.setFallbackPlace(fallback);

        if (!c.privateFolderFits) {
            EXPECT_FALSE(first.isListening());
            EXPECT_FALSE(second.activateRunningCopyOrListen());
            // Each copy says it once.
            ASSERT_EQ(sink.records().size(), 2);
            for (const Log::Record &record : sink.records()) {
                EXPECT_EQ(record.category, QStringLiteral("single-instance"));
                EXPECT_EQ(record.priority, Log::Error);
                EXPECT_TRUE(record.message.contains(serverName + QStringLiteral(": the path is too long")))
                    << record.message.toStdString();
                EXPECT_TRUE(record.message.contains(privateName + QStringLiteral(": the path is too long")))
                    << record.message.toStdString();
            }
            continue;
        }
        EXPECT_TRUE(first.isListening());
        EXPECT_EQ(first.serverName(), privateName);
        EXPECT_EQ(modeOf(QFileInfo(privateName).path()), 0700u);
        EXPECT_TRUE(second.activateRunningCopyOrListen()) << "the second copy found the first";
        EXPECT_FALSE(second.isListening());
        EXPECT_TRUE(TestSupport::waitUntil([&] { return firstAsked == 1; }));
        EXPECT_TRUE(sink.records().isEmpty()) << sink.records().first().message.toStdString();
    }
}

// The program's own start-up: with a run-time folder whose path leaves no
// room for the socket, the first copy listens in the private folder of the
// shared temporary one it is given, and a second copy finds it there, brings
// its window back and ends (status 0).
TEST_F(InstanceAtLaunch, ARunTimeFolderTooLongForTheSocketMeetsInThePrivateFolder)
{
    SingleInstance::Environment env;
    env.runtimeFolder = privateFolderOfLength(tree, 90);
    ASSERT_FALSE(env.runtimeFolder->isEmpty());
    env.tempFolder = tree.mkdir(QStringLiteral("shared-tmp"));
    const auto launch = [&](AppDelegate &copy) {
        copy.setDefaults(defaults.get());
        copy.setMainBundlePath(tree.mkdir(QStringLiteral("build/Tidewisp.app")));
        copy.setInstanceEnvironment(env);
        copy.setTerminator([this] { ++terminations; });
        return copy.applicationDidFinishLaunching();
    };
    Log::TestSink sink;
    const auto window = makeWindow();
    AppDelegate first;
    ASSERT_EQ(launch(first), AppDelegate::LaunchOutcome::Running);
    first.hideApp();
    ASSERT_FALSE(window->isVisible());

    AppDelegate second;
    EXPECT_EQ(launch(second), AppDelegate::LaunchOutcome::EndProcess);
    EXPECT_EQ(terminations, 1);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return window->isVisible(); })) << "the first copy's window is back";
    const QString privateFolder = env.tempFolder + QStringLiteral("/tidewisp-%1").arg(::geteuid());
    EXPECT_EQ(modeOf(privateFolder), 0700u);
    const QString socket = privateFolder + QStringLiteral("/com.tidewisp.app-%1.instance").arg(::geteuid());
    struct stat st;
    EXPECT_TRUE(::lstat(QFile::encodeName(socket).constData(), &st) == 0 && S_ISSOCK(st.st_mode));
    for (const Log::Record &record : sink.records())
        EXPECT_NE(record.priority, Log::Error) << record.message.toStdString();
}
