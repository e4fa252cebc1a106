/*
 * Checks moving items into a trash folder that has files/ and info/ subfolders: each move puts the
 * item in files/ and writes an owner-only .trashinfo holding the percent-encoded original path and
 * a deletion date. The tests also cover how clashing names are numbered, how a trash is found or
 * made on another file system, and which items or trash folders are refused. removeTrashEntry
 * deletes an entry and its .trashinfo and never follows links. The fixture builds one temporary
 * tree and points XDG_DATA_HOME at its data folder, so the home trash is data/Trash and no real
 * trash is touched.
 */
#include "Platform/Trash.h"

#include "Platform/FileRemoval.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

using TestSupport::EnvGuard;
using TestSupport::FixtureTree;

namespace {

// An unreadable or missing file gives an empty array, so the tests compare against non-empty
// content only.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// lstat reports the link itself rather than its target, so a moved link still counts as a link.
bool isLink(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

QStringList entries(const QString &dir)
{
    // Hidden and system entries are listed too, so a dot-named leftover would make a folder count
    // as not empty; sorting by name keeps list comparisons stable.
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A home folder, data folder and source folder in one temporary tree, with
// XDG_DATA_HOME pointed at the data folder.
class TrashTest : public ::testing::Test
{
protected:
    // Members are built in declaration order: data needs tree, and dataHome needs data's path.
    FixtureTree tree;
    QString data = tree.mkdir(QStringLiteral("data"));
    EnvGuard dataHome{"XDG_DATA_HOME", QFile::encodeName(data)};
    // The home trash lies under data, e.g. data/Trash/files and data/Trash/info.
    QString files() const { return data + QStringLiteral("/Trash/files"); }
    QString info() const { return data + QStringLiteral("/Trash/info"); }
};

} // namespace

TEST_F(TrashTest, MovesAFileAndRecordsWhereItCameFrom)
{
    const QString file = tree.write(QStringLiteral("src/report.txt"), "hello");
    // A two-second margin on each side keeps the date check from depending on rounding or small
    // clock steps.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);

    const Trash::Result r = Trash::moveToTrash(file);

    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // The user trash folder reported is the files/ subfolder, not Trash itself.
    EXPECT_EQ(Trash::userTrashFolder(), files());
    EXPECT_EQ(r.trashedPath, files() + QStringLiteral("/report.txt"));
    EXPECT_EQ(r.infoPath, info() + QStringLiteral("/report.txt.trashinfo"));
    EXPECT_FALSE(TestSupport::entryExists(file));
    EXPECT_EQ(readAll(r.trashedPath), "hello");
    const QByteArray raw = readAll(r.infoPath);
    // The raw text is checked before parsing, so the on-disk layout is tested and not only
    // readInfo's reading of it.
    EXPECT_TRUE(raw.startsWith("[Trash Info]\nPath=/")) << raw.constData();
    const auto parsed = Trash::readInfo(r.infoPath);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->path, QFileInfo(file).absoluteFilePath());
    ASSERT_TRUE(parsed->deletionDate.isValid()) << raw.constData();
    EXPECT_GE(parsed->deletionDate, before);
    EXPECT_LE(parsed->deletionDate, QDateTime::currentDateTime().addSecs(2));
    // The .trashinfo is only readable by its owner.
    EXPECT_EQ(QFileInfo(r.infoPath).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
}

TEST_F(TrashTest, MovesAFolderWhole)
{
    tree.write(QStringLiteral("src/Folder/a.txt"), "a");
    tree.write(QStringLiteral("src/Folder/sub/b.txt"), "b");
    // The trailing slash is ignored: the entry is still named Folder.
    const Trash::Result r = Trash::moveToTrash(tree.filePath(QStringLiteral("src/Folder/")));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.trashedPath, files() + QStringLiteral("/Folder"));
    EXPECT_EQ(readAll(r.trashedPath + QStringLiteral("/sub/b.txt")), "b");
    EXPECT_FALSE(TestSupport::entryExists(tree.filePath(QStringLiteral("src/Folder"))));
}

TEST_F(TrashTest, ALinkToAFolderGoesAsTheLink)
{
    tree.write(QStringLiteral("target/keep.txt"), "keep");
    const QString link = tree.symlink(tree.filePath(QStringLiteral("target")), QStringLiteral("src/link"));

    // The link points at a folder, but the move takes the link itself and leaves the target and
    // its contents where they are.
    const Trash::Result r = Trash::moveToTrash(link);

    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_TRUE(isLink(r.trashedPath));
    EXPECT_FALSE(TestSupport::entryExists(link));
    EXPECT_EQ(readAll(tree.filePath(QStringLiteral("target/keep.txt"))), "keep");
    EXPECT_EQ(entries(files()), QStringList{QStringLiteral("link")});
    // The recorded path names the link in src, not the folder it points at.
    EXPECT_EQ(Trash::readInfo(r.infoPath)->path, QFileInfo(link).absolutePath() + QStringLiteral("/link"));
}

TEST_F(TrashTest, NameClashesNeverOverwrite)
{
    const QString one = tree.write(QStringLiteral("a/notes.txt"), "first");
    const QString two = tree.write(QStringLiteral("b/notes.txt"), "second");
    const QString three = tree.write(QStringLiteral("c/notes.txt"), "third");
    // An entry some other tool left without its .trashinfo also holds its name.
    tree.write(QStringLiteral("data/Trash/files/notes.3.txt"), "orphan");

    // notes.txt is free for the first item; the second gets notes.2.txt; notes.3.txt is taken by
    // the orphan, so the third skips to notes.4.txt.
    const Trash::Result r1 = Trash::moveToTrash(one);
    const Trash::Result r2 = Trash::moveToTrash(two);
    const Trash::Result r3 = Trash::moveToTrash(three);

    ASSERT_TRUE(r1.ok && r2.ok && r3.ok);
    EXPECT_EQ(QFileInfo(r1.trashedPath).fileName(), QStringLiteral("notes.txt"));
    EXPECT_EQ(QFileInfo(r2.trashedPath).fileName(), QStringLiteral("notes.2.txt"));
    EXPECT_EQ(QFileInfo(r3.trashedPath).fileName(), QStringLiteral("notes.4.txt"));
    EXPECT_EQ(readAll(r1.trashedPath), "first");
    EXPECT_EQ(readAll(r2.trashedPath), "second");
    EXPECT_EQ(readAll(r3.trashedPath), "third");
    // The orphan is left untouched, since a clash never overwrites.
    EXPECT_EQ(readAll(files() + QStringLiteral("/notes.3.txt")), "orphan");
    EXPECT_EQ(Trash::readInfo(r2.infoPath)->path, QFileInfo(two).absoluteFilePath());
}

TEST_F(TrashTest, AwkwardNamesRoundTripThroughTheInfoPath)
{
    // Names with a space, a percent sign, a line break, non-Latin letters and URL-reserved
    // characters.
    const QStringList names = {QStringLiteral("with space.txt"), QStringLiteral("100% done"),
                               QStringLiteral("line\nbreak"), QStringLiteral("تقرير سنوي.pdf"),
                               QStringLiteral("#hash?&=+;,")};
    for (const QString &name : names) {
        const QString file = tree.write(QStringLiteral("odd dir/") + name, "x");
        const Trash::Result r = Trash::moveToTrash(file);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(QFileInfo(r.trashedPath).fileName(), name);
        const QByteArray raw = readAll(r.infoPath);
        // The second line of the info file is the Path line.
        const QByteArray pathLine = raw.split('\n').value(1);
        // One line, plain ASCII, slashes kept.
        EXPECT_TRUE(pathLine.startsWith("Path=/")) << raw.constData();
        // Exactly three newlines, one each for the header, the Path line and the line after it,
        // shows the name's own line break was encoded and not written raw.
        EXPECT_EQ(raw.count('\n'), 3) << raw.constData();
        // Every byte is printable ASCII above the space, so spaces and non-ASCII bytes must be
        // percent-encoded.
        for (char c : pathLine)
            EXPECT_TRUE(uchar(c) > 0x20 && uchar(c) < 0x7f) << raw.constData();
        // Slashes stay literal instead of becoming %2F.
        EXPECT_FALSE(pathLine.contains("%2F"));
        EXPECT_EQ(Trash::readInfo(r.infoPath)->path, QFileInfo(file).absoluteFilePath());
    }
    // Worked example: 100% done becomes 100%25%20done, since % encodes as %25 and the space as
    // %20.
    EXPECT_TRUE(readAll(info() + QStringLiteral("/100% done.trashinfo")).contains("100%25%20done"));
}

TEST_F(TrashTest, MissingDataFolderIsMadeNeverTheWorkingFolder)
{
    // None of the parents of this data folder exist yet, so the move must create the whole chain.
    const QString deep = tree.filePath(QStringLiteral("nowhere/yet/share"));
    EnvGuard missing("XDG_DATA_HOME", QFile::encodeName(deep));
    const QString work = tree.mkdir(QStringLiteral("work"));
    const QString oldCwd = QDir::currentPath();
    // The working folder is moved to work, so anything made by a relative path would turn up
    // there.
    ASSERT_TRUE(QDir::setCurrent(work));
    const QString file = tree.write(QStringLiteral("src/a.txt"), "a");

    const Trash::Result r = Trash::moveToTrash(file);

    // The old working folder is restored before any ASSERT can return early.
    QDir::setCurrent(oldCwd);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.trashedPath, deep + QStringLiteral("/Trash/files/a.txt"));
    EXPECT_TRUE(entries(work).isEmpty()) << entries(work).join(',').toStdString();
    // The made Trash folder has no read or search bit for others.
    EXPECT_EQ(QFileInfo(deep + QStringLiteral("/Trash")).permissions() & (QFile::ReadOther | QFile::ExeOther), 0);
}

