/*
 * Unit tests of the leftover search. They cover AppNameMatcher's search terms and matching, and
 * AppUninstallerService's findRelatedFilesDetailed over a fixture Machine whose home and root
 * folders each test builds. Helpers make an InstalledApp with a default bundle path and compare
 * the found items to expected rows in order, so every test also pins the result's order. The cases
 * cover term order, case folding and canonical equivalence, and where identifier entries resolve
 * under ~/.cache, ~/.config and ~/Library. They also cover the twenty locations' kinds and
 * ratings, sorting by size then location, and the exclusion of whole locations, trash contents and
 * duplicates.
 */
#include "Services/Uninstaller/AppLeftoverLocations.h"
#include "Services/Uninstaller/AppNameMatcher.h"
#include "UninstallerFixture.h"

#include <gtest/gtest.h>

using namespace UninstallerTest;

namespace {

// Passes `path` as both the second and fourth constructor arguments and 0 as the third, so most
// tests vary only the name and identifier.
InstalledApp app(const QString &name, std::optional<QString> identifier = std::nullopt,
                 const QString &path = QStringLiteral("/Applications/x.app"))
{
    return InstalledApp(name, path, 0, path, std::move(identifier));
}

// One expected result row. The item's name is not stored here but checked as the last path
// segment.
struct Hit
{
    QString path;
    AppFileType type;
    SafetyLevel safety;
    qint64 size;
};

void expectItems(const QList<AppFileItem> &items, const QList<Hit> &expected)
{
    // Sizes are asserted first so that the indexing below stays in range; a count mismatch stops
    // the comparison.
    ASSERT_EQ(items.size(), expected.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(qPrintable(QStringLiteral("item %1 (%2)").arg(i).arg(expected[i].path)));
        EXPECT_EQ(items[i].path, expected[i].path);
        // For example, the path ".../Library/Caches/com.example.Editor" must give the name
        // "com.example.Editor".
        EXPECT_EQ(items[i].name, expected[i].path.section('/', -1));
        EXPECT_EQ(items[i].type, expected[i].type);
        EXPECT_EQ(items[i].safetyLevel, expected[i].safety);
        EXPECT_EQ(items[i].size, expected[i].size);
    }
}

} // namespace

// Without an identifier, the first term is the lower-cased name with hyphens for spaces. With one,
// the identifier comes first and no hyphenated term is made; the name and the name without spaces
// follow either way.
TEST(LeftoverSearch, SearchTermsInOrder)
{
    EXPECT_EQ(AppNameMatcher::searchTerms(app(QStringLiteral("Visual Studio Code"))),
              QStringList({"visual-studio-code", "Visual Studio Code", "VisualStudioCode"}));
    EXPECT_EQ(AppNameMatcher::searchTerms(app(QStringLiteral("My Editor"), QStringLiteral("com.example.Editor"))),
              QStringList({"com.example.Editor", "My Editor", "MyEditor"}));
}

