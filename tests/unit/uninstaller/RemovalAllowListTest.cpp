#include "Services/Uninstaller/RemovalAllowList.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// A home that is no folder of the machine and lies outside the temporary
// folder, so the temporary root can never be what admits one of its paths.
const std::string home = "/srv/sandbox/home/ann";

RemovalAllowList::Environment environment(std::map<std::string, std::string> variables = {},
                                          std::string temp = "/tmp")
{
    RemovalAllowList::Environment env;
    env.home = home;
    env.variables = std::move(variables);
    env.tempFolder = std::move(temp);
    return env;
}

struct AllowCase
{
    std::string path;
    bool allowed;
    // Whether it may go to the Trash, where that differs from `allowed`.
    std::optional<bool> movable = {};
};

void expectCases(const RemovalAllowList &list, const std::vector<AllowCase> &cases)
{
    for (const AllowCase &c : cases) {
        EXPECT_EQ(list.isPathAllowed(c.path), c.allowed) << '"' << c.path << '"';
        EXPECT_EQ(list.mayMoveToTrash(c.path), c.movable.value_or(c.allowed)) << "to the Trash: \"" << c.path << '"';
    }
}

} // namespace

TEST(RemovalAllowList, TheExamplesAndTheEdgesOfEachRoot)
{
    const RemovalAllowList list(environment());
    expectCases(list, {
        // Allowed.
        {"/Applications/Foo.app", true},
        {home + "/Library/Caches/com.example.Foo", true},
        {"/private/tmp/foo", true},
        {"/private/var/folders/xy/T/foo", true},
        {home + "/Applications/Bob's Tool.app", true},
        {"/tmp/foo", true},
        {"/Applications/Foo.app/", true},
        {"/Applications/Foo.app/Contents/Info.plist", true},
        // The home Library's folders on a freedesktop system.
        {home + "/.config/x", true},
        {home + "/.cache/x", true},
        {home + "/.local/share/x", true},
        {home + "/.config/autostart/foo.desktop", true},
        // Refused.
        {"Applications/Foo.app", false},
        {"", false},
        {"/Applications/../etc", false},
        {"/Applications/Foo..app", false, true},
        {"/Applications/x/..", false},
        {"/Applications/x/../y", false},
        {"/Library/Caches/foo", false},
        {"/System/Applications/Calculator.app", false},
        {"/Users/Shared/Library/Logs/foo", false},
        {"/ApplicationsOld/x", false},
        {"/applications/Foo.app", false},
        {"/tmpx/a", false},
        {home + "/Documents/x", false},
        {home + "/.local/x", false},
        {home + "/.configx/x", false},
        // A root itself, however it is spelled.
        {"/Applications", false},
        {"/Applications/", false},
        {"/Applications//", false},
        {"/Applications/./", false},
        {"/Applications/.", false},
        {home + "/Library", false},
        {home + "/Library/", false},
        {home + "/Applications", false},
        {home + "/.config", false},
        {home + "/.local/share/", false},
        {"/private/tmp", false},
        {"/tmp", false},
        {"/tmp/", false},
        // The home trash and what holds it.
        {home + "/.local/share/Trash", false},
        {home + "/.local/share/Trash/", false},
        {home + "/.local/share/./Trash", false},
        {home + "/.local", false},
        {home, false},
        // What lies inside a trash: only Smart Clean empties one.
        {home + "/.local/share/Trash/files", false},
        {home + "/.local/share/Trash/info/x.trashinfo", false},
        {home + "/.local/share/Trash/files/Old.app", false},
        {home + "/.cache/.Trash-1000", false},
        {home + "/.cache/.Trash-1000/files/x", false},
        {home + "/.cache/.Trash/1000/files/x", false},
        {home + "/.local/share/TrashBin", true},
        {home + "/.cache/.Trash-x", true},
    });
}