TEST_F(TrashTest, AFailureLeavesEverythingInPlace)
{
    const QString folder = tree.mkdir(QStringLiteral("locked"));
    const QString file = tree.write(QStringLiteral("locked/a.txt"), "a");
    // Without write permission on the folder, an ordinary user cannot rename the file out of it.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
    // Root may rename out of a read-only folder: check the permission the
    // way an ordinary user's rename would.
    Trash::Rename rename;
    if (::geteuid() == 0) {
        // As root, the rename passed in fails with EACCES when the source's parent lacks the owner
        // write bit; for other users rename stays empty.
        rename = [](const QByteArray &from, const QByteArray &) {
            struct stat st;
            const QByteArray parent = from.left(from.lastIndexOf('/'));
            if (::stat(parent.constData(), &st) == 0 && !(st.st_mode & S_IWUSR)) {
                errno = EACCES;
                return -1;
            }
            return 0;
        };
    }

    // The home trash, an empty mount argument and the rename are given explicitly.
    const Trash::Result r = Trash::moveToTrash(file, Trash::homeTrashFolder(), {}, rename);

    ::chmod(QFile::encodeName(folder).constData(), 0755);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QStringLiteral("Permission denied"))) << r.error.toStdString();
    EXPECT_EQ(readAll(file), "a");
    EXPECT_TRUE(entries(files()).isEmpty());
    // A failed rename leaves no .trashinfo behind in info/.
    EXPECT_TRUE(entries(info()).isEmpty()) << entries(info()).join(',').toStdString();
}

