/*
 * Runs CleanerService scans over the fixture's temporary tree and checks the items, progress texts
 * and completion count that runScan collects. Each test places files under the fixture's home,
 * root, cache, data and trash folders, scans with or without browser targets, and compares the
 * result with hand-worked expectations. The expectations cover a size floor, a 500-entry listing
 * cap, an age rule for downloads, a large-file search with a per-root limit, the trash summary,
 * size ordering, per-run cancellation and identical output for any worker count. Several tests
 * replace env.measure with a lambda that records or cancels. That lambda may run on worker
 * threads, so it uses a mutex or atomics. CleanSafety::determineSafety is also checked directly
 * against a table.
 */
#include "CleanerFixture.h"

#include "Platform/Format.h"
#include "Services/Cleaner/CleanSafety.h"

#include <QSemaphore>

using namespace CleanerTest;

namespace {

// Every scan in these tests reports this text last, after all target paths, so tests use it to
// detect the large-file phase.
const QString kPhase = QStringLiteral("Scanning for large files...");

// Progress texts of a scan without browser targets, in the order the tests expect them; browser
// paths and kPhase are appended to it.
QStringList defaultTargetPaths(const Fixture &f)
{
    // This order also decides ties between equally sized items, as
    // ItemsAreSortedBySizeAndTiesKeepTargetOrder expects.
    return {f.cache,
            f.home + "/Library/Logs",
            f.root + "/Library/Logs",
            f.home + "/Library/Developer/Xcode/DerivedData",
            f.home + "/Library/Containers/com.apple.mail/Data/Library/Mail Downloads",
            f.data + "/MobileSync/Backup",
            f.home + "/Downloads",
            f.trash};
}

} // namespace

TEST(CleanerScan, ProgressTextsFollowTheTargetsAndTheScanChangesNothing)
{
    Fixture f;
    // Something in every kind of target, so every scanner runs for real.
    f.file("home/.cache/app/blob", 300000);
    // Safari's cache sits inside the cache target, so with browser targets on, its bytes are
    // counted both under SystemCache and under a BrowserCache item.
    f.file("home/.cache/com.apple.Safari/cache.db", 200000);
    f.file("root/Library/Logs/system.log", 150000);
    // At 40 days, this download is well past the age at which OldDownloadsByAgeAndSize lists
    // downloads.
    f.setAge(f.file("home/Downloads/old.zip", 2000000), 40 * 24h);
    // At 500000000 bytes this file reaches the large-file threshold that
    // LargeFilesFromTheLogicalSize pins down.
    f.file("home/Documents/movie.mov", 500000000);
    f.file("home/.local/share/Trash/files/gone.txt", 10);
    // The snapshot is taken before either scan, so the final comparison shows that both scans left
    // every file untouched.
    const QStringList before = snapshot(f.tree.path());

    CleanerService engine(f.environment());
    // The second argument of runScan switches the browser targets on or off.
    const ScanRun plain = runScan(engine, false);
    EXPECT_EQ(plain.progress, defaultTargetPaths(f) + QStringList{kPhase});
    EXPECT_EQ(plain.completions, 1);

    const ScanRun withBrowser = runScan(engine, true);
    const QStringList browserPaths = {
        f.cache + "/com.apple.Safari",
        f.home + "/Library/Safari/LocalStorage",
        f.cache + "/google-chrome",
        f.cache + "/google-chrome/Default/Cache",
        f.cache + "/mozilla/firefox",
        f.home + "/.mozilla/firefox",
        f.cache + "/microsoft-edge",
    };
    EXPECT_EQ(withBrowser.progress, defaultTargetPaths(f) + browserPaths + QStringList{kPhase});
    // The same bytes show up in the cache item and in the browser item.
    ASSERT_NE(findItem(withBrowser.items, CleanCategory::BrowserCache), nullptr);
    // Inside the cache target, the Safari folder is rated Caution rather than Safe, matching the
    // com.apple.Safari case in the safety table.
    EXPECT_EQ(findFile(*findItem(withBrowser.items, CleanCategory::SystemCache), "com.apple.Safari")->safetyLevel,
              SafetyLevel::Caution);
    // Only the Safari cache target holds data among the browser targets here, so exactly one
    // BrowserCache item is added.
    EXPECT_EQ(withBrowser.items.size(), plain.items.size() + 1);

    EXPECT_EQ(snapshot(f.tree.path()), before);
}

