#include "Platform/ChildProcess.h"
#include "PrivateMount.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

// The helper is run directly, never through pkexec: with this process's own
// rights, PKEXEC_UID naming this user and TMPDIR pointing at a sandbox folder,
// which is then the only root these paths can fall under.
namespace {

struct HelperRun
{
    int status = -1;
    QByteArray output;
};

QString helperPath()
{
    return qEnvironmentVariable("TIDEWISP_BUILD_BUNDLE") + QStringLiteral("/Contents/MacOS/tidewisp-remove-helper");
}

class RemoveHelper : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFileInfo(helperPath()).isExecutable()) << helperPath().toStdString();
        temp = tree.mkdir(QStringLiteral("tmp"));
        outside = tree.mkdir(QStringLiteral("outside"));
        tree.write(QStringLiteral("outside/keep/precious"), "data");
    }

    HelperRun run(const QString &path, bool withPkexecUid = true) const
    {
        return start(helperPath(), {QStringLiteral("--"), path}, withPkexecUid ? std::optional(::getuid()) : std::nullopt);
    }

    // `program` with `arguments`, PKEXEC_UID naming `uid` (unset for none)
    // and TMPDIR the sandbox's temporary folder.
    HelperRun start(const QString &program, const QStringList &arguments, std::optional<uid_t> uid) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("PKEXEC_UID"));
        if (uid)
            env.insert(QStringLiteral("PKEXEC_UID"), QString::number(*uid));
        env.insert(QStringLiteral("TMPDIR"), temp);
        const ChildProcess::Finished run =
            ChildProcess::run({program, arguments, env, ChildProcess::Output::CapturedWithErrors});
        return {run.exitStatus, run.started ? run.output : run.error.toUtf8()};
    }

    bool exists(const QString &relative) const { return QFileInfo::exists(tree.filePath(relative)) || QFileInfo(tree.filePath(relative)).isSymLink(); }

    TestSupport::FixtureTree tree;
    QString temp;
    QString outside;
};

} // namespace

TEST_F(RemoveHelper, RefusesWhatItMustNotRemoveAndLeavesItInPlace)
{
    tree.write(QStringLiteral("tmp/real/victim"), "v");
    tree.write(QStringLiteral("outside/victim"), "v");
    tree.symlink(outside, QStringLiteral("tmp/to-outside"));
    tree.symlink(tree.filePath(QStringLiteral("tmp/real")), QStringLiteral("tmp/to-inside"));
    tree.symlink(outside + QStringLiteral("/keep"), QStringLiteral("tmp/last-is-link"));
    tree.write(QStringLiteral("tmp/fine/file"), "f");
    tree.write(QStringLiteral("tmp/holder/.Trash-0/files/trashed"), "t");

    struct Case
    {
        const char *what;
        QString path;
        bool withPkexecUid;
        QString mustRemain;
    };
    const QList<Case> cases = {
        {"a parent that links outside", temp + QStringLiteral("/to-outside/victim"), true, QStringLiteral("outside/victim")},
        {"a parent that links inside", temp + QStringLiteral("/to-inside/victim"), true, QStringLiteral("tmp/real/victim")},
        {"a last name that is a link", temp + QStringLiteral("/last-is-link"), true, QStringLiteral("tmp/last-is-link")},
        {"a path outside the roots", outside + QStringLiteral("/victim"), true, QStringLiteral("outside/victim")},
        {"a root itself", temp, true, QStringLiteral("tmp/fine/file")},
        {"a root itself with a slash", temp + QStringLiteral("/"), true, QStringLiteral("tmp/fine/file")},
        {"a parent name", temp + QStringLiteral("/fine/../fine"), true, QStringLiteral("tmp/fine/file")},
        {"a relative path", QStringLiteral("tmp/fine"), true, QStringLiteral("tmp/fine/file")},
        {"no PKEXEC_UID", temp + QStringLiteral("/fine"), false, QStringLiteral("tmp/fine/file")},
        {"a folder holding a topdir trash", temp + QStringLiteral("/holder"), true,
         QStringLiteral("tmp/holder/.Trash-0/files/trashed")},
    };
    for (const Case &c : cases) {
        const HelperRun result = run(c.path, c.withPkexecUid);
        EXPECT_EQ(result.status, 1) << c.what << ": " << result.output.toStdString();
        EXPECT_TRUE(result.output.startsWith("tidewisp-remove-helper: ")) << c.what;
        EXPECT_TRUE(exists(c.mustRemain)) << c.what;
    }
    EXPECT_TRUE(exists(QStringLiteral("outside/keep/precious")));
    EXPECT_TRUE(run(temp + QStringLiteral("/fine"), false).output.contains("PKEXEC_UID"));
}