TEST_F(TrashTest, RefusesWhatCannotGoToTheTrash)
{
    // A missing path, the root, an empty path and "." are all refused.
    EXPECT_FALSE(Trash::moveToTrash(tree.filePath(QStringLiteral("missing"))).ok);
    EXPECT_FALSE(Trash::moveToTrash(QStringLiteral("/")).ok);
    EXPECT_FALSE(Trash::moveToTrash(QString()).ok);
    EXPECT_FALSE(Trash::moveToTrash(tree.filePath(QStringLiteral("."))).ok);
    EXPECT_FALSE(TestSupport::entryExists(files() + QStringLiteral("/missing")));
}

// /dev/shm is a tmpfs: another file system than the data folder's.
TEST_F(TrashTest, AFileOnAnotherFileSystemGoesToItsTopdirTrash)
{
    // /dev/shm must be on another device than data and writable, or there is no second file system
    // to move to.
    struct stat shm, home;
    if (::stat("/dev/shm", &shm) != 0 || ::stat(QFile::encodeName(data).constData(), &home) != 0
        || shm.st_dev == home.st_dev || ::access("/dev/shm", W_OK) != 0)
        GTEST_SKIP() << "/dev/shm is not a separate writable file system here";

    const QString uid = QString::number(::getuid());
    const QString ownTrash = QStringLiteral("/dev/shm/.Trash-") + uid;
    // Whether the per-user trash was already there decides if the test removes it at the end.
    const bool trashExisted = TestSupport::entryExists(ownTrash);
    // The process id keeps parallel runs apart, and the ü checks a non-ASCII name on a topdir
    // trash.
    const QString name = QStringLiteral("tidewisp-trash-test-%1 ü").arg(::getpid());
    const QString file = QStringLiteral("/dev/shm/") + name;
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("tmpfs");
    }

    // No usable trash on that volume (its per-user trash is a link): the move
    // fails cleanly instead of copying into the home trash.
    if (!trashExisted && !TestSupport::entryExists(QStringLiteral("/dev/shm/.Trash"))) {
        const QString decoy = QStringLiteral("/dev/shm/tidewisp-decoy-%1").arg(::getpid());
        QDir().mkpath(decoy);
        ASSERT_EQ(::symlink(QFile::encodeName(decoy).constData(), QFile::encodeName(ownTrash).constData()), 0);
        const Trash::Result refused = Trash::moveToTrash(file);
        ::unlink(QFile::encodeName(ownTrash).constData());
        EXPECT_FALSE(refused.ok);
        EXPECT_FALSE(refused.error.isEmpty());
        EXPECT_EQ(readAll(file), "tmpfs");
        EXPECT_TRUE(entries(decoy).isEmpty());
        // Falling back to the home trash would have created data/Trash/files.
        EXPECT_FALSE(TestSupport::entryExists(files()));
        QDir().rmdir(decoy);
    }

    const Trash::Result r = Trash::moveToTrash(file);

    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // The prefix matches both a .Trash/uid folder and a .Trash-uid folder.
    EXPECT_TRUE(r.trashedPath.startsWith(QStringLiteral("/dev/shm/.Trash"))) << r.trashedPath.toStdString();
    EXPECT_TRUE(r.trashedPath.endsWith(QStringLiteral("/files/") + name));
    EXPECT_FALSE(TestSupport::entryExists(file));
    EXPECT_FALSE(TestSupport::entryExists(files())); // the home trash was not used (or made)
    // A topdir trash records the path relative to the volume's top.
    EXPECT_TRUE(readAll(r.infoPath).contains("\nPath=tidewisp-trash-test-"));
    // Given the volume top /dev/shm, readInfo rebuilds the absolute original path.
    EXPECT_EQ(Trash::readInfo(r.infoPath, QStringLiteral("/dev/shm"))->path, file);
    EXPECT_TRUE(Trash::allTrashFolders().contains(QFileInfo(r.trashedPath).path()));

    QString error;
    EXPECT_TRUE(Trash::removeTrashEntry(r.trashedPath, &error)) << error.toStdString();
    EXPECT_FALSE(TestSupport::entryExists(r.infoPath));
    // The per-user trash is removed only if this test made it.
    if (!trashExisted)
        FileRemoval::removePath(ownTrash, nullptr);
}