TEST(CleanerScan, ListedEntriesMustExceedTheFloorAndFoldersAreMeasuredAsFolders)
{
    Fixture f;
    // The floor is exclusive: exactly 100000 bytes is left out, while 100001 is listed.
    f.file("home/.cache/exact", 100000);
    f.file("home/.cache/above", 100001);
    // The two files sum to 100000, so a folder also stays out when its whole content only equals
    // the floor.
    f.file("home/.cache/folderExact/a", 60000);
    f.file("home/.cache/folderExact/b", 40000);
    f.file("home/.cache/folderAbove/a", 100001);
    f.file("elsewhere/big", 400000);
    // The link points at a folder of 400000 bytes, but it is measured as a file, so it falls below
    // the floor.
    f.tree.symlink(f.tree.filePath("elsewhere"), "home/.cache/linkToFolder");
    f.file("home/Library/Logs/small.log", 5);

    // measure may be called from several workers at once, so the hash that records the calls is
    // guarded.
    QMutex mutex;
    QHash<QString, bool> asked;
    CleanerService::Environment env = f.environment();
    env.measure = [&](const QString &path, bool isFolder) {
        QMutexLocker lock(&mutex);
        asked.insert(path, isFolder);
        return logicalSize(path, isFolder);
    };
    CleanerService engine(env);
    const ScanRun run = runScan(engine, false);

    const CleanableItem *caches = findItem(run.items, CleanCategory::SystemCache);
    ASSERT_NE(caches, nullptr);
    // A link is measured as the link: its target's 400,000 bytes are not its own.
    EXPECT_EQ(fileNames(*caches), (QStringList{"above", "folderAbove"}));
    // The item size is the sum of its listed entries only: 100001 + 100001 = 200002.
    EXPECT_EQ(caches->size, 100001 + 100001);
    EXPECT_EQ(caches->path, f.cache);
    ASSERT_TRUE(asked.contains(f.cache + "/linkToFolder"));
    EXPECT_FALSE(asked.value(f.cache + "/linkToFolder"));
    EXPECT_TRUE(asked.value(f.cache + "/folderExact"));
    // The default of true makes a missing entry fail, so this requires that the plain file was
    // measured with isFolder false.
    EXPECT_FALSE(asked.value(f.cache + "/above", true));
    // Logs held nothing above the floor: no item at all.
    EXPECT_EQ(findItem(run.items, CleanCategory::Logs), nullptr);
}

TEST(CleanerScan, AFolderListingKeepsItsFirstFiveHundredThenSortsThem)
{
    Fixture f;
    for (int i = 0; i < 800; ++i)
        f.file(QString("home/Library/Logs/log%1").arg(i), 100001 + (i * 7919) % 800);
    // The cap keeps the first 500 entries in directory listing order, not the 500 largest, so the
    // expectation is taken from the listing.
    const QStringList order = listingOrder(f.home + "/Library/Logs");

    CleanerService engine(f.environment());
    const ScanRun run = runScan(engine, false);
    const CleanableItem *logs = findItem(run.items, CleanCategory::Logs, f.home + "/Library/Logs");
    ASSERT_NE(logs, nullptr);
    ASSERT_EQ(logs->files.size(), 500);

    QStringList kept = fileNames(*logs);
    kept.sort();
    // The item is sorted by size, so kept and expected are compared as sorted name sets.
    QStringList expected = order.mid(0, 500);
    expected.sort();
    EXPECT_EQ(kept, expected);
    qint64 sum = 0;
    for (qsizetype i = 0; i < logs->files.size(); ++i) {
        sum += logs->files[i].size;
        if (i > 0) {
            // The files must be in descending size order.
            EXPECT_GE(logs->files[i - 1].size, logs->files[i].size);
        }
    }
    // The item size covers only the 500 kept files, not all 800.
    EXPECT_EQ(logs->size, sum);
}

