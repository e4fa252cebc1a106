#include "DelegateFixture.h"
#include "Platform/Log.h"
#include "Platform/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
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