TEST_F(RemoveHelper, RemovesAFolderWithoutFollowingTheLinksInIt)
{
    tree.write(QStringLiteral("tmp/victim/a.txt"), "a");
    tree.write(QStringLiteral("tmp/victim/deep/er/b.txt"), "b");
    tree.symlink(outside + QStringLiteral("/keep"), QStringLiteral("tmp/victim/to-outside"));
    tree.symlink(outside + QStringLiteral("/keep"), QStringLiteral("tmp/victim/deep/to-outside"));
    tree.symlink(QStringLiteral("/nonexistent"), QStringLiteral("tmp/victim/dangling"));

    const HelperRun result = run(temp + QStringLiteral("/victim"));
    EXPECT_EQ(result.status, 0) << result.output.toStdString();
    EXPECT_TRUE(result.output.isEmpty());
    EXPECT_FALSE(exists(QStringLiteral("tmp/victim")));
    EXPECT_TRUE(exists(QStringLiteral("outside/keep/precious")));
    EXPECT_TRUE(exists(QStringLiteral("tmp")));

    tree.write(QStringLiteral("tmp/single"), "s");
    EXPECT_EQ(run(temp + QStringLiteral("/single")).status, 0);
    EXPECT_FALSE(exists(QStringLiteral("tmp/single")));

    const HelperRun missing = run(temp + QStringLiteral("/single"));
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.output.contains("No such file or directory")) << missing.output.toStdString();
}

TEST_F(RemoveHelper, ACallItDoesNotUnderstandRemovesNothing)
{
    tree.write(QStringLiteral("tmp/fine/file"), "f");
    for (const QStringList &arguments : {QStringList{}, QStringList{temp + QStringLiteral("/fine")},
                                         QStringList{QStringLiteral("--"), temp + QStringLiteral("/fine"), QStringLiteral("x")},
                                         QStringList{QStringLiteral("--xdg"), QStringLiteral("novalue"), QStringLiteral("--"),
                                                     temp + QStringLiteral("/fine")}}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PKEXEC_UID"), QString::number(::getuid()));
        env.insert(QStringLiteral("TMPDIR"), temp);
        const ChildProcess::Finished run =
            ChildProcess::run({helperPath(), arguments, env, ChildProcess::Output::CapturedWithErrors});
        EXPECT_EQ(run.exitStatus, 2) << arguments.join(QLatin1Char(' ')).toStdString();
    }
    EXPECT_TRUE(exists(QStringLiteral("tmp/fine/file")));
}

// Real mounts in a mount namespace of the test's own: a bind mount of a
// folder outside what may be removed (another user's, root's), at the path
// and below it, is refused whole; a separately mounted allowed root is the
// user's own storage and is removed below as usual.
TEST_F(RemoveHelper, AMountAtOrBelowThePathIsRefusedWhole)
{
    const TestSupport::ChildRun child =
        TestSupport::runInPrivateMounts(QStringLiteral("RemoveHelper.DISABLED_AMountAtOrBelowThePathIsRefusedWhole"));
    EXPECT_TRUE(child.passedOne()) << child.output.toStdString();
}