TEST(CleanerSafety, RulesInTheirOrder)
{
    const QString home = "/home/user";
    const QString profiles = home + "/Library/Application Support/Firefox/Profiles";
    const QString caches = home + "/Library/Caches/";
    const QString browser = home + "/Library/Caches/Google/Chrome/";
    struct Case
    {
        QString path;
        CleanCategory category;
        SafetyLevel expected;
    };
    // The cases are expected to go through the rules in order, so a path matching several rules
    // takes the earlier rule's level. Matching ignores case ("Com.Apple", "SQLITE") and looks at
    // the whole path, as the tokenholder home folder shows. Locked browser stores such as Login
    // Data, Cookies and Web Data journals are Unsafe. History databases are Caution.
    const Case cases[] = {
        {caches + "org.example.app", CleanCategory::SystemCache, SafetyLevel::Safe},
        {caches + "com.apple.Safari", CleanCategory::SystemCache, SafetyLevel::Caution},
        {caches + "com.apple.loginwindow", CleanCategory::SystemCache, SafetyLevel::Unsafe},
        {caches + "Com.Apple.Shared.Data", CleanCategory::Logs, SafetyLevel::Unsafe},
        {caches + "MyKeyChain.db", CleanCategory::Logs, SafetyLevel::Unsafe},
        {home + "/Library/Logs/Access_TOKENS/app.log", CleanCategory::Logs, SafetyLevel::Unsafe},
        {"/home/tokenholder/Library/Caches/x", CleanCategory::XcodeDerived, SafetyLevel::Unsafe},
        {caches + "PrivateKey-store", CleanCategory::Trash, SafetyLevel::Unsafe},
        {home + "/Library/Logs/app.log", CleanCategory::Logs, SafetyLevel::Safe},
        {home + "/Backup/0001", CleanCategory::IosBackups, SafetyLevel::Caution},
        {home + "/Library/Caches/x", CleanCategory::AppCache, SafetyLevel::Safe},
        {browser + "Login Data", CleanCategory::BrowserCache, SafetyLevel::Unsafe},
        {browser + "Cookies", CleanCategory::BrowserCache, SafetyLevel::Unsafe},
        {browser + "Web Data-journal", CleanCategory::BrowserCache, SafetyLevel::Unsafe},
        {browser + "places.sqlite", CleanCategory::BrowserCache, SafetyLevel::Caution},
        {browser + "History.SQLITE-wal", CleanCategory::BrowserCache, SafetyLevel::Caution},
        {browser + "Cache_Data", CleanCategory::BrowserCache, SafetyLevel::Safe},
        {profiles + "/abcd.default-release", CleanCategory::BrowserCache, SafetyLevel::Caution},
        {profiles + "/abcd.default-release/cache2", CleanCategory::BrowserCache, SafetyLevel::Safe},
        {profiles + "/bookmarks-backup", CleanCategory::BrowserCache, SafetyLevel::Unsafe},
    };
    // The third argument is the profiles root. A profile directly under it is Caution, its cache2
    // is Safe, and bookmarks-backup is Unsafe.
    for (const Case &c : cases)
        EXPECT_EQ(CleanSafety::determineSafety(c.path, c.category, profiles), c.expected) << c.path.toStdString();
}

