/*
 * Tests how installed applications are discovered and how AppSizeWalk measures them. Machine
 * builds a fake root with Applications, home Applications and System/Applications.
 * getInstalledApps is expected to list only direct entries of those roots whose names end in
 * lowercase ".app", measure each one without following links, take an identifier from a readable
 * Info.plist and sort the results largest first, keeping ties in listing order. Log output is
 * captured through Log::TestSink to check the messages for roots that are passed over or cannot be
 * read. The permission test runs its disabled twin as an ordinary user in a child process.
 */
#include "Platform/Log.h"
#include "Services/Uninstaller/AppSizeWalk.h"
#include "UninstallerFixture.h"

#include <QSet>

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

using namespace UninstallerTest;

namespace {

// One expected record; the icon path is expected to equal the path, so it has no field of its own.
struct Expected
{
    QString name;
    QString path;
    qint64 size;
    std::optional<QString> identifier;
};

void expectApps(const QList<InstalledApp> &apps, const QList<Expected> &expected)
{
    // Fatal when the counts differ, so the indexing below always stays in range.
    ASSERT_EQ(apps.size(), expected.size());
    for (qsizetype i = 0; i < apps.size(); ++i) {
        SCOPED_TRACE(qPrintable(QStringLiteral("record %1 (%2)").arg(i).arg(expected[i].path)));
        EXPECT_EQ(apps[i].name, expected[i].name);
        EXPECT_EQ(apps[i].path, expected[i].path);
        EXPECT_EQ(apps[i].size, expected[i].size);
        EXPECT_EQ(apps[i].iconPath, std::optional<QString>(expected[i].path));
        EXPECT_EQ(apps[i].bundleIdentifier, expected[i].identifier);
        EXPECT_FALSE(apps[i].id.isNull());
    }
}

// The messages logged while `run` ran.
QStringList messagesDuring(const std::function<void()> &run)
{
    // The sink exists before run starts, so everything logged during run is gathered.
    Log::TestSink sink;
    run();
    QStringList out;
    for (const Log::Record &r : sink.records())
        out.append(r.message);
    return out;
}

} // namespace

