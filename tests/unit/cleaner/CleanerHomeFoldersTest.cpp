/*
 * Tests that the cleaner engine puts its scan targets, large-file roots and trash moves where a
 * fixture home's variables and user-dirs.dirs file say. Each case builds a fresh Fixture, sets its
 * variables or writes user-dirs.dirs, makes sparse files and ages them, then runs a CleanerService
 * through runScan or runClean. The checks compare progress lines, item paths and what is left on
 * disk. The file's helpers expand path placeholders per fixture, because every Fixture has its own
 * temporary tree, and they sort paths so that results compare independently of scan order.
 */
#include "CleanerFixture.h"

#include "Platform/FileRemoval.h"
#include "Platform/Trash.h"

#include <unistd.h>

using namespace CleanerTest;

namespace {

// "<H>" stands for the fixture's home, "<R>" for its root, "<T>" for the tree
// holding both.
QString expanded(const Fixture &f, QString text)
{
    // Every occurrence is replaced, so one string can name several paths, as libraryTargets does
    // with its '|'-separated list.
    text.replace("<H>", f.home);
    text.replace("<R>", f.root);
    text.replace("<T>", f.tree.path());
    return text;
}

// Expands each text in order and keeps duplicates, so the output lines up with the input one to
// one.
QStringList expanded(const Fixture &f, const QStringList &texts)
{
    QStringList out;
    for (const QString &text : texts)
        out.append(expanded(f, text));
    return out;
}

// A null item gives an empty list, so a case that expects nothing passes when its category is
// absent, not only when it is empty.
QStringList sortedPaths(const CleanableItem *item)
{
    QStringList paths;
    if (item) {
        for (const CleanableFile &file : item->files)
            paths.append(file.path);
    }
    paths.sort();
    return paths;
}

QStringList sortedNames(const CleanableItem *item)
{
    QStringList names = item ? fileNames(*item) : QStringList();
    names.sort();
    return names;
}

// The per-volume trash name of the real user, e.g. uid 1000 gives ".Trash-1000"; the cases also
// hard-code ".Trash-1000" and ".Trash-0", so those names are covered whichever uid runs the test.
QString ownTopdirTrash()
{
    return ".Trash-" + QString::number(::getuid());
}

} // namespace