TEST(CleanerScan, BrowserTargetsLookWhereLinuxBrowsersKeepTheirData)
{
    Fixture f;
    // Chrome's cache with names that test each rule, Firefox's cache and
    // profiles, Edge's cache; nothing of the two Safari targets.
    const QString chromeCache = "home/.cache/google-chrome/Default/Cache/";
    // Cache_Data should be Safe, Cookies and Login Data Unsafe, and the sqlite-wal file Caution,
    // so each rule gets one file.
    f.file(chromeCache + "Cache_Data/data_1", 300000);
    for (const char *name : {"Cookies", "Login Data", "History.sqlite-wal"})
        f.file(chromeCache + name, 200000);
    f.file("home/.cache/mozilla/firefox/abcd.default-release/cache2/entries/E1", 300000);
    for (const char *name : {"cookies.sqlite", "places.sqlite"})
        f.file(QString("home/.mozilla/firefox/abcd.default-release/") + name, 150000);
    f.file("home/.mozilla/firefox/bookmarks-backup/a.jsonlz4", 150000);
    // profiles.ini is only 200 bytes, below the floor, so the profiles row lists just the two
    // folders.
    f.file("home/.mozilla/firefox/profiles.ini", 200);
    f.file("home/.cache/microsoft-edge/Default/Cache/Cache_Data/data_1", 250000);

    struct Row
    {
        const char *target;
        QString path;
        QStringList listed; // "name level", sorted; empty: no item
    };
    // A row with an empty list requires that no item exists for its path. The cache targets list
    // their top entries (such as Default) as single Safe entries, while the profile cache target
    // lists its files one by one.
    const QList<Row> rows = {
        {"9 Safari cache", f.cache + "/com.apple.Safari", {}},
        {"10 Safari storage", f.home + "/Library/Safari/LocalStorage", {}},
        {"11 Chrome cache", f.cache + "/google-chrome", {"Default safe"}},
        {"12 Chrome profile cache", f.cache + "/google-chrome/Default/Cache",
         {"Cache_Data safe", "Cookies unsafe", "History.sqlite-wal caution", "Login Data unsafe"}},
        {"13 Firefox cache", f.cache + "/mozilla/firefox", {"abcd.default-release safe"}},
        {"14 Firefox profiles", f.home + "/.mozilla/firefox",
         {"abcd.default-release caution", "bookmarks-backup unsafe"}},
        {"15 Edge cache", f.cache + "/microsoft-edge", {"Default safe"}},
    };
    const auto listed = [](const CleanableItem &item) {
        QStringList out;
        for (const CleanableFile &file : item.files) {
            const char *level = file.safetyLevel == SafetyLevel::Safe      ? "safe"
                                : file.safetyLevel == SafetyLevel::Caution ? "caution"
                                                                           : "unsafe";
            out.append(file.name + ' ' + level);
        }
        out.sort();
        return out;
    };

    CleanerService engine(f.environment());
    const ScanRun run = runScan(engine, true);
    // Every BrowserCache item path is gathered, and each one matched by a row is removed; anything
    // left over is an unexpected browser item.
    QStringList browserItems;
    for (const CleanableItem &item : run.items) {
        if (item.category == CleanCategory::BrowserCache)
            browserItems.append(item.path);
    }
    for (const Row &row : rows) {
        SCOPED_TRACE(row.target);
        const CleanableItem *item = findItem(run.items, CleanCategory::BrowserCache, row.path);
        // A missing item compares as an empty list, so it satisfies only rows that expect no item.
        EXPECT_EQ(item ? listed(*item) : QStringList(), row.listed);
        if (item)
            browserItems.removeOne(row.path);
    }
    EXPECT_TRUE(browserItems.isEmpty()) << browserItems.join(", ").toStdString();

    // Unticked: the caches are the cache folder's entries, none of them a
    // browser item, and the profiles are not looked at.
    const ScanRun plain = runScan(engine, false);
    EXPECT_EQ(findItem(plain.items, CleanCategory::BrowserCache), nullptr);
    const CleanableItem *caches = findItem(plain.items, CleanCategory::SystemCache);
    ASSERT_NE(caches, nullptr);
    // Without browser targets, the browser folders inside the cache are plain Safe entries of the
    // SystemCache item.
    EXPECT_EQ(listed(*caches), (QStringList{"google-chrome safe", "microsoft-edge safe", "mozilla safe"}));
    // The Firefox profiles outside the cache folder must not appear in any item when browser
    // targets are off.
    for (const CleanableItem &item : plain.items) {
        for (const CleanableFile &file : item.files)
            EXPECT_FALSE(file.path.startsWith(f.home + "/.mozilla")) << file.path.toStdString();
    }
}