TEST(RemovalAllowList, EachRefusedCharacterAndNulRefuseAnAllowedPath)
{
    const RemovalAllowList list(environment());
    ASSERT_TRUE(list.isPathAllowed("/Applications/Foo.app"));
    ASSERT_EQ(RemovalAllowList::refusedCharacters.size(), 17u);
    const std::string seventeen = {';', '|', '&', '$', '`', '(', ')', '{', '}', '<', '>', '\n', '\r', '*', '?', '"', '\\'};
    EXPECT_EQ(std::string(RemovalAllowList::refusedCharacters), seventeen);
    // They are refused before the administrator step only: the Trash takes
    // any name, and a NUL never names the file it seems to.
    for (const char c : seventeen) {
        EXPECT_FALSE(list.isPathAllowed(std::string("/Applications/Fo") + c + "o.app")) << int(c);
        EXPECT_FALSE(list.isPathAllowed(home + "/.cache/x" + c)) << int(c);
        EXPECT_TRUE(list.mayMoveToTrash(std::string("/Applications/Fo") + c + "o.app")) << int(c);
        EXPECT_TRUE(list.mayMoveToTrash(home + "/.cache/x" + c)) << int(c);
        EXPECT_FALSE(list.mayMoveToTrash(home + "/.cachex" + c)) << int(c);
    }
    EXPECT_FALSE(list.isPathAllowed(std::string("/Applications/Foo\0.app", 22)));
    EXPECT_FALSE(list.isPathAllowed(std::string("/Applications/Foo.app\0", 22)));
    EXPECT_FALSE(list.mayMoveToTrash(std::string("/Applications/Foo\0.app", 22)));
    EXPECT_FALSE(list.mayMoveToTrash(std::string("/Applications/Foo.app\0", 22)));
    // Quotes of the other kinds and spaces are a name's own business.
    EXPECT_TRUE(list.isPathAllowed("/Applications/It's Mine #1 [beta] ~.app"));
}

TEST(RemovalAllowList, TheTemporaryRootIsResolvedAndDroppedWhenItOpensTooMuch)
{
    // TMPDIR=/ would admit every path of the machine.
    const RemovalAllowList slash(environment({}, "/"));
    EXPECT_FALSE(slash.isPathAllowed("/etc/passwd"));
    EXPECT_FALSE(slash.isPathAllowed("/usr/bin/x"));
    EXPECT_TRUE(slash.isPathAllowed("/Applications/Foo.app"));
    for (const std::string &root : slash.roots())
        EXPECT_NE(root, "/");

    TestSupport::FixtureTree tree;
    const std::string real = QFile::encodeName(tree.mkdir(QStringLiteral("real-tmp"))).toStdString();
    const std::string link = QFile::encodeName(tree.symlink(QStringLiteral("real-tmp"), QStringLiteral("tmp-link"))).toStdString();
    // The root is the folder the link leads to, not the link's own text.
    const RemovalAllowList linked(environment({}, link));
    EXPECT_TRUE(linked.isPathAllowed(real + "/x"));
    EXPECT_FALSE(linked.isPathAllowed(link + "/x"));

    // A temporary folder that holds the home would admit all of the home.
    RemovalAllowList::Environment holding = environment({}, tree.path().toStdString());
    holding.home = real + "/home";
    const RemovalAllowList holds(holding);
    EXPECT_FALSE(holds.isPathAllowed(tree.path().toStdString() + "/other/x"));
    EXPECT_FALSE(holds.isPathAllowed(holding.home + "/Documents/x"));
    EXPECT_TRUE(holds.isPathAllowed(holding.home + "/.cache/x"));

    // A temporary folder that does not exist adds nothing.
    const RemovalAllowList missing(environment({}, "/nonexistent-tmp-folder"));
    EXPECT_FALSE(missing.isPathAllowed("/nonexistent-tmp-folder/x"));
}