TEST_F(TrashTest, TopdirTrashChoiceFollowsTheFreedesktopTrashRules)
{
    const QString uid = QString::number(::getuid());
    const QByteArray shared = QFile::encodeName(tree.mkdir(QStringLiteral("sticky/.Trash")));
    // Mode 01777 makes the shared .Trash sticky and writable by all, so .Trash/uid under it is
    // used and its info/ is made.
    ASSERT_EQ(::chmod(shared.constData(), 01777), 0);
    EXPECT_EQ(Trash::topdirTrashFolder(tree.filePath(QStringLiteral("sticky"))),
              tree.filePath(QStringLiteral("sticky/.Trash/")) + uid);
    EXPECT_TRUE(QFileInfo(tree.filePath(QStringLiteral("sticky/.Trash/%1/info")).arg(uid)).isDir());

    // Not sticky: the per-user folder is used instead.
    tree.mkdir(QStringLiteral("plain/.Trash"));
    EXPECT_EQ(Trash::topdirTrashFolder(tree.filePath(QStringLiteral("plain"))),
              tree.filePath(QStringLiteral("plain/.Trash-")) + uid);

    // A link to a sticky folder is not trusted either.
    tree.symlink(tree.filePath(QStringLiteral("sticky/.Trash")), QStringLiteral("linked/.Trash"));
    EXPECT_EQ(Trash::topdirTrashFolder(tree.filePath(QStringLiteral("linked"))),
              tree.filePath(QStringLiteral("linked/.Trash-")) + uid);

    // A per-user folder that is a link is refused.
    tree.mkdir(QStringLiteral("elsewhere"));
    // A per-user trash that is a link gives an empty result, and nothing is created in the folder
    // it points at.
    tree.symlink(tree.filePath(QStringLiteral("elsewhere")), QStringLiteral("hijacked/.Trash-") + uid);
    EXPECT_EQ(Trash::topdirTrashFolder(tree.filePath(QStringLiteral("hijacked"))), QString());
    EXPECT_TRUE(entries(tree.filePath(QStringLiteral("elsewhere"))).isEmpty());
}