TEST(CleanerScan, OldDownloadsByAgeAndSize)
{
    Fixture f;
    // Neither 29 nor 30 days is old enough; only older downloads are listed.
    f.setAge(f.file("home/Downloads/recent.dmg", 5000000), 29 * 24h);
    f.setAge(f.file("home/Downloads/month.dmg", 5000000), 30 * 24h);
    // 45.9 days is reported as "45 days old", so the days are rounded down.
    f.setAge(f.file("home/Downloads/old.dmg", 5000000), 45.9 * 24h);
    // .DS_Store is left out despite its age and size.
    f.setAge(f.file("home/Downloads/.DS_Store", 5000000), 90 * 24h);
    // Exactly 1000000 bytes is left out; 1000001 is listed, so the downloads size floor is
    // exclusive.
    f.setAge(f.file("home/Downloads/exact.bin", 1000000), 90 * 24h);
    f.setAge(f.file("home/Downloads/above.bin", 1000001), 90 * 24h);
    f.file("home/Downloads/oldFolder/inside.bin", 3000000);
    // The folder's age is set after its file is created, and the folder is listed with the size of
    // its whole content, 3000000.
    f.setAge(f.home + "/Downloads/oldFolder", 31 * 24h);

    CleanerService engine(f.environment());
    const ScanRun run = runScan(engine, false);
    const CleanableItem *downloads = findItem(run.items, CleanCategory::Downloads);
    ASSERT_NE(downloads, nullptr);
    QStringList names = fileNames(*downloads);
    names.sort();
    EXPECT_EQ(names, (QStringList{"above.bin", "old.dmg", "oldFolder"}));
    EXPECT_EQ(findFile(*downloads, "old.dmg")->detail, std::optional<QString>("45 days old"));
    EXPECT_EQ(findFile(*downloads, "above.bin")->detail, std::optional<QString>("90 days old"));
    EXPECT_EQ(findFile(*downloads, "oldFolder")->size, 3000000);
    for (const CleanableFile &file : downloads->files)
        EXPECT_EQ(file.safetyLevel, SafetyLevel::Caution);
    // 5000000 + 1000001 + 3000000 = 9000001.
    EXPECT_EQ(downloads->size, 5000000 + 1000001 + 3000000);
    // Old downloads keep the listing order.
    const QStringList order = listingOrder(f.home + "/Downloads");
    QStringList inListingOrder;
    for (const QString &name : order) {
        if (names.contains(name))
            inListingOrder.append(name);
    }
    EXPECT_EQ(fileNames(*downloads), inListingOrder);
}

TEST(CleanerScan, AnOldLargeDownloadIsListedTwiceWithTwoIds)
{
    Fixture f;
    f.setAge(f.file("home/Downloads/disk.img", 600000000), 60 * 24h);
    CleanerService engine(f.environment());
    const ScanRun run = runScan(engine, false);

    const CleanableItem *downloads = findItem(run.items, CleanCategory::Downloads);
    const CleanableItem *large = findItem(run.items, CleanCategory::LargeFiles);
    ASSERT_NE(downloads, nullptr);
    ASSERT_NE(large, nullptr);
    ASSERT_EQ(large->files.size(), 1);
    const CleanableFile &old = downloads->files.first();
    const CleanableFile &big = large->files.first();
    EXPECT_EQ(old.path, big.path);
    // The same file appears in two items, and each entry has its own id.
    EXPECT_NE(old.id, big.id);
    EXPECT_EQ(old.detail, std::optional<QString>("60 days old"));
    // In the large-file item, the detail is the formatted byte count instead of an age.
    EXPECT_EQ(big.detail, std::optional<QString>(Format::byteCount(600000000, Format::ByteStyle::File)));
    EXPECT_EQ(big.size, 600000000);
    EXPECT_EQ(big.safetyLevel, SafetyLevel::Caution);
    // The large-file item gathers files from several roots, so it has no single path.
    EXPECT_EQ(large->path, QString());
    // Equal sizes: the target's item first, the large-file item after it.
    ASSERT_EQ(run.items.size(), 2);
    EXPECT_EQ(run.items[0].category, CleanCategory::Downloads);
    EXPECT_EQ(run.items[1].category, CleanCategory::LargeFiles);
}