TEST_F(RemoveHelper, DISABLED_AMountAtOrBelowThePathIsRefusedWhole)
{
    ASSERT_TRUE(TestSupport::enterPrivateMounts()) << "not in a mount namespace of its own: nothing is mounted";
    const QByteArray before = TestSupport::treeChecksum(outside);
    tree.write(QStringLiteral("tmp/holder/own.txt"), "o");
    const QString below = tree.mkdir(QStringLiteral("tmp/holder/sub/mnt"));
    const QString at = tree.mkdir(QStringLiteral("tmp/at"));
    const TestSupport::PrivateMount belowMount = TestSupport::PrivateMount::bind(outside, below);
    const TestSupport::PrivateMount atMount = TestSupport::PrivateMount::bind(outside, at);
    ASSERT_TRUE(belowMount.ok() && atMount.ok());
    const QByteArray busy = ": " + QByteArray(std::strerror(EBUSY));

    const HelperRun holder = run(temp + QStringLiteral("/holder"));
    EXPECT_EQ(holder.status, 1);
    EXPECT_TRUE(holder.output.contains(QFile::encodeName(below) + busy)) << holder.output.toStdString();
    EXPECT_TRUE(exists(QStringLiteral("tmp/holder/own.txt")));

    const HelperRun itself = run(at);
    EXPECT_EQ(itself.status, 1);
    EXPECT_TRUE(itself.output.contains(QFile::encodeName(at) + busy)) << itself.output.toStdString();
    EXPECT_EQ(TestSupport::treeChecksum(outside), before);

    // The temporary root itself a mount of its own: below it is removed.
    const TestSupport::PrivateMount ownRoot = TestSupport::PrivateMount::tmpfs(temp);
    ASSERT_TRUE(ownRoot.ok());
    tree.write(QStringLiteral("tmp/cache/entry/a.txt"), "a");
    const HelperRun removed = run(temp + QStringLiteral("/cache"));
    EXPECT_EQ(removed.status, 0) << removed.output.toStdString();
    EXPECT_FALSE(exists(QStringLiteral("tmp/cache")));
}

// Root runs these tests, so "another user" is a user id given to fixture
// files with chown. The helper runs as the user in PKEXEC_UID asked: root,
// and nobody (65534, a real account whose home does not exist). A folder of
// the asker's in the shared temporary root, open to all, may hold what
// another user put there, one or more levels down: all of it stays.
TEST_F(RemoveHelper, RemovesOnlyWhatBelongsToTheUserWhoAskedOrToRoot)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to give fixture files to other users";
    constexpr uid_t nobody = 65534;
    constexpr uid_t stranger = 12345;
    ASSERT_NE(::getpwuid(nobody), nullptr) << "the machine has no account 65534";
    struct Case
    {
        const char *what;
        uid_t asking;
        uid_t owner;
        bool folder;
        bool removed;
        // The owner of a folder this many levels below the named one (a
        // folder of the asker's open to all); none: no such folder.
        std::optional<uid_t> innerOwner = std::nullopt;
        int depth = 1;
    };
    const QList<Case> cases = {
        {"root's own file", 0, 0, false, true},
        {"a stranger's file, root asking", 0, stranger, false, false},
        {"a stranger's folder, root asking", 0, stranger, true, false},
        {"the asker's own file", nobody, nobody, false, true},
        {"the asker's own folder", nobody, nobody, true, true},
        {"root's file, nobody asking", nobody, 0, false, true},
        {"a stranger's file, nobody asking", nobody, stranger, false, false},
        {"a stranger's folder, nobody asking", nobody, stranger, true, false},
        {"a stranger's folder one level below the asker's", nobody, nobody, true, false, stranger, 1},
        {"a stranger's folder two levels below the asker's", nobody, nobody, true, false, stranger, 2},
        {"a stranger's folder below root's, root asking", 0, 0, true, false, stranger, 2},
        {"the asker's own folder two levels below", nobody, nobody, true, true, nobody, 2},
        {"root's folder below the asker's", nobody, nobody, true, true, uid_t(0), 1},
    };
    const QString named = temp + QStringLiteral("/entry");
    const auto give = [](const QString &path, uid_t owner) {
        ASSERT_EQ(::lchown(QFile::encodeName(path).constData(), owner, owner), 0) << path.toStdString();
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QString inner;
        if (c.folder) {
            give(tree.write(QStringLiteral("tmp/entry/inside"), "i"), c.owner);
            ::chmod(QFile::encodeName(named).constData(), 0777);
        } else {
            tree.write(QStringLiteral("tmp/entry"), "e");
        }
        give(named, c.owner);
        if (c.innerOwner) {
            QString folder = named;
            for (int level = 1; level < c.depth; ++level) {
                folder += QStringLiteral("/mid");
                give(tree.mkdir(folder.mid(tree.path().size() + 1)), c.owner);
            }
            inner = folder + QStringLiteral("/theirs");
            give(tree.mkdir(inner.mid(tree.path().size() + 1)), *c.innerOwner);
            give(tree.write(inner.mid(tree.path().size() + 1) + QStringLiteral("/letter"), "private"), *c.innerOwner);
        }
        const QByteArray theirs = inner.isEmpty() ? QByteArray() : TestSupport::treeChecksum(inner);

        const HelperRun result = start(helperPath(), {QStringLiteral("--"), named}, c.asking);
        EXPECT_EQ(result.status, c.removed ? 0 : 1) << result.output.toStdString();
        EXPECT_EQ(exists(QStringLiteral("tmp/entry")), !c.removed);
        if (!c.removed) {
            const QString atFault = inner.isEmpty() ? named : inner;
            EXPECT_TRUE(result.output.contains(QFile::encodeName(atFault) + ": belongs to another user"))
                << result.output.toStdString();
            // Nothing of it went: not the asker's own files beside it either.
            EXPECT_TRUE(exists(c.folder ? QStringLiteral("tmp/entry/inside") : QStringLiteral("tmp/entry")));
            if (!inner.isEmpty()) {
                EXPECT_EQ(TestSupport::treeChecksum(inner), theirs);
            }
            QDir(named).removeRecursively();
            QFile::remove(named);
        }
    }
}

