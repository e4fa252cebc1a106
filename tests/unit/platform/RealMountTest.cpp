#include "Platform/FileRemoval.h"
#include "Platform/Trash.h"
#include "Platform/TreeWalker.h"

#include "PrivateMount.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// Real mounts, made only in a child of this binary in a mount namespace of
// its own (TestSupport::runInPrivateMounts); the DISABLED_ tests are the
// children's and run nowhere else. A bind mount of a folder of the same file
// system has the same device number as its parent: only its mount id tells it.
using TestSupport::FixtureTree;
using TestSupport::PrivateMount;

namespace {

QString busy(const QString &where)
{
    return where + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(EBUSY));
}

// A home with a cache entry holding a bind mount of a folder outside it.
struct BoundHome
{
    FixtureTree outside;
    FixtureTree home;
    QString source = outside.mkdir(QStringLiteral("someone-elses"));
    QString entry = home.mkdir(QStringLiteral("cache/entry"));
    QString mountPoint = home.mkdir(QStringLiteral("cache/entry/sub/bound"));
    QString trash = home.mkdir(QStringLiteral("Trash"));
    QByteArray before;

    BoundHome()
    {
        outside.write(QStringLiteral("someone-elses/thesis.txt"), QByteArray(70000, 't'));
        outside.write(QStringLiteral("someone-elses/deep/photo.jpg"), QByteArray(30000, 'p'));
        home.write(QStringLiteral("cache/entry/own.bin"), QByteArray(5000, 'o'));
        home.write(QStringLiteral("cache/entry/sub/beside.bin"), QByteArray(100, 'b'));
        before = TestSupport::treeChecksum(outside.path());
    }
};

} // namespace

TEST(RealMounts, BindMountsAreNeitherRemovedMovedNorWalked)
{
    const TestSupport::ChildRun run =
        TestSupport::runInPrivateMounts(QStringLiteral("RealMounts.DISABLED_BindMountsAreNeitherRemovedMovedNorWalked"));
    EXPECT_TRUE(run.passedOne()) << run.output.toStdString();
}

TEST(RealMounts, DISABLED_BindMountsAreNeitherRemovedMovedNorWalked)
{
    ASSERT_TRUE(TestSupport::enterPrivateMounts()) << "not in a mount namespace of its own: nothing is mounted";
    BoundHome h;
    const PrivateMount bound = PrivateMount::bind(h.source, h.mountPoint);
    ASSERT_TRUE(bound.ok()) << std::strerror(errno);
    struct stat entrySt, boundSt;
    ASSERT_EQ(::stat(QFile::encodeName(h.entry).constData(), &entrySt), 0);
    ASSERT_EQ(::stat(QFile::encodeName(h.mountPoint).constData(), &boundSt), 0);
    ASSERT_EQ(entrySt.st_dev, boundSt.st_dev) << "the case is a bind mount on the same device";

    // Removal: refused whole, at the entry and at the mount point itself.
    for (const QString &path : {h.entry, h.mountPoint}) {
        QString error;
        EXPECT_FALSE(FileRemoval::removePath(path, &error));
        EXPECT_EQ(error, busy(h.mountPoint));
        EXPECT_FALSE(FileRemoval::staysOnOneFileSystem(path, &error));
    }
    EXPECT_TRUE(TestSupport::entryExists(h.entry + QStringLiteral("/own.bin")));
    EXPECT_TRUE(TestSupport::entryExists(h.entry + QStringLiteral("/sub/beside.bin")));

    // The move to the Trash: refused, nothing moved.
    const Trash::Result moved = Trash::moveToTrash(h.entry, h.trash);
    EXPECT_FALSE(moved.ok);
    EXPECT_EQ(moved.error, busy(h.mountPoint));
    EXPECT_EQ(moved.mountPoint, h.mountPoint);
    EXPECT_TRUE(TestSupport::entryExists(h.entry + QStringLiteral("/own.bin")));

    // The walks of what is about to go stop at the mount point.
    TreeWalker::Policy policy;
    TreeWalker walker(policy);
    std::set<std::string> seen;
    int refusals = 0;
    struct Visitor final : TreeWalker::Visitor
    {
        std::set<std::string> &seen;
        int &count;
        Visitor(std::set<std::string> &s, int &r) : seen(s), count(r) {}
        TreeWalker::Answer visit(const TreeWalker::Entry &e) override
        {
            seen.insert(std::string(e.name));
            return TreeWalker::Answer::Enter;
        }
        void refused(const TreeWalker::Entry &, TreeWalker::Refusal why) override
        {
            if (why == TreeWalker::Refusal::OtherFilesystem)
                ++count;
        }
    } visitor(seen, refusals);
    walker.walk(h.entry, visitor);
    EXPECT_EQ(seen, (std::set<std::string>{"own.bin", "sub", "beside.bin", "bound"}));
    EXPECT_EQ(refusals, 1);

    // An entry of the Trash holding a bind mount: the emptying refuses it.
    const QString old = h.home.mkdir(QStringLiteral("Trash/files/old/mnt"));
    h.home.write(QStringLiteral("Trash/files/old/note.txt"), "n");
    h.home.write(QStringLiteral("Trash/info/old.trashinfo"), "[Trash Info]\nPath=/x/old\n");
    {
        const PrivateMount trashed = PrivateMount::bind(h.source, old);
        ASSERT_TRUE(trashed.ok());
        QString error;
        EXPECT_FALSE(Trash::removeTrashEntry(h.trash + QStringLiteral("/files/old"), &error));
        EXPECT_EQ(error, busy(old));
        EXPECT_TRUE(TestSupport::entryExists(h.trash + QStringLiteral("/files/old/note.txt")));
        EXPECT_TRUE(TestSupport::entryExists(h.trash + QStringLiteral("/info/old.trashinfo")));
    }

    EXPECT_EQ(TestSupport::treeChecksum(h.outside.path()), h.before);
}