TEST(CleanerScan, LargeFilesFromTheLogicalSize)
{
    Fixture f;
    // 499999999 is left out and exactly 500000000 is listed, so this threshold is inclusive,
    // unlike the folder floor.
    f.file("home/Documents/below.bin", 499999999);
    f.file("home/Documents/deep/er/exact.bin", 500000000);
    // Both 800000000-byte files are left out: one sits in a hidden folder and the other is a
    // hidden file.
    f.file("home/Documents/.hidden/secret.bin", 800000000);
    f.file("home/Desktop/.huge.bin", 800000000);
    // Real sizes here: the large-file search reads logical sizes itself.
    CleanerService::Environment env = f.environment();
    env.measure = {};
    CleanerService engine(env);
    const ScanRun run = runScan(engine, false);
    const CleanableItem *large = findItem(run.items, CleanCategory::LargeFiles);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(fileNames(*large), QStringList{"exact.bin"});
    EXPECT_EQ(large->files.first().path, f.home + "/Documents/deep/er/exact.bin");
    EXPECT_EQ(large->size, 500000000);
}

TEST(CleanerScan, LargeFileSearchStopsAtFiftyPerRootOnceFull)
{
    Fixture f;
    // Sixty Documents files are all above the threshold; the ten Videos files are larger still.
    for (int i = 0; i < 60; ++i)
        f.file(QString("home/Documents/doc%1.bin").arg(i), 500000000 + i);
    for (int i = 0; i < 10; ++i)
        f.file(QString("home/Videos/movie%1.mov").arg(i), 700000000 + i);
    CleanerService engine(f.environment());

    auto countUnder = [](const CleanableItem &item, const QString &folder) {
        return std::count_if(item.files.begin(), item.files.end(),
                             [&](const CleanableFile &file) { return file.path.startsWith(folder + "/"); });
    };
    {
        const ScanRun run = runScan(engine, false);
        const CleanableItem *large = findItem(run.items, CleanCategory::LargeFiles);
        ASSERT_NE(large, nullptr);
        // Fifty come from Documents and only one from Videos, even though Videos holds ten
        // qualifying files.
        EXPECT_EQ(large->files.size(), 51);
        EXPECT_EQ(countUnder(*large, f.home + "/Documents"), 50);
        EXPECT_EQ(countUnder(*large, f.home + "/Videos"), 1);
        // The Videos file is larger than every Documents file, so it leads the size-sorted list.
        EXPECT_TRUE(large->files.first().path.startsWith(f.home + "/Videos/"));
    }
    // After one file is added to each of Downloads and Desktop, a rescan on the same engine is
    // expected to take exactly one from each.
    f.file("home/Downloads/one.iso", 500000000);
    f.file("home/Desktop/two.iso", 500000000);
    const ScanRun run = runScan(engine, false);
    const CleanableItem *large = findItem(run.items, CleanCategory::LargeFiles);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(large->files.size(), 53);
    EXPECT_EQ(countUnder(*large, f.home + "/Downloads"), 1);
    EXPECT_EQ(countUnder(*large, f.home + "/Desktop"), 1);
    EXPECT_EQ(countUnder(*large, f.home + "/Videos"), 1);
}

TEST(CleanerScan, TheTrashIsOneEntryWhenItHoldsAnything)
{
    Fixture f;
    CleanerService engine(f.environment());
    // An empty trash gives no item at all.
    EXPECT_EQ(findItem(runScan(engine, false).items, CleanCategory::Trash), nullptr);

    f.file("home/.local/share/Trash/files/a.txt", 1234);
    f.file("home/.local/share/Trash/files/folder/b.txt", 4321);
    const ScanRun run = runScan(engine, false);
    const CleanableItem *trash = findItem(run.items, CleanCategory::Trash);
    ASSERT_NE(trash, nullptr);
    ASSERT_EQ(trash->files.size(), 1);
    EXPECT_EQ(trash->files.first().name, "Trash Items");
    EXPECT_EQ(trash->files.first().path, f.trash);
    EXPECT_EQ(trash->files.first().safetyLevel, SafetyLevel::Safe);
    // 1234 + 4321 = 5555; the file in the nested folder counts too.
    EXPECT_EQ(trash->files.first().size, 5555);
    EXPECT_EQ(trash->size, 5555);
    EXPECT_EQ(trash->path, f.trash);
}