// The cache case needs a home in the user database: the test runs in a mount
// namespace of its own (as the real root, so that files can still be given to
// other users), with a fixture /etc/passwd whose user has a home in the
// sandbox. An administrator's bind mount in that cache is not the user's
// storage either; a cache that is a mount of its own is.
TEST_F(RemoveHelper, RefusesAnotherUsersFolderInTheCacheAndAMountBelowIt)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to give fixture files to other users";
    if (QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty())
        GTEST_SKIP() << "no unshare";
    const TestSupport::ChildRun child = TestSupport::runInPrivateMountsAsRoot(
        QStringLiteral("RemoveHelper.DISABLED_RefusesAnotherUsersFolderInTheCacheAndAMountBelowIt"));
    if (child.output.startsWith("unshare:"))
        GTEST_SKIP() << "no mount namespace of our own here: " << child.output.toStdString();
    EXPECT_TRUE(child.passedOne()) << child.output.toStdString();
}

TEST_F(RemoveHelper, DISABLED_RefusesAnotherUsersFolderInTheCacheAndAMountBelowIt)
{
    ASSERT_TRUE(TestSupport::enterPrivateMounts()) << "not in a mount namespace of its own: nothing is mounted";
    constexpr uid_t ann = 4242;
    constexpr uid_t stranger = 12345;
    const auto give = [&](const QString &relative, uid_t owner) {
        const QString path = tree.filePath(relative);
        EXPECT_EQ(::lchown(QFile::encodeName(path).constData(), owner, owner), 0) << relative.toStdString();
        return path;
    };
    tree.mkdir(QStringLiteral("home/ann/.cache"));
    const QString home = give(QStringLiteral("home/ann"), ann);
    const QString cache = give(QStringLiteral("home/ann/.cache"), ann);
    const QString users = tree.write(
        QStringLiteral("passwd"),
        QStringLiteral("root:x:0:0:root:/root:/bin/sh\nann:x:%1:%1:Ann:%2:/bin/sh\n").arg(ann).arg(home).toUtf8());
    const TestSupport::PrivateMount database = TestSupport::PrivateMount::bind(users, QStringLiteral("/etc/passwd"));
    ASSERT_TRUE(database.ok());
    const struct passwd *entry = ::getpwuid(ann);
    ASSERT_TRUE(entry && QFile::decodeName(entry->pw_dir) == home);

    struct Case
    {
        const char *what;
        uid_t innerOwner;
        int depth;
        bool removed;
    };
    const QList<Case> cases = {
        {"another user's folder one level below", stranger, 1, false},
        {"another user's folder two levels below", stranger, 2, false},
        {"the user's own folders", ann, 2, true},
        {"root's folder below", 0, 1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        tree.mkdir(QStringLiteral("home/ann/.cache/holder"));
        give(QStringLiteral("home/ann/.cache/holder"), ann);
        tree.write(QStringLiteral("home/ann/.cache/holder/own.txt"), "mine");
        give(QStringLiteral("home/ann/.cache/holder/own.txt"), ann);
        QString folder = QStringLiteral("home/ann/.cache/holder");
        for (int level = 1; level < c.depth; ++level) {
            folder += QStringLiteral("/mid");
            tree.mkdir(folder);
            give(folder, ann);
        }
        const QString innerRelative = folder + QStringLiteral("/theirs");
        tree.write(innerRelative + QStringLiteral("/letter"), "private");
        const QString inner = give(innerRelative, c.innerOwner);
        give(innerRelative + QStringLiteral("/letter"), c.innerOwner);
        const QByteArray theirs = TestSupport::treeChecksum(inner);

        const HelperRun result = start(helperPath(), {QStringLiteral("--"), cache + QStringLiteral("/holder")}, ann);
        EXPECT_EQ(result.status, c.removed ? 0 : 1) << result.output.toStdString();
        EXPECT_EQ(exists(QStringLiteral("home/ann/.cache/holder")), !c.removed);
        if (!c.removed) {
            EXPECT_TRUE(result.output.contains(QFile::encodeName(inner) + ": belongs to another user"))
                << result.output.toStdString();
            EXPECT_TRUE(exists(QStringLiteral("home/ann/.cache/holder/own.txt")));
            EXPECT_EQ(TestSupport::treeChecksum(inner), theirs);
            QDir(cache + QStringLiteral("/holder")).removeRecursively();
        }
    }

    // An administrator's bind mount in the cache, holding root's files: no
    // entry of it is the user's to remove, though root owns each one.
    const QString data = tree.mkdir(QStringLiteral("home/ann/.cache/data"));
    give(QStringLiteral("home/ann/.cache/data"), ann);
    const QByteArray before = TestSupport::treeChecksum(outside);
    const TestSupport::PrivateMount administrators = TestSupport::PrivateMount::bind(outside, data);
    ASSERT_TRUE(administrators.ok());
    for (const QString &path : {data + QStringLiteral("/keep/precious"), data + QStringLiteral("/keep")}) {
        const HelperRun below = start(helperPath(), {QStringLiteral("--"), path}, ann);
        EXPECT_EQ(below.status, 1) << below.output.toStdString();
        EXPECT_TRUE(below.output.contains(QFile::encodeName(data) + ": " + QByteArray(std::strerror(EBUSY))))
            << below.output.toStdString();
    }
    EXPECT_EQ(TestSupport::treeChecksum(outside), before);

    // Nor does naming that mount, or a folder in it, as an XDG folder of the
    // user's make it the user's storage: its top folder is root's. A path
    // that is the very root named is judged by the roots above it, however
    // the name is spelled: the cache's, with the mount between.
    const QString toKeep = tree.symlink(data + QStringLiteral("/keep"), QStringLiteral("home/ann/.cache/to-keep"));
    struct Named
    {
        const char *variable;
        QString value;
        QString path;
    };
    const QList<Named> named = {
        {"XDG_CACHE_HOME", data, data + QStringLiteral("/keep/precious")},
        {"XDG_CACHE_HOME", data, data + QStringLiteral("/keep")},
        {"XDG_CONFIG_HOME", data, data + QStringLiteral("/keep/precious")},
        {"XDG_DATA_HOME", data, data + QStringLiteral("/keep")},
        {"XDG_CONFIG_HOME", data + QStringLiteral("/keep"), data + QStringLiteral("/keep/precious")},
        {"XDG_CONFIG_HOME", data + QStringLiteral("/keep/precious"), data + QStringLiteral("/keep/precious")},
        {"XDG_CONFIG_HOME", toKeep, data + QStringLiteral("/keep")},
        {"XDG_CONFIG_HOME", data + QStringLiteral("/keep"), data + QStringLiteral("/keep")},
    };
    for (const Named &n : named) {
        SCOPED_TRACE(std::string(n.variable) + "=" + n.value.toStdString() + " -- " + n.path.toStdString());
        const HelperRun result = start(helperPath(),
                                       {QStringLiteral("--xdg"), QLatin1String(n.variable) + u'=' + n.value,
                                        QStringLiteral("--"), n.path},
                                       ann);
        EXPECT_EQ(result.status, 1) << result.output.toStdString();
        EXPECT_TRUE(result.output.contains(QFile::encodeName(data) + ": " + QByteArray(std::strerror(EBUSY))))
            << result.output.toStdString();
        EXPECT_EQ(TestSupport::treeChecksum(outside), before);
    }

    // A mount whose top folder is the user's, named as the cache, is the
    // user's storage: below it goes.
    tree.write(QStringLiteral("anns/stale/file"), "s");
    for (const char *relative : {"anns", "anns/stale", "anns/stale/file"})
        give(QString::fromLatin1(relative), ann);
    const QString own = tree.mkdir(QStringLiteral("home/ann/.cache/own"));
    const TestSupport::PrivateMount ownMount = TestSupport::PrivateMount::bind(tree.filePath(QStringLiteral("anns")), own);
    ASSERT_TRUE(ownMount.ok());
    // Yet a folder in it named as the very path is judged by the cache above
    // it, and that mount lies below the cache: refused, though it is the
    // user's (the app asks only below its XDG folders).
    const QString stale = own + QStringLiteral("/stale");
    const HelperRun staleNamed =
        start(helperPath(),
              {QStringLiteral("--xdg"), QStringLiteral("XDG_CONFIG_HOME=") + stale, QStringLiteral("--"), stale}, ann);
    EXPECT_EQ(staleNamed.status, 1) << staleNamed.output.toStdString();
    EXPECT_TRUE(staleNamed.output.contains(QFile::encodeName(own) + ": " + QByteArray(std::strerror(EBUSY))))
        << staleNamed.output.toStdString();
    EXPECT_TRUE(exists(QStringLiteral("anns/stale/file")));
    const HelperRun ownRemoved = start(helperPath(),
                                       {QStringLiteral("--xdg"), QStringLiteral("XDG_CACHE_HOME=") + own,
                                        QStringLiteral("--"), own + QStringLiteral("/stale")},
                                       ann);
    EXPECT_EQ(ownRemoved.status, 0) << ownRemoved.output.toStdString();
    EXPECT_FALSE(exists(QStringLiteral("anns/stale")));

    // The cache a mount of its own is the user's storage: below it goes.
    const TestSupport::PrivateMount ownCache = TestSupport::PrivateMount::tmpfs(cache);
    ASSERT_TRUE(ownCache.ok());
    tree.write(QStringLiteral("home/ann/.cache/holder/deep/file"), "f");
    for (const char *relative :
         {"home/ann/.cache/holder", "home/ann/.cache/holder/deep", "home/ann/.cache/holder/deep/file"})
        give(QString::fromLatin1(relative), ann);
    const HelperRun removed = start(helperPath(), {QStringLiteral("--"), cache + QStringLiteral("/holder")}, ann);
    EXPECT_EQ(removed.status, 0) << removed.output.toStdString();
    EXPECT_FALSE(exists(QStringLiteral("home/ann/.cache/holder")));
}

// The user database names the home through a link (/home -> /var/home). The
// helper reads the home from the database, so it runs in a private user and
// mount namespace whose /etc/passwd is a fixture; nothing changes outside.
TEST_F(RemoveHelper, AHomeReachedThroughALinkAdmitsItsResolvedPaths)
{
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    if (unshare.isEmpty())
        GTEST_SKIP() << "no unshare";
    const QString real = tree.mkdir(QStringLiteral("var/home/ann"));
    tree.symlink(QStringLiteral("var/home"), QStringLiteral("home"));
    const QString linked = tree.filePath(QStringLiteral("home/ann"));
    const QString passwd = tree.write(QStringLiteral("passwd"),
                                      QStringLiteral("ann:x:0:0:Ann:%1:/bin/sh\n").arg(linked).toUtf8());
    tree.write(QStringLiteral("var/home/ann/.cache/victim/file"), "v");
    tree.write(QStringLiteral("var/home/ann/data/victim"), "v");
    tree.write(QStringLiteral("var/home/ann/.cache/kept"), "k");

    const auto inNamespace = [&](const QStringList &helperArguments) {
        QStringList arguments{QStringLiteral("--user"), QStringLiteral("--map-root-user"), QStringLiteral("--mount"),
                              QStringLiteral("--"), QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                              QStringLiteral("mount --bind \"$0\" /etc/passwd || exit 99; exec \"$@\""), passwd,
                              helperPath()};
        return start(unshare, arguments + helperArguments, uid_t(0));
    };
    const HelperRun probe = inNamespace({QStringLiteral("--"), QStringLiteral("/nonexistent")});
    if (probe.status == 99 || probe.output.startsWith("unshare:"))
        GTEST_SKIP() << "no private user and mount namespace here: " << probe.output.toStdString();

    const HelperRun cache = inNamespace({QStringLiteral("--"), real + QStringLiteral("/.cache/victim")});
    EXPECT_EQ(cache.status, 0) << cache.output.toStdString();
    EXPECT_FALSE(exists(QStringLiteral("var/home/ann/.cache/victim")));

    const HelperRun data = inNamespace({QStringLiteral("--xdg"), QStringLiteral("XDG_DATA_HOME=") + linked + QStringLiteral("/data"),
                                        QStringLiteral("--"), real + QStringLiteral("/data/victim")});
    EXPECT_EQ(data.status, 0) << data.output.toStdString();
    EXPECT_FALSE(exists(QStringLiteral("var/home/ann/data/victim")));

    // Spelled through the link, the path still holds a link.
    const HelperRun viaLink = inNamespace({QStringLiteral("--"), linked + QStringLiteral("/.cache/kept")});
    EXPECT_EQ(viaLink.status, 1) << viaLink.output.toStdString();
    EXPECT_TRUE(exists(QStringLiteral("var/home/ann/.cache/kept")));
}

namespace {

// A chain of `depth` folders "d" below `top`, a file "leaf" in the last one:
// made through descriptors, for its path is far longer than a path may be.
bool makeChain(const QString &top, int depth)
{
    int fd = ::open(QFile::encodeName(top).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int level = 0; fd >= 0 && level < depth; ++level) {
        const int next = ::mkdirat(fd, "d", 0755) == 0 ? ::openat(fd, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
        ::close(fd);
        fd = next;
    }
    if (fd < 0)
        return false;
    const int leaf = ::openat(fd, "leaf", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ::close(fd);
    return leaf >= 0 && ::close(leaf) == 0;
}

// How many levels of the chain at `top` are there down to its leaf; -1 when
// the leaf is missing.
int chainDepth(const QString &top)
{
    int fd = ::open(QFile::encodeName(top).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    int depth = 0;
    for (int next; (next = ::openat(fd, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) >= 0; ++depth) {
        ::close(fd);
        fd = next;
    }
    const bool leaf = ::faccessat(fd, "leaf", F_OK, AT_SYMLINK_NOFOLLOW) == 0;
    ::close(fd);
    return leaf ? depth : -1;
}

} // namespace

// A chain far deeper than a small stack holds frames for: the helper never
// dies of it, whatever stack its caller leaves it. It holds one descriptor a
// level, so with too few of them the whole chain is refused before anything
// goes; with enough, all of it goes.
TEST_F(RemoveHelper, ADeepChainIsRemovedWholeOrRefusedWholeOnASmallStack)
{
    const QString prlimit = QStandardPaths::findExecutable(QStringLiteral("prlimit"));
    if (prlimit.isEmpty())
        GTEST_SKIP() << "no prlimit";
    constexpr int depth = 5000;
    const QString chain = tree.mkdir(QStringLiteral("tmp/chain"));
    // A path that long is more than the fixture's own clean-up can remove.
    const auto cleanUp = qScopeGuard([&] {
        ChildProcess::run({QStringLiteral("/bin/rm"), {QStringLiteral("-rf"), chain}, {}, ChildProcess::Output::Captured});
    });
    ASSERT_TRUE(makeChain(chain, depth));
    struct Case
    {
        const char *descriptors;
        int status;
        QByteArray message;
        int depthAfter;
    };
    // In this order: the refusal leaves the chain for the removal.
    const QList<Case> cases = {
        {"1024", 1, QByteArray(std::strerror(EMFILE)), depth},
        {"8192", 0, QByteArray(), -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.descriptors);
        const HelperRun result = start(prlimit,
                                       {QStringLiteral("--stack=262144"), QStringLiteral("--nofile=") + QLatin1String(c.descriptors),
                                        QStringLiteral("--"), helperPath(), QStringLiteral("--"), chain},
                                       ::getuid());
        ASSERT_NE(result.status, -1) << "ended by a signal: " << result.output.toStdString();
        EXPECT_EQ(result.status, c.status) << result.output.left(300).toStdString();
        EXPECT_TRUE(result.output.contains(c.message)) << result.output.left(300).toStdString();
        EXPECT_EQ(chainDepth(chain), c.depthAfter);
    }
    EXPECT_FALSE(exists(QStringLiteral("tmp/chain")));
}

// What another process may do between two steps of a removal, done there
// every time by the helper's test build (tests/seams): an entry taken away
// after it was listed counts as removed, in the look-first walk and in the
// removal; an entry given to another user after the walk stops the removal
// and stays, whether a file just before its unlink or a folder while its
// contents go. Any other failure still refuses the whole.
TEST_F(RemoveHelper, WhatChangesBetweenTheWalkAndTheUnlinkIsLookedAtAgain)
{
    const QString seamHelper = qEnvironmentVariable("TIDEWISP_REMOVE_HELPER_SEAM");
    ASSERT_TRUE(QFileInfo(seamHelper).isExecutable()) << seamHelper.toStdString();
    constexpr uid_t stranger = 12345;
    const QString away = tree.mkdir(QStringLiteral("away"));
    struct Case
    {
        const char *what;
        QString seam;
        int status;
        QByteArray message;       // in the output
        QStringList remain;       // below tmp/entry
        QString movedAway = {};   // below away/, with its contents
        bool asRoot = false;
    };
    const QString to = away + u'/';
    const QList<Case> cases = {
        {"a file gone before the walk looks at it", QStringLiteral("surveying:a.txt:move:") + to + QStringLiteral("a.txt"), 0,
         {}, {}, QStringLiteral("a.txt")},
        {"a folder gone before the walk looks at it", QStringLiteral("surveying:sub:move:") + to + QStringLiteral("sub"), 0,
         {}, {}, QStringLiteral("sub/deeper/b.txt")},
        {"a file gone before the removal looks at it", QStringLiteral("removing:a.txt:move:") + to + QStringLiteral("a.txt"),
         0, {}, {}, QStringLiteral("a.txt")},
        {"a folder gone before the removal looks at it", QStringLiteral("removing:sub:move:") + to + QStringLiteral("sub"), 0,
         {}, {}, QStringLiteral("sub/deeper/b.txt")},
        {"an emptied folder gone before its unlink", QStringLiteral("emptied:deeper:move:") + to + QStringLiteral("deeper"), 0,
         {}, {}, QStringLiteral("deeper")},
        {"a file given to another user during the walk", QStringLiteral("surveying:a.txt:chown:%1").arg(stranger), 1,
         "/entry/a.txt: belongs to another user", {QStringLiteral("a.txt"), QStringLiteral("sub/deeper/b.txt")}, {}, true},
        {"a file given to another user before its unlink", QStringLiteral("removing:a.txt:chown:%1").arg(stranger), 1,
         "/entry/a.txt: belongs to another user", {QStringLiteral("a.txt")}, {}, true},
        {"a folder given to another user while its contents go", QStringLiteral("emptied:deeper:chown:%1").arg(stranger), 1,
         "/entry/sub/deeper: belongs to another user", {QStringLiteral("sub/deeper")}, {}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.asRoot && ::getuid() != 0)
            continue; // giving a file away needs root
        tree.write(QStringLiteral("tmp/entry/a.txt"), "a");
        tree.write(QStringLiteral("tmp/entry/sub/deeper/b.txt"), "b");
        tree.write(QStringLiteral("tmp/entry/z.txt"), "z");

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PKEXEC_UID"), QString::number(::getuid()));
        env.insert(QStringLiteral("TMPDIR"), temp);
        env.insert(QStringLiteral("TIDEWISP_REMOVAL_SEAM"), c.seam);
        const ChildProcess::Finished run = ChildProcess::run(
            {seamHelper, {QStringLiteral("--"), temp + QStringLiteral("/entry")}, env, ChildProcess::Output::CapturedWithErrors});
        EXPECT_EQ(run.exitStatus, c.status) << run.output.toStdString();
        EXPECT_FALSE(run.output.contains("seam:")) << run.output.toStdString(); // the step was done
        if (!c.message.isEmpty()) {
            EXPECT_TRUE(run.output.contains(c.message)) << run.output.toStdString();
        }
        EXPECT_EQ(exists(QStringLiteral("tmp/entry")), c.status != 0);
        for (const QString &remaining : c.remain)
            EXPECT_TRUE(exists(QStringLiteral("tmp/entry/") + remaining)) << remaining.toStdString();
        if (!c.movedAway.isEmpty()) {
            EXPECT_TRUE(exists(QStringLiteral("away/") + c.movedAway)) << c.movedAway.toStdString();
        }
        QDir(temp + QStringLiteral("/entry")).removeRecursively();
        QDir(away).removeRecursively();
        tree.mkdir(QStringLiteral("away"));
    }
}