TEST_F(TrashTest, MountPointIsTheTopOfTheFileSystem)
{
    // /proc/self/status lies on the proc mount, so its top is /proc; a missing path has no mount
    // point.
    EXPECT_EQ(Trash::mountPointOf(QStringLiteral("/proc/self/status")), QStringLiteral("/proc"));
    EXPECT_EQ(Trash::mountPointOf(tree.filePath(QStringLiteral("missing"))), QString());
    struct stat shm;
    if (::stat("/dev/shm", &shm) == 0) {
        // The trailing "." is resolved, giving /dev/shm itself.
        EXPECT_EQ(Trash::mountPointOf(QStringLiteral("/dev/shm/.")), QStringLiteral("/dev/shm"));
    }
}

TEST_F(TrashTest, EmptyingAnEntryRemovesItAndItsInfoWithoutFollowingLinks)
{
    tree.write(QStringLiteral("outside/precious.txt"), "precious");
    tree.write(QStringLiteral("src/Folder/junk.txt"), "junk");
    // The escape link inside the trashed folder points outside; removing the folder must delete
    // the link, not what it leads to.
    tree.symlink(tree.filePath(QStringLiteral("outside")), QStringLiteral("src/Folder/escape"));
    const QString link = tree.symlink(tree.filePath(QStringLiteral("outside")), QStringLiteral("src/link"));
    const Trash::Result folder = Trash::moveToTrash(tree.filePath(QStringLiteral("src/Folder")));
    const Trash::Result linked = Trash::moveToTrash(link);
    ASSERT_TRUE(folder.ok && linked.ok);

    QString error;
    EXPECT_TRUE(Trash::removeTrashEntry(folder.trashedPath, &error)) << error.toStdString();
    // The trailing slash on a link entry still removes the link, not the folder it points at.
    EXPECT_TRUE(Trash::removeTrashEntry(linked.trashedPath + QLatin1Char('/'), &error)) << error.toStdString();

    EXPECT_TRUE(entries(files()).isEmpty());
    EXPECT_TRUE(entries(info()).isEmpty());
    EXPECT_EQ(readAll(tree.filePath(QStringLiteral("outside/precious.txt"))), "precious");
}