TEST(CleanerScan, ItemsAreSortedBySizeAndTiesKeepTargetOrder)
{
    Fixture f;
    // The sizes are cache 300000, DerivedData 250000, and both Logs folders 200000. The tied Logs
    // items keep target order, home before root.
    f.file("root/Library/Logs/a.log", 200000);
    f.file("home/Library/Logs/a.log", 200000);
    f.file("home/.cache/c", 300000);
    f.file("home/Library/Developer/Xcode/DerivedData/p", 250000);
    CleanerService engine(f.environment());
    const ScanRun run = runScan(engine, false);
    QStringList paths;
    for (const CleanableItem &item : run.items)
        paths.append(item.path);
    EXPECT_EQ(paths, (QStringList{f.cache, f.home + "/Library/Developer/Xcode/DerivedData",
                                  f.home + "/Library/Logs", f.root + "/Library/Logs"}));
}

TEST(CleanerScan, CancelDuringTheLogsEndsWithNothing)
{
    Fixture f;
    f.file("home/.cache/c", 300000);
    f.file("home/Library/Logs/a.log", 200000);
    f.file("root/Library/Logs/b.log", 200000);
    // The lambda needs the engine, but the engine is built from env, so a pointer is captured and
    // filled in afterwards.
    CleanerService *engine = nullptr;
    CleanerService::Environment env = f.environment();
    env.measure = [&](const QString &path, bool isFolder) {
        // The first measurement of a home log cancels the run while the Logs target is being
        // scanned.
        if (path.startsWith(f.home + "/Library/Logs/"))
            engine->cancelOperation();
        return logicalSize(path, isFolder);
    };
    CleanerService service(env);
    engine = &service;
    const ScanRun run = runScan(service, false);
    // Cancelling throws away everything, including the cache item that was already found.
    EXPECT_TRUE(run.items.isEmpty());
    // Progress stops at the home Logs target; the root Logs target is never reported.
    EXPECT_EQ(run.progress, (QStringList{f.cache, f.home + "/Library/Logs"}));
}

TEST(CleanerScan, CancelDuringTheLargeFileSearchKeepsTheFolderItems)
{
    Fixture f;
    f.file("home/.cache/c", 300000);
    f.file("home/Documents/big.bin", 900000000);
    CleanerService engine(f.environment());
    // The progress callback cancels as soon as the large-file phase starts.
    const ScanRun run = runScan(engine, false, [&](const QString &text) {
        if (text == kPhase)
            engine.cancelOperation();
    });
    // The folder items are kept, and the 900000000-byte file is dropped.
    ASSERT_EQ(run.items.size(), 1);
    EXPECT_EQ(run.items.first().category, CleanCategory::SystemCache);
    EXPECT_EQ(run.progress.last(), kPhase);
}

TEST(CleanerScan, EachRunHasItsOwnCancelToken)
{
    Fixture f;
    f.file("home/.cache/c", 300000);
    // The semaphores hold the first run inside its first measurement until the second run has
    // finished.
    QSemaphore firstEntered, releaseFirst;
    std::atomic<int> measured{0};
    CleanerService::Environment env = f.environment();
    env.measure = [&](const QString &path, bool isFolder) {
        // fetch_add returns the previous count, so only the very first measurement blocks; the
        // second run's measurements go straight through.
        if (measured.fetch_add(1) == 0) {
            firstEntered.release();
            releaseFirst.acquire();
        }
        return logicalSize(path, isFolder);
    };
    CleanerService engine(env);

    ScanRun first;
    bool firstDone = false;
    // engine.scan returns before completion here, which lets the test cancel and start another run
    // while this one is blocked.
    engine.scan(false, {}, [&](const QList<CleanableItem> &items) {
        first.items = items;
        firstDone = true;
    });
    // The wait is up to 10 seconds for the first run to reach measure.
    ASSERT_TRUE(firstEntered.tryAcquire(1, 10000));
    engine.cancelOperation();

    // A new run starts clean and is not disturbed by the older one...
    const ScanRun second = runScan(engine, false);
    // The second run yields its cache item even though the first run was cancelled.
    ASSERT_EQ(second.items.size(), 1);
    // ...and starting it did not un-cancel the older run.
    releaseFirst.release();
    // Once released, the first run completes, and it must do so with no items.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return firstDone; }));
    EXPECT_TRUE(first.items.isEmpty());

    // A cancel while nothing runs does not reach the next run.
    engine.cancelOperation();
    EXPECT_EQ(runScan(engine, false).items.size(), 1);
}

