/*
 * Tests FileRemoval::removePath and canRemoveWhole on scratch trees made by FixtureTree. Removal
 * must unlink symlinks without following them, refuse missing, empty, root and dot paths, and
 * leave a tree fully intact when it is or contains a mount point, which fakeMounts simulates.
 * canRemoveWhole is driven through a RemovableProbe called per entry, then against the real
 * system. Every failure message has the form "path: strerror text".
 */
#include "Platform/FileRemoval.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

using TestSupport::FixtureTree;

TEST(FileRemoval, ATreeWithLinksOutsideLeavesTheOutsideWhole)
{
    FixtureTree tree;
    tree.write(QStringLiteral("outside/keep.txt"), "keep");
    tree.write(QStringLiteral("outside/deeper/keep2.txt"), "keep2");
    tree.write(QStringLiteral("victim/a.txt"), "a");
    tree.write(QStringLiteral("victim/sub/sub2/b.txt"), "b");
    tree.write(QStringLiteral("victim/.hidden"), "h");
    // A link to a folder outside, a link to a file outside, and a dangling relative link: each
    // must be removed as a link, never followed.
    tree.symlink(tree.filePath(QStringLiteral("outside")), QStringLiteral("victim/sub/to-folder"));
    tree.symlink(tree.filePath(QStringLiteral("outside/keep.txt")), QStringLiteral("victim/to-file"));
    tree.symlink(QStringLiteral("../nowhere"), QStringLiteral("victim/dangling"));

    QString error;
    EXPECT_TRUE(FileRemoval::removePath(tree.filePath(QStringLiteral("victim")), &error)) << error.toStdString();

    EXPECT_FALSE(TestSupport::entryExists(tree.filePath(QStringLiteral("victim"))));
    QFile keep(tree.filePath(QStringLiteral("outside/keep.txt")));
    ASSERT_TRUE(keep.open(QIODevice::ReadOnly));
    // Reading the old contents back proves the file reached through to-file was neither emptied
    // nor unlinked.
    EXPECT_EQ(keep.readAll(), "keep");
    EXPECT_TRUE(TestSupport::entryExists(tree.filePath(QStringLiteral("outside/deeper/keep2.txt"))));
}

TEST(FileRemoval, ALinkIsRemovedAsTheLink)
{
    FixtureTree tree;
    tree.write(QStringLiteral("target/keep.txt"), "keep");
    // A trailing slash would resolve through the link to the target folder; each spelling must
    // still remove only the link, which is recreated every pass because the previous one removed
    // it.
    for (const QString &spelling : {QStringLiteral("link"), QStringLiteral("link/"), QStringLiteral("link//")}) {
        tree.symlink(tree.filePath(QStringLiteral("target")), QStringLiteral("link"));
        QString error;
        EXPECT_TRUE(FileRemoval::removePath(tree.filePath(spelling), &error)) << error.toStdString();
        EXPECT_FALSE(TestSupport::entryExists(tree.filePath(QStringLiteral("link"))));
        EXPECT_TRUE(TestSupport::entryExists(tree.filePath(QStringLiteral("target/keep.txt")))) << spelling.toStdString();
    }
}