TEST(RemovalAllowList, XdgFoldersCountOnlyStrictlyBelowTheHome)
{
    const RemovalAllowList list(environment({
        {"XDG_CONFIG_HOME", home + "/cfg/"},
        {"XDG_CACHE_HOME", "/var/cache/ann"},
        {"XDG_DATA_HOME", home + "/data"},
    }));
    expectCases(list, {
        {home + "/cfg/x", true},
        {home + "/cfg", false},
        // The variable names the config folder; ~/.config is just a folder.
        {home + "/.config/x", false},
        // Outside the home: the default stands in.
        {"/var/cache/ann/x", false},
        {home + "/.cache/x", true},
        {home + "/data/x", true},
        {home + "/data/Trash", false},
        {home + "/.local/share/Trash", false},
    });

    for (const std::string &value : {std::string("relative/cache"), home, std::string("/"), home + "/../bob/.cache"}) {
        const RemovalAllowList ignored(environment({{"XDG_CACHE_HOME", value}}));
        EXPECT_TRUE(ignored.isPathAllowed(home + "/.cache/x")) << value;
        EXPECT_FALSE(ignored.isPathAllowed(home + "/x")) << value;
        EXPECT_FALSE(ignored.isPathAllowed("/srv/sandbox/home/bob/.cache/x")) << value;
    }
}

TEST(RemovalAllowList, NoHomeMeansNoHomeRoots)
{
    for (const std::string &badHome : {std::string(), std::string("/"), std::string("home/ann")}) {
        RemovalAllowList::Environment env = environment();
        env.home = badHome;
        const RemovalAllowList list(env);
        EXPECT_FALSE(list.isPathAllowed("/Library/Caches/x")) << badHome;
        EXPECT_FALSE(list.isPathAllowed("/.cache/x")) << badHome;
        EXPECT_TRUE(list.isPathAllowed("/Applications/Foo.app")) << badHome;
    }
}

// A home that the user database names through a link (/home -> /var/home):
// the roots are where the links lead, since the helper compares resolved
// paths, and an XDG folder that a link leads out of the home adds no root.
TEST(RemovalAllowList, TheHomeAndItsXdgFoldersAreNamedWhereTheirLinksLead)
{
    TestSupport::FixtureTree tree;
    const auto bytes = [](const QString &path) { return QFile::encodeName(path).toStdString(); };
    const std::string real = bytes(tree.mkdir(QStringLiteral("var/home/ann")));
    tree.symlink(QStringLiteral("var/home"), QStringLiteral("home"));
    const std::string linked = bytes(tree.filePath(QStringLiteral("home/ann")));
    tree.mkdir(QStringLiteral("var/home/ann/data"));
    tree.mkdir(QStringLiteral("var/home/ann/stash"));
    tree.symlink(QStringLiteral("stash"), QStringLiteral("var/home/ann/.cache"));
    const std::string outside = bytes(tree.mkdir(QStringLiteral("outside")));
    tree.symlink(QString::fromStdString(outside), QStringLiteral("var/home/ann/.config"));

    RemovalAllowList::Environment env = environment({{"XDG_DATA_HOME", linked + "/data"}}, "/nonexistent-tmp-folder");
    env.home = linked;
    const RemovalAllowList list(env);
    expectCases(list, {
        {real + "/Library/Caches/x", true},
        {real + "/Applications/Foo.app", true},
        {real + "/data/x", true},
        {real + "/stash/x", true},
        // Spelled through a link: the helper refuses such a path anyway.
        {linked + "/Library/Caches/x", false},
        {linked + "/data/x", false},
        // ~/.config leads out of the home: no root stands for it.
        {real + "/.config/x", false},
        {outside + "/x", false},
        // The trash stays out, through the resolved data folder too.
        {real + "/data/Trash", false},
        {real + "/data", false},
        {real, false},
    });

    struct Resolved
    {
        std::string path;
        std::string expected;
    };
    for (const Resolved &r : std::vector<Resolved>{
             {linked + "/Library/Caches/x", real + "/Library/Caches/x"},
             {real + "/.cache/x", real + "/stash/x"},
             // The last name is named, never followed.
             {real + "/.cache", real + "/.cache"},
             {linked + "//.cache/", real + "/.cache"},
             // What does not exist yet keeps its names below what does.
             {linked + "/missing/deeper/x", real + "/missing/deeper/x"},
             {"/", "/"},
             {"relative/x", "relative/x"},
             {linked + "/../x", linked + "/../x"},
         })
        EXPECT_EQ(RemovalAllowList::withFolderResolved(r.path), r.expected) << r.path;
}