TEST(LeftoverSearch, NamesMatchByTermsCaseFoldedAndCanonicallyEqual)
{
    // Written with an escape so that the entry really is decomposed (e plus a combining acute),
    // unlike the precomposed name in the row that uses it.
    const QString nfdCafe = QStringLiteral("Cafe\u0301 Studio");
    struct Row
    {
        InstalledApp app;
        QString entry;
        bool matches;
    };
    // Terms match as substrings after case folding, e.g. "Notes" inside "MyNOTESbackup". A match
    // directly followed by a combining mark does not count, but a later clean occurrence does.
    // With an identifier, "visual-studio-code" no longer matches because that term is not made.
    const Row rows[] = {
        {app("Visual Studio Code"), "visual-studio-code", true},
        {app("Visual Studio Code"), "VISUALSTUDIOCODE", true},
        {app("Visual Studio Code"), "Visual Studio Code Helper", true},
        {app("Visual Studio Code"), "code", false},
        {app("Visual Studio Code", "com.microsoft.VSCode"), "visual-studio-code", false},
        {app("Visual Studio Code", "com.microsoft.VSCode"), "com.microsoft.VSCode.ShipIt", true},
        {app("Café Studio"), nfdCafe, true},                                 // NFC name, NFD entry
        {app(QStringLiteral("Cafe\u0301 Studio")), "café studio.plist", true}, // NFD name, NFC entry
        {app("Cafe"), "Café", false},                                      // accents count
        {app("Cafe"), QStringLiteral("Cafe\u0301"), false},                // also when decomposed
        {app("Cafe"), QStringLiteral("Cafe\u0332 tools"), false},          // a mark with no precomposed form
        {app("Cafe"), QStringLiteral("Cafe\u0332 and Cafe tools"), true},  // a later whole match
        {app("Notes"), "MyNOTESbackup", true},
        {app("ÉDITEUR"), "éditeur-data", true},
        {app("ΟΔΥΣΣΕΑΣ"), "Οδυσσεας", true}, // final sigma: folded alike, lower-cased apart
        {app("Editor", QString()), "Editor.log", true},                    // an empty identifier never matches, the name does
        {app("", QString()), "anything", false},                            // no term at all
        {app(" "), "ab", false}, // terms "-", " " and "" (which never matches)
    };
    for (const Row &row : rows) {
        EXPECT_EQ(AppNameMatcher(row.app).matches(row.entry), row.matches)
            << qPrintable(row.app.name) << " / " << qPrintable(row.entry);
    }
}

// The identifier com.example.Editor in the home's folders as this machine
// lays them out: Caches in ~/.cache, Preferences in ~/.config, the rest
// literally under ~/Library.
TEST(LeftoverSearch, FindsAnIdentifiersEntriesInTheirResolvedPlaces)
{
    Machine m;
    const QString home = m.home();
    m.file(QStringLiteral("home/Library/Containers/com.example.Editor/Data/db"), 9000);
    m.file(QStringLiteral("home/.config/com.example.Editor.plist"), 300);
    m.file(QStringLiteral("home/.cache/com.example.Editor.agent/blob"), 5000);
    m.file(QStringLiteral("home/Library/Group Containers/ABCDE.com.example.Editor/shared"), 700);
    m.file(QStringLiteral("Library/Caches/com.example.Editor/c"), 100);
    m.file(QStringLiteral("home/.cache/com.example.Other/c"), 100);             // another app
    m.tree.mkdir(QStringLiteral("home/.local/share/com.example.Editor"));        // empty: dropped
    m.file(QStringLiteral("home/Library/Logs/com.example.Editor.log"), 0);      // empty: dropped
    m.file(QStringLiteral("home/Library/Containers/com.example.Editor/Data/deep/com.example.Editor"), 1); // not direct

    const QString container = home + "/Library/Containers/com.example.Editor";
    const QString cacheFolder = home + "/.cache/com.example.Editor.agent";
    const AppUninstallerService service = m.service();
    const InstalledApp editor = app(QStringLiteral("Editor"), QStringLiteral("com.example.Editor"));
    const QList<AppFileItem> items = service.findRelatedFilesDetailed(editor);
    // Items come largest first. A folder's size sums its files plus the own sizes of the folders
    // inside it, but not its own: the container gives 9000 + 1 plus the own sizes of Data and
    // Data/deep. The deeper com.example.Editor file is counted there, not listed separately.
    expectItems(items, {
        {container, AppFileType::Container, SafetyLevel::Caution, 9001 + ownSize(container + "/Data") + ownSize(container + "/Data/deep")},
        {cacheFolder, AppFileType::Cache, SafetyLevel::Safe, 5000},
        {home + "/Library/Group Containers/ABCDE.com.example.Editor", AppFileType::GroupContainer, SafetyLevel::Unsafe, 700},
        {home + "/.config/com.example.Editor.plist", AppFileType::Preference, SafetyLevel::Caution, 300},
        {m.root() + "/Library/Caches/com.example.Editor", AppFileType::Cache, SafetyLevel::Safe, 100},
    });

    QStringList paths;
    qint64 leftovers = 0;
    for (const AppFileItem &item : items) {
        paths.append(item.path);
        leftovers += item.size;
    }
    // The plain variant returns just the paths, in the same order as the detailed items.
    EXPECT_EQ(service.findRelatedFiles(editor), paths);

    m.file(QStringLiteral("Applications/Editor.app/Contents/MacOS/Editor"), 4000);
    const QString bundle = m.root() + "/Applications/Editor.app";
    // The bundle is sized by the same rule: 4000 plus the own sizes of Contents and
    // Contents/MacOS.
    const qint64 bundleSize = 4000 + ownSize(bundle + "/Contents") + ownSize(bundle + "/Contents/MacOS");
    // The total is the bundle's size plus the sum of every leftover found for the same app.
    EXPECT_EQ(service.totalAppSize(app(QStringLiteral("Editor"), QStringLiteral("com.example.Editor"), bundle)),
              bundleSize + leftovers);
}