TEST(RealMounts, AFileOnABindMountGoesToThatMountsOwnTrash)
{
    const TestSupport::ChildRun run = TestSupport::runInPrivateMounts(
        QStringLiteral("RealMounts.DISABLED_AFileOnABindMountGoesToThatMountsOwnTrash"));
    EXPECT_TRUE(run.passedOne()) << run.output.toStdString();
}

TEST(RealMounts, DISABLED_AFileOnABindMountGoesToThatMountsOwnTrash)
{
    ASSERT_TRUE(TestSupport::enterPrivateMounts()) << "not in a mount namespace of its own: nothing is mounted";
    FixtureTree outside;
    FixtureTree home;
    const QString volume = outside.mkdir(QStringLiteral("volume"));
    const QString at = home.mkdir(QStringLiteral("media/volume"));
    const QString trash = home.mkdir(QStringLiteral("data/Trash"));
    outside.write(QStringLiteral("volume/sub/old.iso"), "iso");
    const PrivateMount bound = PrivateMount::bind(volume, at);
    ASSERT_TRUE(bound.ok());

    EXPECT_EQ(Trash::mountPointOf(at + QStringLiteral("/sub/old.iso")), at);
    const Trash::Result r = Trash::moveToTrash(at + QStringLiteral("/sub/old.iso"), trash);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.trashedPath, at + QStringLiteral("/.Trash-%1/files/old.iso").arg(::getuid()));
    EXPECT_FALSE(TestSupport::entryExists(trash + QStringLiteral("/files")));
}

// A file mounted over a file below the root is another mount's: the walks
// that stay on one mount do not count it, and the removal refuses the folder.
TEST(RealMounts, AFileMountedOverAFileIsTold)
{
    const TestSupport::ChildRun run =
        TestSupport::runInPrivateMounts(QStringLiteral("RealMounts.DISABLED_AFileMountedOverAFileIsTold"));
    EXPECT_TRUE(run.passedOne()) << run.output.toStdString();
}

TEST(RealMounts, DISABLED_AFileMountedOverAFileIsTold)
{
    ASSERT_TRUE(TestSupport::enterPrivateMounts()) << "not in a mount namespace of its own: nothing is mounted";
    FixtureTree outside;
    FixtureTree home;
    const QString secret = outside.write(QStringLiteral("secret.key"), "key");
    const QString over = home.write(QStringLiteral("entry/config"), "c");
    home.write(QStringLiteral("entry/plain"), "p");
    const QByteArray before = TestSupport::treeChecksum(outside.path());
    const PrivateMount bound = PrivateMount::bind(secret, over);
    ASSERT_TRUE(bound.ok());

    TreeWalker walker;
    std::set<std::string> foreign;
    walker.walk(home.filePath(QStringLiteral("entry")), [&](const TreeWalker::Entry &e) {
        if (!walker.onRootFilesystem(e))
            foreign.insert(std::string(e.name));
        return TreeWalker::Answer::Skip;
    });
    EXPECT_EQ(foreign, std::set<std::string>{"config"});
    QString error;
    EXPECT_FALSE(FileRemoval::removePath(home.filePath(QStringLiteral("entry")), &error));
    EXPECT_EQ(error, busy(over));
    EXPECT_TRUE(TestSupport::entryExists(home.filePath(QStringLiteral("entry/plain"))));
    EXPECT_EQ(TestSupport::treeChecksum(outside.path()), before);
}
