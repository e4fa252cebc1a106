/*
 * Tests how Library-style home paths such as ~/Library/Caches are mapped to the desktop's folders,
 * and the guards that protect scans. A table drives HomeFolders::resolve through the default
 * locations, the XDG base variables (including values it must ignore) and entries read from
 * user-dirs.dirs. parseUserDirs is fed a real file and a hostile one. HomeFolderGuards is checked
 * on removing nested start folders, on a real directory walk, and on recognising a trash folder by
 * its identity rather than by the path used to reach it. Each case builds its own FixtureTree with
 * an explicit Environment, so the process environment never affects the result.
 */
#include "Platform/HomeFolders.h"

#include "TestSupport.h"

#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

using namespace std::literals;

using TestSupport::FixtureTree;

namespace {

// "$H" stands for the fixture home, "$T" for the fixture tree around it.
QString expand(QString text, const FixtureTree &tree)
{
    // Example: with the tree at /tmp/t, "$H/.cache" becomes "/tmp/t/home/.cache" and "$T/conf"
    // becomes "/tmp/t/conf".
    return text.replace(QLatin1String("$H"), tree.filePath(QStringLiteral("home")))
        .replace(QLatin1String("$T"), tree.path());
}

QByteArray readFixture(const QString &name)
{
    // EXPECT rather than ASSERT, so a missing fixture yields empty bytes and the calling test
    // fails on its own comparison.
    QFile file(TestSupport::fixturePath(QStringLiteral("homefolders/") + name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(file.fileName());
    return file.readAll();
}

// One row of the resolve table. The strings are narrow literals that the loop converts to QString.
struct ResolveCase
{
    const char *name;
    // Pairs of variable name and value, placed into Environment::variables rather than the process
    // environment.
    QList<std::pair<const char *, const char *>> variables; // values through expand()
    const char *userDirs; // written where the config folder resolves; nullptr: no file
    const char *path;
    // nullopt means resolve must return no value at all, which is the outcome when a user-dirs
    // entry points at the home or the root.
    std::optional<const char *> expected; // through expand(); nullopt: missing
};

} // namespace

TEST(HomeFolders, ResolvesTheHomeFoldersByTheTable)
{
    // The rules shown: a mapped folder keeps the rest of its path, and a trailing slash is
    // dropped. A base variable is honoured only when it is absolute and lies strictly below
    // neither the home nor above it. A browser folder moves to its own location but follows the
    // cache variable. A lookalike name such as CachesOld stays literal.
    const QList<ResolveCase> cases = {
        // Defaults, with no XDG variable and no user-dirs.dirs.
        {"caches keep their tail", {}, nullptr, "~/Library/Caches/Foo/Bar", "$H/.cache/Foo/Bar"},
        {"preferences", {}, nullptr, "~/Library/Preferences", "$H/.config"},
        {"application support", {}, nullptr, "~/Library/Application Support/Foo", "$H/.local/share/Foo"},
        {"launch agents", {}, nullptr, "~/Library/LaunchAgents/a.plist", "$H/.config/autostart/a.plist"},
        {"trailing slash", {}, nullptr, "~/Library/Caches/", "$H/.cache"},
        {"desktop by name", {}, nullptr, "~/Desktop", "$H/Desktop"},
        {"downloads by name", {}, nullptr, "~/Downloads/a.zip", "$H/Downloads/a.zip"},
        {"movies are videos", {}, nullptr, "~/Movies", "$H/Videos"},
        {"home trash", {}, nullptr, "~/.Trash", "$H/.local/share/Trash/files"},
        {"in the home trash", {}, nullptr, "~/.Trash/old.txt", "$H/.local/share/Trash/files/old.txt"},
        // The browser folders, where Linux browsers keep them.
        {"chrome cache", {}, nullptr, "~/Library/Caches/Google/Chrome", "$H/.cache/google-chrome"},
        {"chrome profile cache", {}, nullptr, "~/Library/Application Support/Google/Chrome/Default/Cache",
         "$H/.cache/google-chrome/Default/Cache"},
        {"firefox cache", {}, nullptr, "~/Library/Caches/Firefox", "$H/.cache/mozilla/firefox"},
        {"firefox profiles", {}, nullptr, "~/Library/Application Support/Firefox/Profiles", "$H/.mozilla/firefox"},
        {"edge cache", {}, nullptr, "~/Library/Caches/Microsoft Edge", "$H/.cache/microsoft-edge"},
        {"below a browser folder", {}, nullptr, "~/Library/Caches/Firefox/a/b", "$H/.cache/mozilla/firefox/a/b"},
        {"browser caches follow the cache variable", {{"XDG_CACHE_HOME", "$T/cache"}}, nullptr,
         "~/Library/Application Support/Google/Chrome/Default/Cache", "$T/cache/google-chrome/Default/Cache"},
        {"firefox profiles stay in the home", {{"XDG_DATA_HOME", "$T/data"}}, nullptr,
         "~/Library/Application Support/Firefox/Profiles", "$H/.mozilla/firefox"},
        {"safari's cache is a cache like any other", {}, nullptr, "~/Library/Caches/com.apple.Safari",
         "$H/.cache/com.apple.Safari"},
        {"safari's storage stays literal", {}, nullptr, "~/Library/Safari/LocalStorage", "$H/Library/Safari/LocalStorage"},
        {"the rest of chrome's folder", {}, nullptr, "~/Library/Application Support/Google/Chrome",
         "$H/.local/share/Google/Chrome"},
        {"a browser lookalike", {}, nullptr, "~/Library/Caches/FirefoxNightly", "$H/.cache/FirefoxNightly"},
        // Literal: unmapped folders, lookalikes, the home, other paths.
        {"logs stay literal", {}, nullptr, "~/Library/Logs", "$H/Library/Logs"},
        {"a lookalike name", {}, nullptr, "~/Library/CachesOld", "$H/Library/CachesOld"},
        {"the library", {}, nullptr, "~/Library", "$H/Library"},
        {"the home", {}, nullptr, "~", "$H"},
        {"outside the home", {}, nullptr, "/Applications", "/Applications"},
        {"another user's home", {}, nullptr, "~root/x", "~root/x"},
        // Each base variable.
        {"cache variable", {{"XDG_CACHE_HOME", "$T/cache"}}, nullptr, "~/Library/Caches/x", "$T/cache/x"},
        {"config variable", {{"XDG_CONFIG_HOME", "$T/conf/"}}, nullptr, "~/Library/Preferences/p", "$T/conf/p"},
        {"autostart follows config", {{"XDG_CONFIG_HOME", "$T/conf"}}, nullptr, "~/Library/LaunchAgents", "$T/conf/autostart"},
        {"data variable", {{"XDG_DATA_HOME", "$T/data"}}, nullptr, "~/Library/Application Support", "$T/data"},
        {"trash follows data", {{"XDG_DATA_HOME", "$T/data"}}, nullptr, "~/.Trash", "$T/data/Trash/files"},
        // Values the rules ignore.
        {"relative value", {{"XDG_CACHE_HOME", "cache"}}, nullptr, "~/Library/Caches", "$H/.cache"},
        {"empty value", {{"XDG_DATA_HOME", ""}}, nullptr, "~/Library/Application Support", "$H/.local/share"},
        {"cache is the home", {{"XDG_CACHE_HOME", "$H"}}, nullptr, "~/Library/Caches", "$H/.cache"},
        {"cache is the home, spelt loosely", {{"XDG_CACHE_HOME", "$H/./"}}, nullptr, "~/Library/Caches", "$H/.cache"},
        {"data above the home", {{"XDG_DATA_HOME", "$T"}}, nullptr, "~/.Trash", "$H/.local/share/Trash/files"},
        {"config is the root", {{"XDG_CONFIG_HOME", "/"}}, nullptr, "~/Library/Preferences", "$H/.config"},
        // user-dirs.dirs.
        {"$HOME form", {}, "XDG_VIDEOS_DIR=\"$HOME/Videos\"\n", "~/Movies/Clips/a.mov", "$H/Videos/Clips/a.mov"},
        {"absolute form", {}, "XDG_DOWNLOAD_DIR=\"/srv/incoming\"\n", "~/Downloads/a", "/srv/incoming/a"},
        {"localised name", {}, "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", "~/Documents", "$H/Dokumente"},
        {"desktop is the home", {}, "XDG_DESKTOP_DIR=\"$HOME\"\n", "~/Desktop", std::nullopt},
        {"below a missing desktop", {}, "XDG_DESKTOP_DIR=\"$HOME/\"\n", "~/Desktop/a.txt", std::nullopt},
        {"music is the root", {}, "XDG_MUSIC_DIR=\"/\"\n", "~/Music", std::nullopt},
        {"other entries untouched", {}, "XDG_DESKTOP_DIR=\"$HOME\"\n", "~/Pictures", "$H/Pictures"},
        {"relative entry ignored", {}, "XDG_PICTURES_DIR=\"Bilder\"\n", "~/Pictures", "$H/Pictures"},
        {"read from the config variable", {{"XDG_CONFIG_HOME", "$T/conf"}}, "XDG_MUSIC_DIR=\"$HOME/Musik\"\n",
         "~/Music", "$H/Musik"},
    };

    // A fresh tree for every case, so a user-dirs.dirs written for one case can never be read by
    // the next.
    for (const ResolveCase &c : cases) {
        SCOPED_TRACE(c.name);
        FixtureTree tree;
        tree.mkdir(QStringLiteral("home"));
        HomeFolders::Environment env;
        env.home = tree.filePath(QStringLiteral("home"));
        for (const auto &[name, value] : c.variables)
            env.variables.insert(QString::fromLatin1(name), expand(QString::fromUtf8(value), tree));
        if (c.userDirs) {
            // The file is placed wherever this same environment's config folder resolves. For the
            // "read from the config variable" case that is $T/conf, not $H/.config.
            const QString config = HomeFolders(env).configHome();
            ASSERT_TRUE(config.startsWith(tree.path()));
            // tree.write takes a tree-relative path. Example: tree /tmp/t and config
            // /tmp/t/home/.config give "home/.config/user-dirs.dirs".
            tree.write(config.mid(tree.path().size() + 1) + QStringLiteral("/user-dirs.dirs"), c.userDirs);
        }

        // A new HomeFolders is built after the file exists, from the same environment.
        const std::optional<QString> got = HomeFolders(env).resolve(QString::fromUtf8(c.path));
        if (c.expected) {
            ASSERT_TRUE(got.has_value());
            EXPECT_EQ(*got, expand(QString::fromUtf8(*c.expected), tree)) << qPrintable(*got);
        } else {
            EXPECT_FALSE(got.has_value()) << qPrintable(got.value_or(QString()));
        }
    }
}

TEST(HomeFolders, ReadsAUserDirsFileAsTheDesktopWritesIt)
{
    // The home is passed explicitly, so $HOME in the fixture expands to /home/anna. Keys come back
    // without the XDG_ prefix and the _DIR suffix.
    const QMap<QString, QString> dirs = HomeFolders::parseUserDirs(readFixture(QStringLiteral("user-dirs.dirs-real")),
                                                                   QStringLiteral("/home/anna"));
    const QMap<QString, QString> expected = {
        {QStringLiteral("DESKTOP"), QStringLiteral("/home/anna/Schreibtisch")},
        {QStringLiteral("DOWNLOAD"), QStringLiteral("/home/anna/Downloads")},
        {QStringLiteral("TEMPLATES"), QStringLiteral("/home/anna/Vorlagen")},
        {QStringLiteral("PUBLICSHARE"), QStringLiteral("/home/anna/\u00D6ffentlich")},
        {QStringLiteral("DOCUMENTS"), QStringLiteral("/home/anna/Dokumente")},
        {QStringLiteral("MUSIC"), QStringLiteral("/home/anna/Musik")},
        {QStringLiteral("PICTURES"), QStringLiteral("/home/anna/Bilder")},
        {QStringLiteral("VIDEOS"), QStringLiteral("/home/anna/Videos")},
    };
    EXPECT_EQ(dirs, expected);
}

TEST(HomeFolders, SkipsEveryLineOfAHostileUserDirsFile)
{
    // Every line before the comment is rejected: no quotes, a relative value, an unclosed quote,
    // $HOMEX instead of $HOME, text after the closing quote, a lower-case name, an empty name, no
    // _DIR suffix, a value that neither starts with $HOME nor with /, invalid UTF-8, an embedded
    // NUL and a trailing lone backslash.
    const std::string_view bytes =
        "XDG_DESKTOP_DIR=$HOME/Unquoted\n"
        "XDG_DOCUMENTS_DIR=\"Relative\"\n"
        "XDG_MUSIC_DIR=\"$HOME/Unclosed\n"
        "XDG_PICTURES_DIR=\"$HOMEX/Pictures\"\n"
        "XDG_DESKTOP_DIR=\"$HOME/Desk\" trailing\n"
        "xdg_download_dir=\"$HOME/lower\"\n"
        "XDG__DIR=\"/empty-name\"\n"
        "XDG_DOCUMENTS=\"/no-suffix\"\n"
        "XDG_DOCUMENTS_DIR=\"$(rm -rf ~)\"\n"
        "XDG_PICTURES_DIR=\"/bad\xff\xfe\"\n"
        "XDG_TEMPLATES_DIR=\"$HOME/nul\0x\"\n"
        "XDG_MUSIC_DIR=\"$HOME/ends-in-backslash\\\n"
        // Accepted, in the file's own forms:
        "  XDG_VIDEOS_DIR = \"$HOME/My \\\"Films\\\" \\\\ $(id)\"  # kept\r\n"
        "XDG_DOWNLOAD_DIR=\"$HOME/./in/../Incoming/\"\n"
        "XDG_PUBLICSHARE_DIR=\"$HOME/First\"\n"
        "XDG_PUBLICSHARE_DIR=\"$HOME/Second\"\n"
        "XDG_DESKTOP_DIR=\"$HOME\""sv;
    // Built with an explicit size so the embedded NUL and everything after it stay in the bytes.
    // The const char* constructor would stop at the NUL.
    const QByteArray hostile(bytes.data(), qsizetype(bytes.size()));
    ASSERT_TRUE(hostile.contains('\0'));
    // The home ends in a slash here, yet the DESKTOP entry of bare $HOME still yields /home/u.
    const QMap<QString, QString> dirs = HomeFolders::parseUserDirs(hostile, QStringLiteral("/home/u/"));
    // The accepted lines show the allowed forms. Surrounding blanks, spaces around =, a trailing #
    // comment and CRLF are allowed. Escaped quotes and backslashes are unescaped, and $(id) is
    // kept as plain text. Dot segments and a trailing slash are normalised, and a repeated name
    // keeps its last value.
    const QMap<QString, QString> expected = {
        {QStringLiteral("VIDEOS"), QStringLiteral("/home/u/My \"Films\" \\ $(id)")},
        {QStringLiteral("DOWNLOAD"), QStringLiteral("/home/u/Incoming")},
        {QStringLiteral("PUBLICSHARE"), QStringLiteral("/home/u/Second")},
        {QStringLiteral("DESKTOP"), QStringLiteral("/home/u")},
    };
    EXPECT_EQ(dirs, expected);

    // Nothing of it at all, and a file far beyond any real one.
    EXPECT_TRUE(HomeFolders::parseUserDirs(QByteArray(), QStringLiteral("/home/u")).isEmpty());
    // Two hundred thousand quote characters with no valid entry in them must still give an empty
    // map.
    EXPECT_TRUE(HomeFolders::parseUserDirs(QByteArray(200000, '"'), QStringLiteral("/home/u")).isEmpty());
}

// Later folders survive only if no kept folder contains them or equals them.
TEST(HomeFolderGuards, DropsStartFoldersThatWouldListAFileTwice)
{
    struct Case
    {
        const char *name;
        QStringList in;
        QStringList out;
    };
    // Survivors keep their input order. Paths are compared after normalising, and by whole
    // components, so /h/Doc does not contain /h/Documents. A later ancestor removes descendants
    // that came before it.
    const QList<Case> cases = {
        {"nested after", {"/h/Documents", "/h/Documents/Music", "/h/Downloads"}, {"/h/Documents", "/h/Downloads"}},
        {"nested before", {"/h/Documents/Music", "/h/Downloads", "/h/Documents"}, {"/h/Downloads", "/h/Documents"}},
        {"equal, spelt apart", {"/h/Music/", "/h/Pictures", "/h/./Music"}, {"/h/Music", "/h/Pictures"}},
        {"a shared prefix is not nesting", {"/h/Doc", "/h/Documents"}, {"/h/Doc", "/h/Documents"}},
        {"the home holds all", {"/h/Desktop", "/h"}, {"/h"}},
        {"the root holds all", {"/srv", "/", "/h"}, {"/"}},
        {"nothing", {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HomeFolderGuards::withoutNested(c.in), c.out);
    }
}

TEST(HomeFolderGuards, MusicInsideDocumentsIsWalkedOnce)
{
    FixtureTree tree;
    // mkdir returns the absolute path that is used as the home.
    const QString home = tree.mkdir(QStringLiteral("home"));
    tree.write(QStringLiteral("home/.config/user-dirs.dirs"), "XDG_MUSIC_DIR=\"$HOME/Documents/Music\"\n");
    tree.write(QStringLiteral("home/Documents/letter.txt"), "l");
    tree.write(QStringLiteral("home/Documents/Music/song.ogg"), "s");
    tree.write(QStringLiteral("home/Downloads/setup.zip"), "z");

    // No variables, so the config folder is home/.config, where the user-dirs file above was
    // written.
    const HomeFolders folders({home, {}});
    QStringList starts;
    for (const char *path : {"~/Documents", "~/Music", "~/Downloads"})
        starts.append(*folders.resolve(QString::fromLatin1(path)));
    ASSERT_EQ(starts.at(1), home + QStringLiteral("/Documents/Music"));

    QStringList listed;
    // Without withoutNested, both the Documents start and the Music start would list song.ogg, and
    // it would appear twice.
    for (const QString &start : HomeFolderGuards::withoutNested(starts)) {
        QDirIterator it(start, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            listed.append(it.next().mid(home.size() + 1));
    }
    listed.sort();
    EXPECT_EQ(listed, (QStringList{"Documents/Music/song.ogg", "Documents/letter.txt", "Downloads/setup.zip"}));
}

TEST(HomeFolderGuards, TellATrashByItsFoldersWhateverPathLeadsThere)
{
    // The data folder is reached through a link; other links lead into the
    // home trash's files, into the trash itself and into a topdir trash.
    FixtureTree tree;
    const QString home = tree.mkdir(QStringLiteral("home"));
    tree.mkdir(QStringLiteral("data/Trash/files/old/inner"));
    tree.write(QStringLiteral("data/Trash/info/old.trashinfo"));
    tree.mkdir(QStringLiteral("data/TrashCan/x"));
    // A top-level trash named .Trash-1000 on another folder, reached later only through vollink.
    tree.mkdir(QStringLiteral("vol/.Trash-1000/files/thrown"));
    tree.symlink(tree.filePath(QStringLiteral("data")), QStringLiteral("datalink"));
    tree.symlink(tree.filePath(QStringLiteral("data/Trash/files")), QStringLiteral("cachelink"));
    tree.symlink(tree.filePath(QStringLiteral("data/Trash")), QStringLiteral("trashlink"));
    tree.symlink(tree.filePath(QStringLiteral("vol/.Trash-1000/files")), QStringLiteral("vollink"));
    // The data variable points at a link, so homeTrash is reached through datalink. The identity
    // must still match paths spelt through data.
    const HomeFolders folders({home, {{QStringLiteral("XDG_DATA_HOME"), tree.filePath(QStringLiteral("datalink"))}}});
    const TrashIdentity trash = TrashIdentity::of(folders.homeTrash());

    struct Case
    {
        const char *path; // through expand()
        bool isOrHolds;
        bool isIn;
    };
    // isOrHoldsTrash is true for the trash, its info and files folders, and any folder above the
    // trash. isInTrash is true for the trash and everything below it, even for entries that do not
    // exist. The links themselves, the TrashCan lookalike and the home are neither.
    const QList<Case> cases = {
        {"$T/datalink/Trash", true, true},
        {"$T/data/Trash", true, true},
        {"$T/data/Trash/info", true, true},
        {"$T/data/Trash/files", true, true},
        {"$T/data", true, false},
        {"$T/data/Trash/files/old", false, true},
        {"$T/data/Trash/info/old.trashinfo", false, true},
        {"$T/data/Trash/files/old/inner", false, true},
        {"$T/data/Trash/files/gone/deeper", false, true}, // missing: still where it would be
        {"$T/cachelink/old", false, true},
        {"$T/trashlink/files/old", false, true},
        {"$T/vollink/thrown", false, true},
        {"$T/vol", true, false},
        // A link is a link: moving it takes nothing out of the trash.
        {"$T/cachelink", false, false},
        {"$T/trashlink", false, false},
        {"$T/data/TrashCan", false, false},
        {"$T/data/TrashCan/x", false, false},
        {"$H", false, false},
    };
    for (const Case &c : cases) {
        const QString path = expand(QString::fromLatin1(c.path), tree);
        EXPECT_EQ(HomeFolderGuards::isOrHoldsTrash(path, trash), c.isOrHolds) << c.path;
        EXPECT_EQ(HomeFolderGuards::isInTrash(path, trash), c.isIn) << c.path;
        // touchesTrash is checked as the OR of the other two guards on every row.
        EXPECT_EQ(HomeFolderGuards::touchesTrash(path, trash), c.isOrHolds || c.isIn) << c.path;
    }
}

TEST(HomeFolderGuards, KnowsWhatIsOrHoldsATrash)
{
    FixtureTree tree;
    const QString home = tree.mkdir(QStringLiteral("home"));
    // The cache variable points outside the home, so the cache folder here is only a folder that
    // holds top-level trash names.
    const HomeFolders folders({home, {{QStringLiteral("XDG_CACHE_HOME"), tree.filePath(QStringLiteral("cache"))}}});
    tree.mkdir(QStringLiteral("home/.local/share/Trash/files/old"));
    tree.mkdir(QStringLiteral("cache/.Trash-1000/files"));
    tree.mkdir(QStringLiteral("cache/.Trash/1000"));
    tree.mkdir(QStringLiteral("cache/.Trash-abc"));
    tree.mkdir(QStringLiteral("cache/app"));
    tree.mkdir(QStringLiteral("cache/mounted/.Trash-1000"));
    // The link leads to a folder holding a trash, but the row for it expects false because links
    // are not followed.
    tree.symlink(tree.filePath(QStringLiteral("cache/mounted")), QStringLiteral("cache/link"));

    struct Case
    {
        const char *path; // through expand()
        bool trash;
    };
    // The home and .local/share count because they contain the home trash. .Trash-1000 and .Trash
    // count, but .Trash-abc and a bare .Trash- do not. A folder that does not exist counts as
    // neither.
    const QList<Case> cases = {
        {"$H/.local/share/Trash", true},
        {"$H/.local/share/Trash/", true},
        {"$H/.local/share", true},
        {"$H", true},
        {"$H/.local/share/Trash/files/old", false}, // an item in the trash, which the Trash target empties
        {"$T/cache/.Trash-1000", true},
        {"$T/cache/.Trash", true},
        {"$T/cache/.Trash-abc", false},
        {"$T/cache/.Trash-", false},
        {"$T/cache", true},          // a filesystem's top: its trash lies inside
        {"$T/cache/mounted", true},
        {"$T/cache/link", false},    // a link is never followed
        {"$T/cache/app", false},
        {"$T/cache/gone", false},
    };
    for (const Case &c : cases) {
        const QString path = expand(QString::fromLatin1(c.path), tree);
        EXPECT_EQ(HomeFolderGuards::isOrHoldsTrash(path, TrashIdentity::of(folders.homeTrash())), c.trash) << qPrintable(path);
    }
}