// The three roots with every kind of entry a root may hold. Sizes are worked
// out from what the fixture writes: each folder's own st_size plus each file's
// bytes, and a link as the link, never what it points at.
TEST(AppDiscovery, ListsDirectBundlesOfTheThreeRootsLargestFirst)
{
    Machine m;
    // A 1 MiB file outside every root; a bundle links to it, and the size must count only the
    // link's own length.
    const QString big = m.file(QStringLiteral("elsewhere/huge.bin"), 1 << 20);
    // Builds an editor bundle at `at` and returns its expected size. The bundle folder's own
    // st_size is not counted, but Contents and MacOS are, along with the list's bytes, 3000, 10
    // for the hidden file and the byte length of big's path for the link.
    auto editor = [&](const QString &at) {
        const QByteArray list = infoList(QStringLiteral("com.example.Editor"), false);
        m.tree.write(at + QStringLiteral("/Contents/Info.plist"), list);
        m.file(at + QStringLiteral("/Contents/MacOS/Editor"), 3000);
        m.file(at + QStringLiteral("/Contents/.hidden"), 10);
        m.tree.symlink(big, at + QStringLiteral("/Contents/big-link"));
        const QString p = m.tree.filePath(at);
        return ownSize(p + "/Contents") + ownSize(p + "/Contents/MacOS") + list.size() + 3000 + 10
            + qint64(QFile::encodeName(big).size());
    };
    const qint64 editorSize = editor(QStringLiteral("Applications/Editor.app"));
    // The same bundle in the home root must measure the same, so both rows can share one expected
    // size.
    ASSERT_EQ(editor(QStringLiteral("home/Applications/Editor.app")), editorSize);

    // This list is made with infoList's second argument set to true, and its identifier is still
    // expected to be read.
    const QByteArray binaryList = infoList(QStringLiteral("com.example.tool"), true);
    // ".app" inside the name as well: the expected name "Mylication Tool" shows that every ".app"
    // is removed, not just the suffix.
    m.tree.write(QStringLiteral("Applications/My.application Tool.app/Contents/Info.plist"), binaryList);
    m.file(QStringLiteral("Applications/My.application Tool.app/Contents/MacOS/tool"), 2000);
    const QString tool = m.tree.filePath(QStringLiteral("Applications/My.application Tool.app"));
    const qint64 toolSize = ownSize(tool + "/Contents") + ownSize(tool + "/Contents/MacOS") + binaryList.size() + 2000;

    // An empty folder named twice over: it is listed as "Foo" with size 0.
    m.tree.mkdir(QStringLiteral("Applications/Foo.app.app"));
    // A plain file with the suffix is still listed, with size 0.
    m.file(QStringLiteral("Applications/plain.app"), 123);
    // The uppercase suffix does not count, so this one is not listed.
    m.file(QStringLiteral("Applications/Thing.APP/Contents/MacOS/thing"), 50);
    // Not a direct entry of the root, so it is not listed.
    m.file(QStringLiteral("Applications/sub/Nested.app/Contents/MacOS/nested"), 50);
    m.file(QStringLiteral("System/Applications/Calc.app/calc"), 500);
    m.file(QStringLiteral("System/Applications/Chess.app/chess"), 500);
    // Each system app holds just its one 500-byte file directly, and the bundle folder itself adds
    // nothing.
    const qint64 systemSize = 500;

    const QString apps = m.root() + QStringLiteral("/Applications");
    const QString homeApps = m.home() + QStringLiteral("/Applications");
    const QString system = m.root() + QStringLiteral("/System/Applications");
    // Equal sizes stay in listing order within a root.
    QList<Expected> equalSystem, equalEmpty;
    // listingOrder gives the order in which the folder lists its entries; ties keep that order, so
    // the expected rows follow it instead of being sorted by name.
    for (const QString &n : listingOrder(system))
        equalSystem.append({QString(n).remove(QStringLiteral(".app")), system + '/' + n, systemSize, std::nullopt});
    // In Applications, only these two entries measure 0; its other entries are the editor and the
    // tool, expected above.
    for (const QString &n : listingOrder(apps)) {
        if (n == QLatin1String("Foo.app.app") || n == QLatin1String("plain.app"))
            equalEmpty.append({n == QLatin1String("plain.app") ? QStringLiteral("plain") : QStringLiteral("Foo"),
                               apps + '/' + n, 0, std::nullopt});
    }

    // These checks make the concatenation below largest first: editor, then tool, then 500, then
    // 0.
    ASSERT_GT(editorSize, toolSize);
    ASSERT_GT(toolSize, systemSize);
    // The two equal editors come in root order, Applications before home Applications.
    QList<Expected> expected = {
        {QStringLiteral("Editor"), apps + QStringLiteral("/Editor.app"), editorSize, QStringLiteral("com.example.Editor")},
        {QStringLiteral("Editor"), homeApps + QStringLiteral("/Editor.app"), editorSize, QStringLiteral("com.example.Editor")},
        {QStringLiteral("Mylication Tool"), apps + QStringLiteral("/My.application Tool.app"), toolSize,
         QStringLiteral("com.example.tool")},
    };
    expected += equalSystem;
    expected += equalEmpty;

    const QList<InstalledApp> found = m.service().getInstalledApps();
    expectApps(found, expected);
    // The two editor records are alike in every field except the id.
    EXPECT_NE(found[0].id, found[1].id);
    // Every call makes new records.
    EXPECT_NE(m.service().getInstalledApps()[0].id, found[0].id);
}

TEST(AppDiscovery, MissingRootsAreSkipped)
{
    Machine m;
    m.file(QStringLiteral("Applications/A.app/a"), 10);
    m.file(QStringLiteral("System/Applications/B.app/b"), 20);
    // No home Applications folder at all.
    const QList<InstalledApp> found = m.service().getInstalledApps();
    ASSERT_EQ(found.size(), 2);
    // B (20 bytes) comes before A (10 bytes) even though it lies in a later root.
    EXPECT_EQ(found[0].name, QStringLiteral("B"));
    EXPECT_EQ(found[1].name, QStringLiteral("A"));

    Machine empty;
    // A machine with no roots at all gives an empty list, not a failure.
    EXPECT_TRUE(empty.service().getInstalledApps().isEmpty());
}