TEST(FileRemoval, FilesAndFailures)
{
    FixtureTree tree;
    const QString file = tree.write(QStringLiteral("one.txt"), "1");
    QString error;
    EXPECT_TRUE(FileRemoval::removePath(file, &error));
    EXPECT_FALSE(TestSupport::entryExists(file));

    // A second removal of the same path fails with the text for a missing file.
    EXPECT_FALSE(FileRemoval::removePath(file, &error)); // already gone
    EXPECT_TRUE(error.contains(QStringLiteral("No such file"))) << error.toStdString();

    const QString plain = tree.write(QStringLiteral("plain"), "p");
    // plain is a regular file, so nothing can exist under it; the failure must leave the file
    // itself in place.
    EXPECT_FALSE(FileRemoval::removePath(plain + QStringLiteral("/inside"), &error));
    EXPECT_TRUE(TestSupport::entryExists(plain));

    // Empty, root in two spellings, a bare dot, and paths ending in ".." or "." are all refused
    // with a message; the ".." path names the tree's parent.
    for (const QString &refused : {QString(), QStringLiteral("/"), QStringLiteral("///"), QStringLiteral("."),
                                   tree.filePath(QStringLiteral("..")), tree.filePath(QStringLiteral("."))}) {
        error.clear();
        EXPECT_FALSE(FileRemoval::removePath(refused, &error)) << refused.toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
    // The tree root survives, so refusing the path ending in "." removed nothing.
    EXPECT_TRUE(QDir(tree.path()).exists());
}

TEST(FileRemoval, NothingOfAnEntryThatIsOrHoldsAMountPointIsRemoved)
{
    // Two cases: the entry itself is the mount point, or one sits two levels inside it.
    for (const QString &mountPoint : {QStringLiteral("victim"), QStringLiteral("victim/sub/mnt")}) {
        SCOPED_TRACE(mountPoint.toStdString());
        FixtureTree tree;
        tree.write(QStringLiteral("victim/a.txt"), "a");
        tree.write(QStringLiteral("victim/sub/mnt/volume.txt"), "volume");
        tree.write(QStringLiteral("victim/sub/z.txt"), "z");
        // Listing taken before, to show below that no sibling of the mount went either, so the
        // check comes before any deletion.
        const QStringList before = QDir(tree.filePath(QStringLiteral("victim/sub"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

        QString error;
        EXPECT_FALSE(FileRemoval::removePath(tree.filePath(QStringLiteral("victim")), &error,
                                             TestSupport::fakeMounts({tree.filePath(mountPoint)})));

        // The error names the mount point, not victim, with the EBUSY text.
        EXPECT_EQ(error, tree.filePath(mountPoint) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(EBUSY)));
        EXPECT_TRUE(TestSupport::entryExists(tree.filePath(QStringLiteral("victim/a.txt"))));
        EXPECT_TRUE(TestSupport::entryExists(tree.filePath(QStringLiteral("victim/sub/mnt/volume.txt"))));
        EXPECT_EQ(QDir(tree.filePath(QStringLiteral("victim/sub"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    }
}

// Before the removal that follows a failed move to the Trash, every entry of
// the tree is asked whether this user can take it out of its folder: one
// that cannot keeps the whole tree in place. As root every permission holds,
// so the refusals are the probe's.
TEST(FileRemoval, TheWholeTreeIsCheckedBeforeAnythingGoes)
{
    FixtureTree tree;
    tree.write(QStringLiteral("entry/a.txt"), "a");
    tree.write(QStringLiteral("entry/locked/inner.txt"), "i");
    tree.write(QStringLiteral("entry/z/deep.txt"), "z");
    const QString entry = tree.filePath(QStringLiteral("entry"));
    struct Case
    {
        const char *what;
        QString refused; // the entry the probe refuses, relative
        int err;
    };
    const Case cases[] = {
        {"everything may go", {}, 0},
        {"a folder deep inside cannot be emptied", QStringLiteral("entry/locked/inner.txt"), EACCES},
        {"the entry itself is immutable", QStringLiteral("entry"), EPERM},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        int asked = 0;
        // The probe refuses only the entry named by c.refused; returning 0 allows an entry, any
        // other value is the errno reported.
        const FileRemoval::RemovableProbe probe = [&](const FileRemoval::Candidate &candidate) {
            ++asked;
            return QFile::decodeName(candidate.path) == tree.filePath(c.refused) && !c.refused.isEmpty() ? c.err : 0;
        };
        QString error;
        const bool removable = FileRemoval::canRemoveWhole(entry, &error, probe);
        EXPECT_EQ(removable, c.refused.isEmpty());
        if (!c.refused.isEmpty()) {
            // The error names the refused entry with the text of the code the probe returned.
            EXPECT_EQ(error, tree.filePath(c.refused) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(c.err)));
        } else {
            // 6 entries when nothing is refused: entry, a.txt, locked, inner.txt, z and deep.txt,
            // so the top entry is asked too.
            EXPECT_EQ(asked, 6);
        }
        // deep.txt remains in every case: canRemoveWhole only checks, it removes nothing.
        EXPECT_TRUE(TestSupport::entryExists(tree.filePath(QStringLiteral("entry/z/deep.txt"))));
    }
    // The system's rules, as root: an immutable file stops even root, a
    // plain tree does not.
    QString error;
    // Without a probe the real permissions are checked, and a plain tree passes.
    EXPECT_TRUE(FileRemoval::canRemoveWhole(entry, &error)) << error.toStdString();
    // A missing path counts as removable.
    EXPECT_TRUE(FileRemoval::canRemoveWhole(tree.filePath(QStringLiteral("missing")), &error));
}