// One matching entry of one size in each of the twenty places: the result
// lists them in the table's order, each with its kind and rating.
TEST(LeftoverSearch, TwentyLocationsInOrderWithTheirKindsAndRatings)
{
    Machine m;
    const QStringList places = {
        "home/.cache", "home/.config", "home/.local/share", "home/Library/Logs",
        "home/Library/Saved Application State", "home/Library/Containers", "home/Library/Group Containers",
        "home/.config/autostart", "home/Library/WebKit", "home/Library/HTTPStorages", "home/Library/Cookies",
        "home/Library/Internet Plug-Ins", "home/Library/PreferencePanes",
        "Users/Shared/Library/Application Support", "Users/Shared/Library/Caches", "Users/Shared/Library/Logs",
        "Library/Application Support", "Library/Caches", "Library/LaunchAgents", "Library/LaunchDaemons",
    };
    const QList<std::pair<AppFileType, SafetyLevel>> kinds = {
        {AppFileType::Cache, SafetyLevel::Safe},       {AppFileType::Preference, SafetyLevel::Caution},
        {AppFileType::Support, SafetyLevel::Caution},  {AppFileType::Log, SafetyLevel::Safe},
        {AppFileType::SavedState, SafetyLevel::Safe},  {AppFileType::Container, SafetyLevel::Caution},
        {AppFileType::GroupContainer, SafetyLevel::Unsafe}, {AppFileType::Launcher, SafetyLevel::Caution},
        {AppFileType::Support, SafetyLevel::Caution},  {AppFileType::Support, SafetyLevel::Caution},
        {AppFileType::Cache, SafetyLevel::Safe},       {AppFileType::Plugin, SafetyLevel::Caution},
        {AppFileType::Plugin, SafetyLevel::Caution},   {AppFileType::Support, SafetyLevel::Caution},
        {AppFileType::Cache, SafetyLevel::Safe},       {AppFileType::Log, SafetyLevel::Safe},
        {AppFileType::Support, SafetyLevel::Caution},  {AppFileType::Cache, SafetyLevel::Safe},
        {AppFileType::Launcher, SafetyLevel::Caution}, {AppFileType::Launcher, SafetyLevel::Caution},
    };
    // Guards the table length, so `places`, `kinds` and the service's locations line up index by
    // index.
    ASSERT_EQ(AppLeftoverLocations::all().size(), 20);
    // Listed from the last place to the first, so that creation order cannot
    // stand in for the search order.
    QList<Hit> expected;
    for (qsizetype i = places.size() - 1; i >= 0; --i)
        m.file(places[i] + "/Zephyr-" + QString::number(i), 4096);
    for (qsizetype i = 0; i < places.size(); ++i)
        expected.append({m.root() + '/' + places[i] + "/Zephyr-" + QString::number(i), kinds[i].first, kinds[i].second, 4096});
    expectItems(m.service().findRelatedFilesDetailed(app(QStringLiteral("Zephyr"))), expected);
}

