#include "Pages/SmartClean/SmartCleanViewModel.h"
#include "Platform/Trash.h"
#include "Services/Cleaner/CleanerService.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <gtest/gtest.h>

#include <optional>

// A home whose cache or documents folder is a link into the Trash: Smart
// Clean must offer nothing of what was thrown away, and a clean of
// everything it offers must leave every trashed item with its record.
using TestSupport::FixtureTree;
using TestSupport::waitUntil;

namespace {

QString canonical(const QString &path)
{
    return QFileInfo(path).canonicalFilePath();
}

bool isAtOrBelow(const QString &inner, const QString &outer)
{
    return inner == outer || inner.startsWith(outer + QLatin1Char('/'));
}

// The names of a trash's entries and the names its records are for.
std::pair<QStringList, QStringList> entriesAndRecords(const QString &homeTrash)
{
    QStringList entries =
        QDir(homeTrash + QStringLiteral("/files")).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QStringList records;
    for (const QString &name : QDir(homeTrash + QStringLiteral("/info")).entryList(QDir::Files | QDir::Hidden))
        records.append(name.endsWith(QStringLiteral(".trashinfo")) ? name.chopped(10) : name);
    entries.sort();
    records.sort();
    return {entries, records};
}

} // namespace

TEST(SmartCleanTrashLinks, NothingThrownAwayIsOfferedOrCleanedThroughALink)
{
    struct Case
    {
        const char *name;
        const char *cacheVariable; // below the home; nullptr: unset
        const char *userDirs;      // nullptr: none
        const char *link;          // below the home, to the Trash's files
    };
    const Case cases[] = {
        {"the cache folder", "cachelink", nullptr, "cachelink"},
        {"the documents folder", nullptr, "XDG_DOCUMENTS_DIR=\"$HOME/docs\"\n", "docs"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FixtureTree tree;
        const QString home = tree.mkdir(QStringLiteral("home"));
        const QString homeTrash = home + QStringLiteral("/.local/share/Trash");
        // Real blocks, over the listing's floor; the large one sparse.
        const QStringList thrown = {
            tree.write(QStringLiteral("home/thrown.bin"), QByteArray(150000, 't')),
            QFileInfo(tree.write(QStringLiteral("home/thrown-folder/a.bin"), QByteArray(150000, 'f'))).path(),
        };
        QFile big(tree.filePath(QStringLiteral("home/big.iso")));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly) && big.resize(500000000));
        big.close();
        for (const QString &path : thrown + QStringList{big.fileName()})
            ASSERT_TRUE(Trash::moveToTrash(path, homeTrash).ok) << path.toStdString();
        const auto [trashedEntries, trashedRecords] = entriesAndRecords(homeTrash);
        ASSERT_EQ(trashedEntries, (QStringList{"big.iso", "thrown-folder", "thrown.bin"}));
        ASSERT_EQ(trashedRecords, trashedEntries);
        tree.symlink(homeTrash + QStringLiteral("/files"), QStringLiteral("home/") + c.link);
        // Something the clean may take: a log, safe and selected.
        tree.write(QStringLiteral("home/Library/Logs/app.log"), QByteArray(150000, 'l'));

        CleanerService::Environment env;
        env.home.home = home;
        if (c.cacheVariable)
            env.home.variables.insert(QStringLiteral("XDG_CACHE_HOME"), home + QLatin1Char('/') + c.cacheVariable);
        if (c.userDirs)
            tree.write(QStringLiteral("home/.config/user-dirs.dirs"), c.userDirs);
        env.rootFolder = tree.mkdir(QStringLiteral("root"));
        CleanerService engine(env);
        SmartCleanViewModel::Environment vmEnv;
        vmEnv.cleaner = &engine;
        SmartCleanViewModel vm(vmEnv);

        std::optional<bool> found;
        vm.startScan(false, [&found](bool f) { found = f; });
        ASSERT_TRUE(waitUntil([&] { return found.has_value(); }, std::chrono::seconds(60)));
        ASSERT_EQ(found, std::optional<bool>(true));

        const QString realTrash = canonical(homeTrash);
        QSet<QUuid> everything;
        bool logOffered = false;
        for (const CleanableItem &item : vm.scanResults()) {
            if (item.category == CleanCategory::Trash)
                continue; // the one entry that may empty the Trash
            for (const CleanableFile &file : item.files) {
                EXPECT_FALSE(isAtOrBelow(canonical(file.path), realTrash))
                    << "offered from the Trash: " << file.path.toStdString();
                logOffered = logOffered || file.name == QStringLiteral("app.log");
                if (file.safetyLevel != SafetyLevel::Unsafe)
                    everything.insert(file.id);
            }
        }
        EXPECT_TRUE(logOffered);

        // Everything offered, chosen by hand, with the Trash entry left out.
        vm.setSelectedFileIDs(everything);
        std::optional<qint64> freed;
        vm.cleanSelectedWithProgress({}, [&freed](qint64 bytes) { freed = bytes; });
        ASSERT_TRUE(waitUntil([&] { return freed.has_value(); }, std::chrono::seconds(60)));
        EXPECT_GT(*freed, 0);

        const auto [entries, records] = entriesAndRecords(homeTrash);
        EXPECT_EQ(entries, (QStringList{"app.log", "big.iso", "thrown-folder", "thrown.bin"}));
        EXPECT_EQ(records, entries);
    }
}