TEST(CleanerHomeFolders, TargetsAndSearchRootsLieWhereTheHomeFoldersSay)
{
    // Every candidate place holds an old large file; each case finds those of
    // its own folders only.
    const QStringList candidates = {"<H>/Documents/a.iso", "<T>/Dokumente/b.iso", "<H>/Téléchargements/c.iso",
                                    "<H>/Downloads/d.iso", "<H>/Desktop/e.iso",  "<H>/Videos/f.iso",
                                    "<H>/Filme/g.iso",     "<H>/Movies/h.iso",   "<H>/i.iso"};
    // Library targets are the same in every case, since only the home and root placeholders
    // change; split at '|' later to join the expected progress.
    const QString libraryTargets = "<H>/Library/Logs|<R>/Library/Logs|<H>/Library/Developer/Xcode/DerivedData|"
                                   "<H>/Library/Containers/com.apple.mail/Data/Library/Mail Downloads";
    struct Case
    {
        const char *name;
        QMap<QString, QString> variables;
        // With no file written, the user folders fall back to ~/Documents and the like, as in the
        // fixture's new-user home.
        const char *userDirs; // nullptr: no file
        QString cache, data;
        // Null means the Downloads target is missing from the progress and no Downloads item is
        // expected.
        const char *downloads; // nullptr: switched off
        QStringList largeFiles;
    };
    // In the second case XDG_DESKTOP_DIR names the home itself, so neither i.iso nor Desktop/e.iso
    // is expected; Movies/h.iso is expected in no case.
    const QList<Case> cases = {
        {"a new user", {}, nullptr, "<H>/.cache", "<H>/.local/share", "<H>/Downloads",
         {"<H>/Desktop/e.iso", "<H>/Documents/a.iso", "<H>/Downloads/d.iso", "<H>/Videos/f.iso"}},
        {"base variables and localised user folders",
         {{"XDG_CACHE_HOME", "<T>/xdg/cache"}, {"XDG_DATA_HOME", "<T>/xdg/data"}, {"XDG_CONFIG_HOME", "<T>/xdg/config"}},
         "XDG_DOWNLOAD_DIR=\"$HOME/Téléchargements\"\nXDG_DOCUMENTS_DIR=\"<T>/Dokumente\"\n"
         "XDG_VIDEOS_DIR=\"$HOME/Filme\"\nXDG_DESKTOP_DIR=\"$HOME\"\n",
         "<T>/xdg/cache", "<T>/xdg/data", "<H>/Téléchargements",
         {"<H>/Filme/g.iso", "<H>/Téléchargements/c.iso", "<T>/Dokumente/b.iso"}},
        {"downloads switched off", {}, "XDG_DOWNLOAD_DIR=\"$HOME/\"\n", "<H>/.cache", "<H>/.local/share", nullptr,
         {"<H>/Desktop/e.iso", "<H>/Documents/a.iso", "<H>/Videos/f.iso"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        for (auto it = c.variables.begin(); it != c.variables.end(); ++it)
            f.variables.insert(it.key(), expanded(f, it.value()));
        if (c.userDirs)
            f.writeUserDirs(expanded(f, QString::fromUtf8(c.userDirs)).toUtf8());
        // Sizes differ by index, e.g. i.iso (index 8) gets 500,000,008 bytes, and each is dated 40
        // days back so it is old as well as large.
        for (qsizetype i = 0; i < candidates.size(); ++i) {
            const QString path = expanded(f, candidates[i]);
            // f.file takes a tree-relative path, so the absolute path is made relative;
            // <T>/Dokumente lies beside the home, not inside it.
            f.file(QDir(f.tree.path()).relativeFilePath(path), 500000000 + i);
            f.setAge(path, 40 * 24h);
        }
        const QString cache = expanded(f, c.cache);
        const QString data = expanded(f, c.data);
        // A cache entry and a trashed file give the SystemCache and Trash items at this case's own
        // locations.
        f.file(QDir(f.tree.path()).relativeFilePath(cache + "/app"), 300000);
        f.file(QDir(f.tree.path()).relativeFilePath(data + "/Trash/files/old.txt"), 10);

        CleanerService engine(f.environment());
        const ScanRun run = runScan(engine, true);

        // The progress must match exactly and in this order: cache, Library targets, backup
        // folder, the download folder only when there is one, trash, then browser folders, which
        // appear because browser data is included at 386.
        QStringList targets = {cache};
        targets += expanded(f, libraryTargets).split('|');
        targets += data + "/MobileSync/Backup";
        if (c.downloads)
            targets += expanded(f, c.downloads);
        targets += {data + "/Trash/files",
                    cache + "/com.apple.Safari",
                    f.home + "/Library/Safari/LocalStorage",
                    cache + "/google-chrome",
                    cache + "/google-chrome/Default/Cache",
                    cache + "/mozilla/firefox",
                    f.home + "/.mozilla/firefox",
                    cache + "/microsoft-edge",
                    "Scanning for large files..."};
        EXPECT_EQ(run.progress, targets);

        EXPECT_EQ(sortedPaths(findItem(run.items, CleanCategory::SystemCache)), QStringList{cache + "/app"});
        EXPECT_EQ(sortedPaths(findItem(run.items, CleanCategory::Trash)), QStringList{data + "/Trash/files"});
        QStringList largeFiles = expanded(f, c.largeFiles);
        largeFiles.sort();
        // Comparing sorted lists checks both which files are found and that none appears twice.
        EXPECT_EQ(sortedPaths(findItem(run.items, CleanCategory::LargeFiles)), largeFiles);
        const CleanableItem *downloads = findItem(run.items, CleanCategory::Downloads);
        if (c.downloads) {
            ASSERT_NE(downloads, nullptr);
            EXPECT_EQ(downloads->path, expanded(f, c.downloads));
        } else {
            // The home itself is never taken for the download folder.
            EXPECT_EQ(downloads, nullptr);
        }
    }
}

TEST(CleanerHomeFolders, NothingThatIsOrHoldsATrashIsOffered)
{
    struct Case
    {
        const char *name;
        QMap<QString, QString> variables;
        QStringList files; // each 1,200,000 bytes, dated 40 days back
        QStringList cacheNames;
        QStringList downloadNames;
    };
    const QString topdir = ownTopdirTrash();
    const QList<Case> cases = {
        {"the cache variable names the home",
         {{"XDG_CACHE_HOME", "<H>"}},
         {"<H>/loose.bin", "<H>/Documents/doc.bin", "<H>/.cache/real"},
         {"real"},
         {}},
        {"the cache variable names the home, spelt with a slash",
         {{"XDG_CACHE_HOME", "<H>/"}},
         {"<H>/loose.bin", "<H>/.cache/real"},
         {"real"},
         {}},
        {"the cache variable names a folder above the home",
         {{"XDG_CACHE_HOME", "<T>"}},
         {"<T>/beside.bin", "<H>/loose.bin", "<H>/.cache/real"},
         {"real"},
         {}},
        {"topdir trashes inside the cache folder",
         {},
         {"<H>/.cache/" + topdir + "/trashed.bin", "<H>/.cache/.Trash/1000/files/trashed.bin",
          "<H>/.cache/.Trash-1000/files/trashed.bin", "<H>/.cache/volume/.Trash-0/files/trashed.bin",
          "<H>/.cache/real"},
         {"real"},
         {}},
        {"the home trash inside the cache folder",
         {{"XDG_DATA_HOME", "<H>/.cache/share"}},
         {"<H>/.cache/share/Trash/files/trashed.bin", "<H>/.cache/real"},
         {"real"},
         {}},
        {"the home trash inside the download folder",
         {{"XDG_DATA_HOME", "<H>/Downloads/share"}},
         {"<H>/Downloads/share/Trash/files/a.bin", "<H>/Downloads/old.bin"},
         {},
         {"old.bin"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        for (auto it = c.variables.begin(); it != c.variables.end(); ++it)
            f.variables.insert(it.key(), expanded(f, it.value()));
        const QStringList files = expanded(f, c.files);
        for (const QString &path : files)
            f.file(QDir(f.tree.path()).relativeFilePath(path), 1200000);
        // Dated once all is made: making a file touches its folders.
        for (const QString &path : files) {
            // Walks from the file up to the tree root, e.g. <H>/.cache/real, then <H>/.cache, then
            // <H>, so every folder level reads as 40 days old too.
            for (QString p = path; p != f.tree.path(); p = QFileInfo(p).path())
                f.setAge(p, 40 * 24h);
        }
        CleanerService engine(f.environment());
        // Browser data is left out, so the checks concern only the cache, downloads and their
        // trashes.
        const ScanRun run = runScan(engine, false);

        EXPECT_EQ(sortedNames(findItem(run.items, CleanCategory::SystemCache)), c.cacheNames);
        EXPECT_EQ(sortedNames(findItem(run.items, CleanCategory::Downloads)), c.downloadNames);
        // The home's own content never shows up as a cache entry.
        for (const CleanableItem &item : run.items) {
            // Compares the parent folder exactly, so only files lying directly in the home fail;
            // files in its subfolders are not caught here.
            for (const CleanableFile &file : item.files)
                EXPECT_NE(QFileInfo(file.path).path(), f.home) << file.path.toStdString();
        }
    }
}

TEST(CleanerHomeFolders, NestedUserFoldersListEachLargeFileOnce)
{
    struct Case
    {
        const char *userDirs;
        QStringList largeFiles;
    };
    const QList<Case> cases = {
        {"XDG_MUSIC_DIR=\"$HOME/Documents/Music\"", {"<H>/Documents/Music/song.flac", "<H>/Documents/a.iso"}},
        {"XDG_VIDEOS_DIR=\"$HOME/Documents/Videos\"", {"<H>/Documents/Videos/film.mkv", "<H>/Documents/a.iso"}},
        {"XDG_DOWNLOAD_DIR=\"$HOME/Documents/Downloads\"", {"<H>/Documents/Downloads/d.iso", "<H>/Documents/a.iso"}},
        {"XDG_DOCUMENTS_DIR=\"$HOME/Downloads/Docs\"", {"<H>/Downloads/Docs/a.iso", "<H>/Downloads/d.iso"}},
        {"XDG_DESKTOP_DIR=\"$HOME/Documents\"", {"<H>/Documents/a.iso", "<H>/Documents/b.iso"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.userDirs);
        Fixture f;
        f.writeUserDirs(QByteArray(c.userDirs) + '\n');
        const QStringList expected = expanded(f, c.largeFiles);
        // Files are not aged here: being large is enough for these cases; each size differs by one
        // byte per index.
        for (qsizetype i = 0; i < expected.size(); ++i)
            f.file(QDir(f.tree.path()).relativeFilePath(expected[i]), 500000000 + i);

        CleanerService engine(f.environment());
        const ScanRun run = runScan(engine, false);
        QStringList sorted = expected;
        sorted.sort();
        // A file found through both the outer and the nested user folder would appear twice and
        // make the sorted lists differ in length.
        EXPECT_EQ(sortedPaths(findItem(run.items, CleanCategory::LargeFiles)), sorted);
    }
}

namespace {

// Refuses every move with a fixed reason, which the clean's error description is expected to end
// with.
Trash::Result refusedMove(TrashBatch &, const QString &)
{
    Trash::Result result;
    result.error = "no trash here";
    return result;
}

} // namespace

TEST(CleanerHomeFolders, AFailedMoveOfWhatIsOrHoldsATrashIsNeverRemoved)
{
    struct Case
    {
        const char *name;
        QMap<QString, QString> variables;
        QString entry;   // selected, below the cache folder
        QString content; // a file inside it
        // True when the fallback removal is expected to delete the entry once the Trash has
        // refused it.
        bool removed;
    };
    const QString topdir = ownTopdirTrash();
    const QList<Case> cases = {
        {"a plain cache entry", {}, "<H>/.cache/plain", "<H>/.cache/plain/a.bin", true},
        {"a topdir trash", {}, "<H>/.cache/" + topdir, "<H>/.cache/" + topdir + "/files/a.bin", false},
        {"a folder holding a topdir trash", {}, "<H>/.cache/volume", "<H>/.cache/volume/.Trash-0/files/a.bin", false},
        {"a folder holding the home trash",
         {{"XDG_DATA_HOME", "<H>/.cache/share"}},
         "<H>/.cache/share",
         "<H>/.cache/share/Trash/files/a.bin",
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        for (auto it = c.variables.begin(); it != c.variables.end(); ++it)
            f.variables.insert(it.key(), expanded(f, it.value()));
        const QString entry = expanded(f, c.entry);
        const QString content = f.file(QDir(f.tree.path()).relativeFilePath(expanded(f, c.content)), 300000);
        QStringList removals;
        CleanerService::Environment env = f.environment();
        // Every move fails, so the only way an entry can go is through removePath below.
        env.moveToTrash = refusedMove;
        // Records each path before removing it, so the test can tell whether removal was attempted
        // at all, not only whether files remain.
        env.removePath = [&](const QString &path, QString *error) {
            removals.append(path);
            return FileRemoval::removePath(path, error);
        };
        // One item holding one file: the selected entry itself, sized 300,000 like the file inside
        // it.
        const CleanableItem item(CleanCategory::SystemCache, f.cache, 300000,
                                 {CleanableFile(QFileInfo(entry).fileName(), entry, 300000, SafetyLevel::Safe)});
        CleanerService engine(env);

        // Only the entry's id is selected, so nothing else in the item list can be cleaned.
        const CleanRun run = runClean(engine, {item.files.first().id}, {item});

        ASSERT_TRUE(run.result.has_value());
        if (c.removed) {
            EXPECT_TRUE(run.result->isSuccess());
            EXPECT_EQ(removals, QStringList{entry});
            EXPECT_FALSE(QFileInfo::exists(entry));
        } else {
            ASSERT_FALSE(run.result->isSuccess());
            EXPECT_EQ(run.result->error()->localizedDescription(),
                      "Failed to delete " + QFileInfo(entry).fileName() + ": no trash here");
            EXPECT_TRUE(removals.isEmpty());
            // The inner file keeps all its 300,000 bytes, so nothing of the entry was taken.
            EXPECT_EQ(QFileInfo(content).size(), 300000);
        }
    }
}

TEST(CleanerHomeFolders, MovesIntoTheHomeTrashOfItsOwnHome)
{
    Fixture f;
    // The process's own data folder lies elsewhere: the engine must not use it.
    const QString elsewhere = f.tree.mkdir("elsewhere/share");
    // Only the process environment changes; the fixture's variables stay empty, so the engine's
    // own home still puts its data folder at ~/.local/share.
    TestSupport::EnvGuard dataHome{"XDG_DATA_HOME", QFile::encodeName(elsewhere)};
    const QString entry = f.file("home/.cache/app", 300000);
    const CleanableItem item(CleanCategory::SystemCache, f.cache, 300000,
                             {CleanableFile("app", entry, 300000, SafetyLevel::Safe)});
    CleanerService engine(f.environment());

    const CleanRun run = runClean(engine, {item.files.first().id}, {item});

    ASSERT_TRUE(run.result->isSuccess());
    // The entry must land in the fixture home's Trash/files under its own name, with its size
    // intact.
    EXPECT_EQ(QFileInfo(f.trash + "/app").size(), 300000);
    // A .trashinfo record is written beside it in Trash/info, named after the entry.
    EXPECT_TRUE(QFileInfo::exists(f.data + "/Trash/info/app.trashinfo"));
    // No Trash folder may appear under the process's data folder.
    EXPECT_FALSE(QFileInfo::exists(elsewhere + "/Trash"));
}
