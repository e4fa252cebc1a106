/*
 * Runs LargeFileSearch on a Fixture home of sparse files, either with the real /usr/bin/find or
 * with a fake find script whose arguments the Fixture reads back. The tests check which files are
 * listed and in what order: largest first, with find's own order among equal sizes. They check
 * that excluded folders are pruned before find enters them and that the argument vector is exact.
 * They check that LargeFileExclusions agrees with find's -path matching, the errors when find
 * cannot run, and that cancelling ends the child.
 */
#include "LargeFilesFixture.h"

#include "Platform/ChildProcess.h"
#include "Platform/StrictUtf8.h"
#include "Services/LargeFiles/LargeFileExclusions.h"

#include <QDir>

#include <algorithm>
#include <fnmatch.h>
#include <signal.h>
#include <thread>

using namespace LargeFilesTest;

namespace {

// Only what the search decides for each file; name, date and id are checked apart where needed.
struct Hit
{
    QString path;
    qint64 size;
    FileCategory category;
};

QList<Hit> hits(const QList<FoundFile> &files)
{
    QList<Hit> out;
    for (const FoundFile &f : files)
        out.append({f.path, f.size, f.category});
    return out;
}

// A size mismatch stops this helper before indexing; SCOPED_TRACE tags each failure with its
// position, since order is part of what is checked.
void expectHits(const QList<FoundFile> &files, const QList<Hit> &expected)
{
    const QList<Hit> got = hits(files);
    ASSERT_EQ(got.size(), expected.size());
    for (qsizetype i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got.at(i).path, expected.at(i).path);
        EXPECT_EQ(got.at(i).size, expected.at(i).size);
        EXPECT_EQ(got.at(i).category, expected.at(i).category);
    }
}

} // namespace