TEST(LeftoverSearch, LargestFirstEqualSizesInLocationOrderAndMissingPlacesSkipped)
{
    // The Users/Shared rows have no folder here; the search skips them and still returns the other
    // hits.
    Machine m; // no Users/Shared at all
    m.file(QStringLiteral("Library/Application Support/Thing"), 4096); // row 17
    m.file(QStringLiteral("home/.cache/Thing"), 4096);                 // row 1
    m.file(QStringLiteral("Library/Caches/Thing"), 8000);              // row 18
    m.file(QStringLiteral("home/.cache/thing.big"), 4096);
    const QString root = m.root(), home = m.home();
    QList<Hit> expected = {{root + "/Library/Caches/Thing", AppFileType::Cache, SafetyLevel::Safe, 8000}};
    // Equal sizes within one location keep the directory's listing order, taken from listingOrder
    // instead of being assumed alphabetical. Both 4096-byte ~/.cache entries come before the
    // Application Support one because row 1 precedes row 17.
    for (const QString &n : listingOrder(home + "/.cache"))
        expected.append({home + "/.cache/" + n, AppFileType::Cache, SafetyLevel::Safe, 4096});
    expected.append({root + "/Library/Application Support/Thing", AppFileType::Support, SafetyLevel::Caution, 4096});
    expectItems(m.service().findRelatedFilesDetailed(app(QStringLiteral("Thing"))), expected);
}

// Places this machine folds into one another never offer a whole location,
// the Trash, or one entry twice.
TEST(LeftoverSearch, NeverOffersALocationTheTrashOrOneEntryTwice)
{
    Machine m;
    m.file(QStringLiteral("home/.config/autostart/auto-sync.desktop"), 200);
    m.file(QStringLiteral("home/.config/autosave.conf"), 100);
    m.file(QStringLiteral("home/.local/share/Trash/files/old"), 5000);
    m.file(QStringLiteral("home/.local/share/Trash-notes"), 10);
    const QString home = m.home();
    // "Auto" also matches the autostart folder itself inside ~/.config, but a location is never
    // offered as an entry; only its contents are, once each.
    expectItems(m.service().findRelatedFilesDetailed(app(QStringLiteral("Auto"))), {
        {home + "/.config/autostart/auto-sync.desktop", AppFileType::Launcher, SafetyLevel::Caution, 200},
        {home + "/.config/autosave.conf", AppFileType::Preference, SafetyLevel::Caution, 100},
    });
    // The Trash folder in ~/.local/share and the "old" file inside it are not listed, while the
    // Trash-notes entry beside it is.
    expectItems(m.service().findRelatedFilesDetailed(app(QStringLiteral("Trash"))), {
        {home + "/.local/share/Trash-notes", AppFileType::Support, SafetyLevel::Caution, 10},
    });

    // Preferences and Application Support both in one folder: listed once.
    Machine same;
    const QString shared = same.tree.mkdir(QStringLiteral("home/xdg"));
    same.file(QStringLiteral("home/xdg/Editor.conf"), 42);
    const QMap<QString, QString> xdg = {{"XDG_CONFIG_HOME", shared}, {"XDG_DATA_HOME", shared}};
    // Both variables resolve to one folder, so its entry appears once, with the Preference kind of
    // the config row, which precedes Application Support in the table.
    expectItems(same.service(xdg).findRelatedFilesDetailed(app(QStringLiteral("Editor"))), {
        {shared + "/Editor.conf", AppFileType::Preference, SafetyLevel::Caution, 42},
    });
}

// A location that lies in a trash (a cache folder set inside the home trash)
// offers nothing: what a trash holds was thrown away already.
TEST(LeftoverSearch, NothingInsideATrashIsALeftover)
{
    Machine m;
    const QString inTrash = m.tree.mkdir(QStringLiteral("home/.local/share/Trash/files/cache"));
    m.file(QStringLiteral("home/.local/share/Trash/files/cache/Editor"), 300);
    m.file(QStringLiteral("home/.config/Editor.conf"), 40);
    const QString home = m.home();
    const QMap<QString, QString> xdg = {{"XDG_CACHE_HOME", inTrash}};
    // The cache location resolves inside the home trash, so its Editor entry is skipped and only
    // the config entry remains.
    expectItems(m.service(xdg).findRelatedFilesDetailed(app(QStringLiteral("Editor"))), {
        {home + "/.config/Editor.conf", AppFileType::Preference, SafetyLevel::Caution, 40},
    });
}