// A root that is a link is passed over (and said so); nothing through it is
// listed, as nothing below a root is ever reached through a link.
TEST(AppDiscovery, ARootThatIsALinkIsNotFollowed)
{
    Machine m;
    m.file(QStringLiteral("elsewhere/Lured.app/x"), 10);
    // Applications is a link to a folder that holds a bundle.
    m.tree.symlink(m.tree.filePath(QStringLiteral("elsewhere")), QStringLiteral("Applications"));
    m.file(QStringLiteral("System/Applications/Real.app/x"), 10);
    QList<InstalledApp> found;
    const QStringList messages = messagesDuring([&] { found = m.service().getInstalledApps(); });
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].name, QStringLiteral("Real"));
    // The message names the link's own path, not its target.
    EXPECT_TRUE(messages.contains(QStringLiteral("Passed over %1: not a folder (a link there is not followed)")
                                      .arg(m.tree.filePath(QStringLiteral("Applications")))))
        << messages.join('\n').toStdString();
}

// A root that cannot be listed is logged; an empty one is simply empty.
TEST(AppDiscovery, AnUnreadableRootIsToldFromAnEmptyOne)
{
    // Runs the disabled twin as an ordinary user in a child process. A non-empty unreachable means
    // the child could not be run, so the test is skipped rather than failed.
    const TestSupport::ChildRun run =
        TestSupport::runAsUser(QStringLiteral("AppDiscovery.DISABLED_AnUnreadableRootIsToldFromAnEmptyOne"));
    if (!run.unreachable.isEmpty())
        GTEST_SKIP() << run.unreachable.toStdString();
    EXPECT_TRUE(run.passedOne()) << run.output.toStdString();
}

TEST(AppDiscovery, DISABLED_AnUnreadableRootIsToldFromAnEmptyOne)
{
    // A superuser ignores mode bits, so mode 0 would not lock the folder for one.
    ASSERT_NE(::geteuid(), 0u) << "runs as a user, whose permissions hold";
    Machine m;
    m.file(QStringLiteral("Applications/Hidden.app/x"), 10);
    m.tree.mkdir(QStringLiteral("System/Applications"));
    const QByteArray locked = QFile::encodeName(m.tree.filePath(QStringLiteral("Applications")));
    // Mode 0 makes Applications unlistable; it is restored before the expectations so the tree can
    // still be removed even if they fail.
    ASSERT_EQ(::chmod(locked.constData(), 0), 0);
    QList<InstalledApp> found;
    const QStringList messages = messagesDuring([&] { found = m.service().getInstalledApps(); });
    ::chmod(locked.constData(), 0755);
    EXPECT_TRUE(found.isEmpty());
    // Exactly one message: the empty System/Applications folder adds none of its own.
    EXPECT_EQ(messages, QStringList{QStringLiteral("Could not list %1").arg(m.tree.filePath(QStringLiteral("Applications")))});
}

TEST(AppDiscovery, IdentifierNeedsAReadableInformationList)
{
    Machine m;
    // A readable list without an identifier key, next to an unparseable one and a missing one.
    m.tree.write(QStringLiteral("Applications/NoKey.app/Contents/Info.plist"), infoList(QString(), false));
    m.tree.write(QStringLiteral("Applications/Garbage.app/Contents/Info.plist"), "not a property list");
    m.tree.mkdir(QStringLiteral("Applications/NoList.app/Contents"));
    // A FIFO is never opened: the read would wait for a writer forever.
    m.tree.mkdir(QStringLiteral("Applications/Fifo.app/Contents"));
    // A FIFO sits where Info.plist should be.
    ASSERT_EQ(::mkfifo(QFile::encodeName(m.tree.filePath(QStringLiteral("Applications/Fifo.app/Contents/Info.plist"))).constData(), 0600), 0);
    const QList<InstalledApp> found = m.service().getInstalledApps();
    // All four bundles are still listed, only without identifiers.
    ASSERT_EQ(found.size(), 4);
    for (const InstalledApp &app : found)
        EXPECT_FALSE(app.bundleIdentifier.has_value()) << qPrintable(app.name);
}