TEST_F(TrashTest, EmptyingRefusesPathsOutsideATrash)
{
    const QString file = tree.write(QStringLiteral("src/a.txt"), "a");
    // A files folder with no info beside it is not a trash, so its entry is refused.
    const QString files = tree.write(QStringLiteral("files/b.txt"), "b"); // a "files" folder without "info"
    QString error;
    EXPECT_FALSE(Trash::removeTrashEntry(file, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(Trash::removeTrashEntry(files, &error));
    EXPECT_EQ(readAll(file), "a");
    EXPECT_EQ(readAll(files), "b");

    // A missing entry is an error; its stale .trashinfo goes.
    tree.write(QStringLiteral("data/Trash/info/gone.trashinfo"), "[Trash Info]\nPath=/x\n");
    tree.mkdir(QStringLiteral("data/Trash/files"));
    // The missing entry fails, but its stale .trashinfo is still deleted.
    EXPECT_FALSE(Trash::removeTrashEntry(this->files() + QStringLiteral("/gone"), &error));
    EXPECT_FALSE(TestSupport::entryExists(info() + QStringLiteral("/gone.trashinfo")));
}

TEST_F(TrashTest, AllTrashFoldersReadsTheMounts)
{
    const QString uid = QString::number(::getuid());
    tree.mkdir(QStringLiteral("vol one/.Trash-%1/files").arg(uid));
    // section(…, 0, -3) drops the last two parts, uid and files, leaving vol2/.Trash to be made
    // sticky.
    const QByteArray shared = QFile::encodeName(tree.mkdir(QStringLiteral("vol2/.Trash/%1/files").arg(uid)).section('/', 0, -3));
    ASSERT_EQ(::chmod(shared.constData(), 01777), 0);
    // A trash on a proc mount exists on disk but must not be listed.
    tree.mkdir(QStringLiteral("proc/.Trash-%1/files").arg(uid));
    tree.mkdir(QStringLiteral("empty"));
    QByteArray spaced = QFile::encodeName(tree.filePath(QStringLiteral("vol one")));
    // The mount table writes a space in a mount point as \040, so the reader must decode it to
    // find vol one.
    spaced.replace(" ", "\\040");
    // Each line: mount id, parent id, device, root, mount point, options, optional fields, a dash,
    // file system type, source and super options.
    const QByteArray mountInfo =
        "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
        "30 22 8:2 / " + spaced + " rw shared:2 - ext4 /dev/sdb1 rw\n"
        "31 22 8:3 / " + QFile::encodeName(tree.filePath(QStringLiteral("vol2"))) + " rw - vfat /dev/sdc1 rw\n"
        "32 22 0:5 / " + QFile::encodeName(tree.filePath(QStringLiteral("proc"))) + " rw - proc proc rw\n"
        "33 22 8:4 / " + QFile::encodeName(tree.filePath(QStringLiteral("empty"))) + " rw - ext4 /dev/sdd1 rw\n";
    const QString path = tree.write(QStringLiteral("mountinfo"), mountInfo);

    const QStringList folders = Trash::allTrashFolders(path);

    ASSERT_GE(folders.size(), 3);
    // The home trash comes first, before any volume's trash.
    EXPECT_EQ(folders.first(), files());
    EXPECT_TRUE(folders.contains(tree.filePath(QStringLiteral("vol one/.Trash-%1/files").arg(uid))));
    EXPECT_TRUE(folders.contains(tree.filePath(QStringLiteral("vol2/.Trash/%1/files").arg(uid))));
    EXPECT_FALSE(folders.contains(tree.filePath(QStringLiteral("proc/.Trash-%1/files").arg(uid))));
}


// The home trash's files or info replaced by a link (to a folder elsewhere)
// or a folder of another user: a move through it would put the item
// where the emptying never looks, or in someone else's hands.
TEST_F(TrashTest, AMoveNeedsTheHomeTrashsOwnRealFolders)
{
    // make builds the bad folder at the given path and returns it, or an empty string when it
    // cannot.
    struct Case
    {
        const char *what;
        const char *sub;
        QString (*make)(FixtureTree &tree, const QString &at);
        const char *why;
    };
    const Case cases[] = {
        {"files is a link", "files",
         [](FixtureTree &t, const QString &at) { return t.symlink(t.mkdir(QStringLiteral("elsewhere")), at); },
         ": the Trash folder is a symbolic link"},
        {"info is a link", "info",
         [](FixtureTree &t, const QString &at) { return t.symlink(t.mkdir(QStringLiteral("elsewhere")), at); },
         ": the Trash folder is a symbolic link"},
        {"files belongs to another user", "files",
         [](FixtureTree &t, const QString &at) {
             const QString made = t.mkdir(at);
             // chown to another user needs privilege; when it fails, the empty result skips the
             // case.
             return ::chown(QFile::encodeName(made).constData(), ::getuid() + 1, ::getgid()) == 0 ? made : QString();
         },
         ": the Trash folder belongs to another user"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FixtureTree home;
        const QString trash = home.mkdir(QStringLiteral("Trash"));
        const QString bad = c.make(home, QStringLiteral("Trash/") + QLatin1String(c.sub));
        if (bad.isEmpty())
            GTEST_SKIP() << "cannot give a folder to another user here";
        const QString item = home.write(QStringLiteral("src/item.txt"), "keep");

        const Trash::Result r = Trash::moveToTrash(item, trash);

        EXPECT_FALSE(r.ok);
        // Example: …/Trash/files: the Trash folder is a symbolic link.
        EXPECT_EQ(r.error, trash + QLatin1Char('/') + QLatin1String(c.sub) + QLatin1String(c.why));
        EXPECT_EQ(readAll(item), "keep");
        // elsewhere exists only in the link cases; the item must not have landed in it.
        if (QFileInfo::exists(home.filePath(QStringLiteral("elsewhere")))) {
            EXPECT_TRUE(entries(home.filePath(QStringLiteral("elsewhere"))).isEmpty());
        }
    }
}

// Moving a folder takes every mount below it along, and the next emptying
// would wipe what the mount shows: an item that is, or holds, a mount point
// stays where it is.
TEST_F(TrashTest, AnItemThatIsOrHoldsAMountPointStaysInPlace)
{
    // The mount point is first the item itself, then a folder deep inside it.
    for (const QString &mountPoint : {QStringLiteral("src/victim"), QStringLiteral("src/victim/sub/mnt")}) {
        SCOPED_TRACE(mountPoint.toStdString());
        FixtureTree home;
        const QString trash = home.mkdir(QStringLiteral("Trash"));
        home.write(QStringLiteral("src/victim/own.txt"), "o");
        home.write(QStringLiteral("src/victim/sub/mnt/far.txt"), "f");

        // fakeMounts reports only the given path as a mount point, so no real mount is needed.
        const Trash::Result r = Trash::moveToTrash(home.filePath(QStringLiteral("src/victim")), trash,
                                                   TestSupport::fakeMounts({home.filePath(mountPoint)}));

        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.mountPoint, home.filePath(mountPoint));
        // The error names the mount point, followed by the EBUSY text.
        EXPECT_EQ(r.error, home.filePath(mountPoint) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(EBUSY)));
        EXPECT_TRUE(TestSupport::entryExists(home.filePath(QStringLiteral("src/victim/sub/mnt/far.txt"))));
        // Nothing reached the trash: the item and the files below the mount stay in place.
        EXPECT_TRUE(entries(trash + QStringLiteral("/files")).isEmpty());
    }
}
