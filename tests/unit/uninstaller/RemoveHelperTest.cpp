#include "PrivateMount.h"
#include "TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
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
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("PKEXEC_UID"));
        if (withPkexecUid)
            env.insert(QStringLiteral("PKEXEC_UID"), QString::number(::getuid()));
        env.insert(QStringLiteral("TMPDIR"), temp);
        QProcess process;
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(helperPath(), {QStringLiteral("--"), path});
        process.waitForFinished(-1);
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAll()};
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
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(helperPath(), arguments);
        process.waitForFinished(-1);
        EXPECT_EQ(process.exitCode(), 2) << arguments.join(QLatin1Char(' ')).toStdString();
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