TEST(AppSizeWalk, MeasuresItemsAsTheyAreWithoutFollowingLinks)
{
    TestSupport::FixtureTree t;
    const QString file = t.write(QStringLiteral("file"), QByteArray(700, 'x'));
    const QString big = t.write(QStringLiteral("big"), QByteArray(1 << 20, 'x'));
    t.write(QStringLiteral("folder/a"), QByteArray(100, 'x'));
    t.write(QStringLiteral("folder/.b"), QByteArray(20, 'x'));
    const QString folder = t.filePath(QStringLiteral("folder"));
    const QString toFile = t.symlink(big, QStringLiteral("to-file"));
    const QString toFolder = t.symlink(folder, QStringLiteral("to-folder"));
    const QString dangling = t.symlink(t.filePath(QStringLiteral("gone")), QStringLiteral("dangling"));
    const QString empty = t.mkdir(QStringLiteral("empty"));
    const QString mounted = t.mkdir(QStringLiteral("withmount/mnt"));
    t.write(QStringLiteral("withmount/mnt/inner"), QByteArray(5000, 'x'));
    t.write(QStringLiteral("withmount/outer"), QByteArray(30, 'x'));
    // Marks the mnt folder as another mount, so the walk counts its entry but never goes into it.
    const MountIdentity mount = TestSupport::fakeMounts({mounted});

    struct Row
    {
        const char *what;
        QString path;
        qint64 size;
        MountIdentity mounts = {};
    };
    // Unlike the link to a file, the link to a folder counts 0, not its own length; a missing path
    // also counts 0.
    const Row rows[] = {
        {"a file", file, 700},
        {"a folder: its entries, hidden ones too", folder, 120},
        {"a link to a file: the link", toFile, qint64(QFile::encodeName(big).size())},
        {"a link to a folder: followed to test, never walked", toFolder, 0},
        {"a dangling link: the link", dangling, qint64(QFile::encodeName(t.filePath(QStringLiteral("gone"))).size())},
        {"an empty folder", empty, 0},
        {"nothing there", t.filePath(QStringLiteral("missing")), 0},
        {"a mount inside: its own entry only", t.filePath(QStringLiteral("withmount")), 30 + ownSize(mounted), mount},
    };
    for (const Row &row : rows)
        EXPECT_EQ(AppSizeWalk::calculateSize(row.path, row.mounts), row.size) << row.what;
    // calculateDirSize measures only trees, so a file gives 0.
    EXPECT_EQ(AppSizeWalk::calculateDirSize(file), 0) << "a file is no tree";
}

TEST(AppSizeWalk, StopsAfterFiftyThousandEntries)
{
    TestSupport::FixtureTree t;
    const QString folder = t.mkdir(QStringLiteral("Big.app"));
    t.write(QStringLiteral("Big.app/f0"), "x");
    // A descriptor for the folder, so linkat and unlinkat can name entries relative to it without
    // building paths.
    const int dirFd = ::open(QFile::encodeName(folder).constData(), O_DIRECTORY | O_RDONLY);
    ASSERT_GE(dirFd, 0);
    // Hard links of one 1-byte file: 60,000 entries of one byte each, made
    // far faster than as many new files.
    char name[16];
    // Starts at 1 because f0 already exists, which gives 60,000 names in all.
    for (int i = 1; i < 60000; ++i) {
        std::snprintf(name, sizeof name, "f%d", i);
        ASSERT_EQ(::linkat(dirFd, "f0", dirFd, name, 0), 0);
    }
    // Every hard link counts its byte again, so 50000 shows the walk stopped after exactly 50,000
    // entries.
    EXPECT_EQ(AppSizeWalk::calculateDirSize(folder), 50000);
    // Cleared here without an allocation per entry (the fixture's own removal
    // is slow for this many under the sanitizers).
    for (int i = 0; i < 60000; ++i) {
        std::snprintf(name, sizeof name, "f%d", i);
        ::unlinkat(dirFd, name, 0);
    }
    ::close(dirFd);
}