// The real find on a sandboxed home of sparse files, threshold 50 MiB.
TEST(LargeFileSearch, FindsLargeFilesInTheHomesFoldersWithTheExclusions)
{
    Fixture fx;
    // Listed.
    fx.sparse("home/Videos/clip.MOV", 2'000'000'000);                // ~/Movies
    fx.sparse("Applications/Big.app/Contents/data.bin", 100 * MiB);
    fx.sparse("elsewhere/Music/song.flac", 90 * MiB);                 // ~/Music is a link here
    // ~/Music links to a folder outside the home, and the song is expected under the link's
    // resolved path, not under home/Music.
    fx.tree.symlink(fx.path(QStringLiteral("elsewhere/Music")), QStringLiteral("home/Music"));
    fx.sparse("home/Documents/report.pdf", 60 * MiB);
    fx.sparse("home/Pictures/two\nlines.jpg", 55 * MiB);
    // The bound is strict: 50 MiB plus one byte is listed, while the file of exactly 50 MiB is
    // not.
    fx.sparse("home/Downloads/above.iso", 50 * MiB + 1);
    // Not listed.
    fx.sparse("home/Downloads/exact.iso", 50 * MiB);
    fx.sparse("home/Documents/small.pdf", 1 * MiB);
    // Hidden folders and files, node_modules and Library/Caches folders and Application Support
    // are left out even at 80 or 90 MiB.
    fx.sparse("home/Documents/.hidden/big.mov", 80 * MiB);
    fx.sparse("home/Documents/.secret.mp4", 80 * MiB);
    fx.sparse("home/Downloads/proj/node_modules/pkg/blob.bin", 90 * MiB);
    fx.sparse("home/Downloads/old/Library/Caches/cache.db", 90 * MiB);
    fx.sparse("home/Pictures/\xff\xfe.png", 70 * MiB);                // not UTF-8
    fx.sparse("home/.local/share/tool/model.bin", 80 * MiB);         // Application Support
    fx.sparse("outside/huge.bin", 120 * MiB);
    // Links inside Documents, to a folder and to a file outside, are not followed, so the 120 MiB
    // file never shows.
    fx.tree.symlink(fx.path(QStringLiteral("outside")), QStringLiteral("home/Documents/outside-link"));
    fx.tree.symlink(fx.path(QStringLiteral("outside/huge.bin")), QStringLiteral("home/Documents/huge-link.bin"));
    // ~/Desktop does not exist.
    const QDateTime modified = QDateTime::fromSecsSinceEpoch(1'600'000'000);
    const QByteArray report = QFile::encodeName(fx.path(QStringLiteral("home/Documents/report.pdf")));
    // Access and modification times are both set to 1'600'000'000 s, so report.pdf's modifiedDate
    // compares exactly.
    const timespec times[2] = {{1'600'000'000, 0}, {1'600'000'000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, report.constData(), times, 0), 0);

    const QList<FoundFile> files = LargeFileSearch(fx.environment()).run(50 * MiB).files;

    // The canonical form of the link's target, the form the search reports the song under.
    const QString music = QFileInfo(fx.path(QStringLiteral("elsewhere/Music"))).canonicalFilePath();
    expectHits(files, {
                          {fx.path(QStringLiteral("home/Videos/clip.MOV")), 2'000'000'000, FileCategory::Videos},
                          {fx.path(QStringLiteral("Applications/Big.app/Contents/data.bin")), 100 * MiB, FileCategory::Other},
                          {music + QStringLiteral("/song.flac"), 90 * MiB, FileCategory::Audios},
                          {fx.path(QStringLiteral("home/Documents/report.pdf")), 60 * MiB, FileCategory::Documents},
                          {fx.path(QStringLiteral("home/Pictures/two\nlines.jpg")), 55 * MiB, FileCategory::Images},
                          {fx.path(QStringLiteral("home/Downloads/above.iso")), 50 * MiB + 1, FileCategory::Archives},
                      });
    // Asserted so the indexing below stays in range; index 3 is report.pdf, and index 4 keeps the
    // newline in its name.
    ASSERT_EQ(files.size(), 6);
    EXPECT_EQ(files.at(0).name, QStringLiteral("clip.MOV"));
    EXPECT_EQ(files.at(4).name, QStringLiteral("two\nlines.jpg"));
    EXPECT_EQ(files.at(3).modifiedDate, modified);
}

TEST(LargeFileSearch, DropsWhatLiesInTheHomeTrash)
{
    // Application Support resolves to a folder find does not hide; its trash
    // must still never be offered.
    Fixture fx;
    // XDG_DATA_HOME moves Application Support to a visible folder that no hidden-name prune
    // covers. Only the trash check keeps its files out, nested subfolders included.
    fx.variables.insert(QStringLiteral("XDG_DATA_HOME"), fx.path(QStringLiteral("home/appdata")));
    fx.sparse("home/appdata/tool/model.bin", 60 * MiB);
    fx.sparse("home/appdata/Trash/files/old.mkv", 60 * MiB);
    fx.sparse("home/appdata/Trash/files/folder/older.mkv", 70 * MiB);

    const QList<FoundFile> files = LargeFileSearch(fx.environment()).run(50 * MiB).files;

    expectHits(files, {{fx.path(QStringLiteral("home/appdata/tool/model.bin")), 60 * MiB, FileCategory::Other}});
}

// What the walk with every folder entered and the eleven patterns as find's
// "-not -path" tests lists: the reference the pruned search must equal.
QStringList listedByAFullWalk(const LargeFileSearch::Environment &env, qint64 minBytes)
{
    const HomeFolders folders(env.home);
    // The same start folders the search itself uses, built from the home and the applications
    // folder.
    QStringList args = LargeFileSearch::startFolders(LargeFileSearch::scanDirectories(folders, env.applicationsFolder));
    // find's +NM keeps files whose size, rounded up to whole MiB, is above N; the lstat check
    // below applies the exact byte bound.
    args << "-type" << "f" << "-size" << QStringLiteral("+%1M").arg(minBytes / MiB);
    // Each pattern becomes a plain -not -path test, so find still enters every folder; that makes
    // this the unpruned reference.
    for (const char *pattern : LargeFileExclusions::kPatterns)
        args << "-not" << "-path" << pattern;
    args << "-print0";
    const ChildProcess::Finished find =
        ChildProcess::run({QStringLiteral("/usr/bin/find"), args, {}, ChildProcess::Output::Captured});
    EXPECT_TRUE(find.started);
    // The trailing slash makes only paths inside the trash match, not a sibling such as Trashy.
    const QString trash = folders.homeTrash() + u'/';
    QList<std::pair<qint64, QString>> listed;
    for (const QByteArray &path : find.output.split('\0')) {
        const std::optional<QString> text = decodeStrictUtf8(path);
        struct stat st;
        // Skips the empty piece after the last NUL, names that are not UTF-8 and trash paths. It
        // also skips files that lstat, which does not follow links, finds gone or below the bound.
        if (path.isEmpty() || !text || text->startsWith(trash) || text->contains(QStringLiteral("/.Trash"))
            || ::lstat(path.constData(), &st) != 0 || st.st_size < minBytes)
            continue;
        listed.append({qint64(st.st_size), *text});
    }
    // Stable, so files of equal size keep find's order, as the search keeps it.
    std::stable_sort(listed.begin(), listed.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    QStringList out;
    for (const auto &entry : listed)
        out.append(entry.second);
    return out;
}

// The paths find looked at, from its search trace ("-D search").
QStringList visitedPaths(const QString &trace)
{
    QFile file(trace);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList out;
    // find -D search writes such a line for each path it considers; the path sits between this
    // quote and the next "': ".
    const QByteArray prefix = "consider_visiting (early): '";
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (!line.startsWith(prefix))
            continue;
        const qsizetype end = line.indexOf("': ", prefix.size());
        out.append(QFile::decodeName(line.mid(prefix.size(), end - prefix.size())));
    }
    return out;
}

TEST(LargeFileSearch, NeverEntersWhatItWouldNotListAndListsWhatAFullWalkLists)
{
    struct Case
    {
        const char *name;
        // XDG_DATA_HOME under the fixture ("" for ~/.local/share).
        QString dataHome;
    };
    const QList<Case> cases = {
        {"Application Support in ~/.local/share", QString()},
        // Its trash is then pruned by path, with the glob characters escaped.
        {"Application Support in a plain folder", QStringLiteral("home/app[data]*")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Fixture fx;
        if (!c.dataHome.isEmpty())
            fx.variables.insert(QStringLiteral("XDG_DATA_HOME"), fx.path(c.dataHome));
        // Fixture-relative location of Application Support in either case, used to place files
        // under it and its Trash.
        const QString data = c.dataHome.isEmpty() ? QStringLiteral("home/.local/share") : c.dataHome;
        const QByteArray dataBytes = QFile::encodeName(data);
        // Listed; several of one size, so find's order shows.
        fx.sparse("home/Documents/a.mkv", 60 * MiB);
        // Near misses of the Library/Caches pattern, all 70 MiB, so their listed order shows
        // whether find's order was kept.
        fx.sparse("home/Documents/old/xLibrary/Caches/same1.db", 70 * MiB);
        fx.sparse("home/Documents/old/Library/Cachesx/same2.db", 70 * MiB);
        fx.sparse("home/Documents/Caches/same3.db", 70 * MiB);
        // A file named node_modules is listed: only folders of that name are pruned.
        fx.sparse("home/Downloads/node_modules", 70 * MiB);               // a file of that name
        fx.sparse("home/Downloads/t[1]*?.iso", 80 * MiB);
        fx.sparse("Applications/Foo.app/Contents/big.bin", 90 * MiB);
        // Trashy beside Trash is listed whenever Application Support is visible.
        fx.sparse(dataBytes + "/Trashy/kept.bin", 65 * MiB);
        // Not listed, and below pruned folders.
        fx.sparse("home/Documents/.hidden/deep/b.mkv", 60 * MiB);
        fx.sparse("home/Documents/.big.mp4", 60 * MiB);
        fx.sparse("home/Documents/code/node_modules/pkg/c.bin", 60 * MiB);
        fx.sparse("home/Documents/old/Library/Caches/d.db", 60 * MiB);
        fx.sparse("home/Documents/old/Library/Developer/e.bin", 60 * MiB);
        fx.sparse("home/Documents/old/Library/Mail/f.mbox", 60 * MiB);
        fx.sparse("home/Downloads/.Trash-1000/files/j.iso", 60 * MiB);
        fx.sparse("Applications/Foo.app/Contents/Library/Caches/z.bin", 60 * MiB);
        fx.sparse(dataBytes + "/Trash/files/old.mkv", 60 * MiB);
        fx.sparse("elsewhere/.music/song.flac", 60 * MiB);
        // ~/Music links to a hidden folder, and find must not enter it through the link.
        fx.tree.symlink(fx.path(QStringLiteral("elsewhere/.music")), QStringLiteral("home/Music"));
        fx.sparse("home/Documents/\xff.mkv", 60 * MiB);                   // not UTF-8
        LargeFileSearch::Environment env = fx.environment();
        const QString trace = fx.path(QStringLiteral("find-trace"));
        // The fake find runs the real one with its search trace sent to a file that visitedPaths
        // reads.
        env.findProgram = fx.fakeFind("LC_ALL=C exec /usr/bin/find -D search \"$@\" 2>'" + QFile::encodeName(trace) + "'");

        const QList<FoundFile> files = LargeFileSearch(env).run(50 * MiB).files;

        QStringList paths;
        for (const FoundFile &file : files)
            paths.append(file.path);
        EXPECT_EQ(paths, listedByAFullWalk(env, 50 * MiB));
        // Eight files with a visible Application Support; under ~/.local/share the hidden .local
        // prunes kept.bin, leaving seven.
        EXPECT_EQ(paths.size(), c.dataHome.isEmpty() ? 7 : 8);
        const QStringList visited = visitedPaths(trace);
        // A near-miss folder must appear in the trace, so an empty trace cannot pass the checks
        // below.
        EXPECT_TRUE(visited.contains(fx.path(QStringLiteral("home/Documents/old/Library/Cachesx"))));
        // No visited path may start with any of these prefixes: each folder is pruned before find
        // looks inside it.
        for (const QString &notEntered : {QStringLiteral("home/Documents/.hidden/"), QStringLiteral("home/Documents/code/node_modules/"),
                                          QStringLiteral("home/Documents/old/Library/Caches/"), QStringLiteral("home/Documents/old/Library/Developer/"),
                                          QStringLiteral("home/Documents/old/Library/Mail/"), QStringLiteral("home/Downloads/.Trash-1000/"),
                                          QStringLiteral("Applications/Foo.app/Contents/Library/Caches/"), data + "/Trash/",
                                          QStringLiteral("home/.local"), QStringLiteral("elsewhere/.music")}) {
            const QString prefix = fx.path(notEntered);
            const auto entered = std::find_if(visited.cbegin(), visited.cend(),
                                              [&prefix](const QString &path) { return path.startsWith(prefix); });
            EXPECT_EQ(entered, visited.cend()) << qPrintable(*entered);
        }
    }
}

TEST(LargeFileSearch, KnowsWhichFoldersThePatternsDropWhole)
{
    struct Case
    {
        const char *path;
        bool excluded;     // the path itself, as find would print it
        bool allBelow;     // everything below it, were it a folder
    };
    // A node_modules folder is not excluded as a path, yet everything below it is; that lets the
    // folder be pruned whole while a file of that name is still listed.
    const QList<Case> cases = {
        {"/h/Documents/a.mkv", false, false},
        {"/h/.local/share", true, true},
        {"/h/Documents/.big.mp4", true, true},
        {"/h/Documents/code/node_modules", false, true},
        {"/h/Documents/code/node_modules/pkg/x", true, true},
        {"/h/Documents/node_modules.txt", false, false},
        {"/h/Documents/old/Library/Caches", false, true},
        {"/h/Documents/old/Library/Cachesx/a", false, false},
        {"/h/Documents/old/xLibrary/Caches/a", false, false},
        {"/h/Documents/Library", false, false},
        {"/h/Documents/Caches/a", false, false},
        {"/h/Documents/old/Library/Mail/inbox", true, true},
        {"/h/Documents/a.b/c", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(LargeFileExclusions::excludes(c.path), c.excluded);
        EXPECT_EQ(LargeFileExclusions::excludesAllBelow(c.path), c.allBelow);
        // Each test says what find's own "-path" match of the eleven says.
        const bool fnmatched = std::any_of(LargeFileExclusions::kPatterns.cbegin(), LargeFileExclusions::kPatterns.cend(),
                                           [&c](const char *pattern) { return ::fnmatch(pattern, c.path, 0) == 0; });
        EXPECT_EQ(fnmatched, c.excluded);
    }
    EXPECT_EQ(LargeFileExclusions::literalPattern(QStringLiteral("/h/a[b]*?\\c")), QStringLiteral("/h/a\\[b]\\*\\?\\\\c"));
}

TEST(LargeFileSearch, PassesTheArgumentVectorAndKeepsFindsOrderForEqualSizes)
{
    Fixture fx;
    const QString docs = fx.tree.mkdir(QStringLiteral("home/Documents"));
    const QString downloads = fx.tree.mkdir(QStringLiteral("home/Downloads"));
    const QString desktop = fx.tree.mkdir(QStringLiteral("home/Desktop"));
    // Printed in this order; b, a and c have the same size.
    QByteArray output;
    for (const QByteArray &name : {QByteArray("b.mp3"), QByteArray("a.mp3"), QByteArray("gone.mp4"),
                                   QByteArray("shrank.mov"), QByteArray("c.mp3"), QByteArray("big.mkv")}) {
        // big.mkv is 300 MiB, shrank.mov 99 MiB and the rest 150 MiB; under a 100 MiB bound
        // shrank.mov drops out on its real size although find printed it.
        const qint64 size = name == "big.mkv" ? 300 * MiB : name == "shrank.mov" ? 99 * MiB : 150 * MiB;
        output += fx.sparse("home/Documents/" + name, size) + '\0';
    }
    ::unlink(QFile::encodeName(docs + QStringLiteral("/gone.mp4")).constData());
    fx.tree.write(QStringLiteral("find-output"), output);
    LargeFileSearch::Environment env = fx.environment();
    // The fake find only prints the prepared output, whatever its arguments.
    env.findProgram = fx.fakeFind("cat '" + QFile::encodeName(fx.path(QStringLiteral("find-output"))) + "'");
    std::atomic<int> nowCalls = 0;
    // Counts calls so the test can show the current time was never asked for.
    env.now = [&nowCalls] { ++nowCalls; return QDateTime(); };

    const QList<FoundFile> files = LargeFileSearch(env).run(100 * MiB).files;

    // The home trash lies below the hidden ~/.local, which is pruned already.
    const QStringList expectedArgs = {docs, downloads, desktop, fx.applications,
                                      "-name", "[.CDMn]*", "(", "-name", ".*", "-o", "-type", "d", "(",
                                      "-name", "node_modules",
                                      "-o", "-name", "Developer", "-path", "*/Library/Developer",
                                      "-o", "-name", "Mail", "-path", "*/Library/Mail",
                                      "-o", "-name", "Caches", "-path", "*/Library/Caches", ")", ")", "-prune",
                                      "-o", "-type", "f", "-size", "+100M", "-print0"};
    EXPECT_EQ(fx.fakeFindArguments(), expectedArgs);
    expectHits(files, {
                          {docs + "/big.mkv", 300 * MiB, FileCategory::Videos},
                          {docs + "/b.mp3", 150 * MiB, FileCategory::Audios},
                          {docs + "/a.mp3", 150 * MiB, FileCategory::Audios},
                          {docs + "/c.mp3", 150 * MiB, FileCategory::Audios},
                      });
    EXPECT_EQ(nowCalls.load(), 0); // every file had its date
    // The bound is written in whole MiB: 1000 MiB gives +1000M.
    EXPECT_TRUE(LargeFileSearch::arguments(1000 * MiB, {}).contains(QStringLiteral("+1000M")));
}

TEST(LargeFileSearch, SaysWhenFindCannotRunAndSearchesNothingWithoutAFolder)
{
    Fixture fx;
    fx.sparse("home/Documents/big.mkv", 300 * MiB);
    struct Case
    {
        const char *name;
        QString program;
        bool foldersExist;
        bool ran;
    };
    // Exits at once without printing anything.
    const QString fake = fx.fakeFind("exit 0");
    const QList<Case> cases = {
        {"missing binary", fx.path(QStringLiteral("no-such-find")), true, false},
        {"not executable", fx.tree.write(QStringLiteral("plain-file"), "#!/bin/sh\n"), true, false},
        // Without a start point find would search its working folder; with
        // nothing to search, nothing was found.
        {"no folder exists", fake, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LargeFileSearch::Environment env = fx.environment();
        env.findProgram = c.program;
        if (!c.foldersExist) {
            // Neither a home folder nor an applications folder exists here.
            env.home.home = fx.path(QStringLiteral("empty-home"));
            env.applicationsFolder = fx.path(QStringLiteral("no-applications"));
        }
        const LargeFileSearch::Outcome outcome = LargeFileSearch(env).run(100 * MiB);
        EXPECT_TRUE(outcome.files.isEmpty());
        // Only the two cases where find cannot start read as not run, and their error names the
        // program path.
        EXPECT_EQ(outcome.ran(), c.ran) << qPrintable(outcome.error);
        if (!c.ran) {
            EXPECT_TRUE(outcome.error.contains(c.program)) << qPrintable(outcome.error);
        }
    }
    // The fake find was never called, so with no folder the search did not start find at all.
    EXPECT_TRUE(fx.fakeFindArguments().isEmpty());
}

TEST(LargeFileSearch, ACancelledSearchEndsItsFind)
{
    Fixture fx;
    fx.tree.mkdir(QStringLiteral("home/Documents"));
    const QByteArray hit = fx.sparse("home/Documents/big.mkv", 300 * MiB);
    LargeFileSearch::Environment env = fx.environment();
    // Prints one path, then stays until it is killed.
    env.findProgram = fx.fakeFind("echo $$ > '" + QFile::encodeName(fx.path(QStringLiteral("find-pid")))
                                  + "'\nprintf '%s\\0' '" + hit + "'\nexec sleep 600");
    // Each clock read is 1000 ms after the last, so the first completed path is already past the
    // report interval.
    env.clock = [&fx] { return fx.clockMs += 1000; };
    std::atomic<bool> cancel = false;
    std::atomic<int> reports = 0;
    // Starts non-empty, so an empty list afterwards shows the outcome was assigned.
    QList<FoundFile> files = {FoundFile()};
    std::thread worker([&] {
        // The report callback sets cancel, and run must then end although find would keep
        // sleeping.
        const LargeFileSearch::Outcome outcome = LargeFileSearch(env).run(100 * MiB, [&](const QString &text, qint64 count) {
            EXPECT_EQ(text, QFile::decodeName(hit));
            EXPECT_EQ(count, 1);
            ++reports;
            cancel = true;
        }, &cancel);
        // A cancelled search still counts as run, and it returns no files although one was
        // reported.
        EXPECT_TRUE(outcome.ran());
        files = outcome.files;
    });
    worker.join();
    EXPECT_EQ(reports.load(), 1);
    EXPECT_TRUE(files.isEmpty());
    QFile pidFile(fx.path(QStringLiteral("find-pid")));
    ASSERT_TRUE(pidFile.open(QIODevice::ReadOnly));
    const pid_t pid = pid_t(pidFile.readAll().trimmed().toLongLong());
    ASSERT_GT(pid, 0);
    // Signal 0 only probes the pid: it fails once the process is killed and waited for, while an
    // unreaped child would still accept it.
    EXPECT_NE(::kill(pid, 0), 0); // gone, and reaped
}