namespace {

// An item list as text, ids left out (they are fresh on every scan).
QStringList describe(const QList<CleanableItem> &items)
{
    QStringList lines;
    for (const CleanableItem &item : items) {
        // The category is printed as its integer value.
        lines.append(QString("item %1 %2 %3").arg(int(item.category)).arg(item.path).arg(item.size));
        for (const CleanableFile &file : item.files)
            lines.append(QString("  %1 %2 %3 %4 %5")
                             .arg(file.name, file.path)
                             .arg(file.size)
                             .arg(int(file.safetyLevel))
                             .arg(file.detail.value_or("-")));
    }
    return lines;
}

} // namespace

TEST(CleanerScan, AnyNumberOfWorkersGivesTheItemsOfOneWalkAfterTheOther)
{
    Fixture f;
    // Folders and files to measure, small entries between kept ones, old
    // downloads between young and small ones, large files past 50 in one
    // root (the listing's own cap is the next test's).
    for (int i = 0; i < 80; ++i)
        f.file(QString("home/.cache/c%1/data").arg(i), 100001 + (i * 7919) % 900);
    for (int i = 0; i < 30; ++i)
        f.file(QString("home/Library/Logs/l%1.log").arg(i), i % 2 ? 5 : 200000 + i % 3);
    for (int i = 0; i < 40; ++i) {
        // Every third download is exactly 1000000 bytes and is left out. Every fifth is only 3
        // days old, so it is young as well.
        const QString path = f.file(QString("home/Downloads/d%1.bin").arg(i), i % 3 ? 1000001 + i % 4 : 1000000);
        f.setAge(path, std::chrono::hours(24) * (i % 5 ? 40 : 3));
    }
    for (int i = 0; i < 55; ++i)
        f.file(QString("home/Documents/big%1.bin").arg(i), 500000000 + i % 2);
    f.file("home/Videos/film.mkv", 700000000);
    f.file("home/.local/share/Trash/files/old.txt", 1234);

    CleanerService::Environment one = f.environment();
    one.scanWorkers = 1;
    CleanerService sequential(one);
    // The single-worker run is the reference output that every worker count must reproduce
    // exactly.
    const QStringList expected = describe(runScan(sequential, true).items);
    // Guard: the reference must hold more than 150 lines, or the comparison would prove little.
    ASSERT_GT(expected.size(), 150);
    for (const int workers : {3, 8}) {
        CleanerService::Environment env = f.environment();
        env.scanWorkers = workers;
        CleanerService engine(env);
        const ScanRun run = runScan(engine, true);
        EXPECT_EQ(describe(run.items), expected) << workers << " workers";
        EXPECT_EQ(run.progress.last(), kPhase);
        }
}

TEST(CleanerScan, EntriesPastTheCapAreNotMeasuredWhateverTheWorkers)
{
    Fixture f;
    for (int i = 0; i < 800; ++i)
        f.file(QString("home/Library/Logs/log%1").arg(i), 100001);
    for (const int workers : {1, 4}) {
        // Counted atomically because several workers measure at once.
        std::atomic<int> measured{0};
        CleanerService::Environment env = f.environment();
        env.scanWorkers = workers;
        env.measure = [&](const QString &path, bool isFolder) {
            if (path.startsWith(f.home + "/Library/Logs/"))
                ++measured;
            return logicalSize(path, isFolder);
        };
        CleanerService engine(env);
        const ScanRun run = runScan(engine, false);
        // All 800 logs exceed the floor, but only 500 are listed whatever the worker count.
        ASSERT_EQ(findItem(run.items, CleanCategory::Logs)->files.size(), 500);
        // One walk after the other stops at the 500th; workers side by side
        // measure at most two entries each ahead of the listing.
        EXPECT_GE(measured.load(), 500);
        EXPECT_LE(measured.load(), workers == 1 ? 500 : 500 + 2 * workers) << workers << " workers";
    }
}
