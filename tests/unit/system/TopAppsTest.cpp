/*
 * Tests how RamBoosterService turns processes into application groups. resolveAppKey maps a
 * process's name and path to a group key, and resolveIcon and resolveDisplayName map that key, on
 * its own, to an icon and a shown name. getTopApps sums resident bytes per key, drops groups that
 * do not pass the floor, orders the groups and caps how many it returns. Every call here is static
 * and takes its input directly, so the tests share no state and can run in any order.
 */
#include "Services/System/RamBoosterService.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

// Fills in only pid, name, path and rss, leaving every other field at its default, so each test
// result depends on those four values alone.
RawProcessInfo process(const QString &name, const QString &path, quint64 rss = 0, qint32 pid = 1)
{
    RawProcessInfo p;
    p.pid = pid;
    p.name = name;
    p.path = path;
    p.rss = rss;
    return p;
}

} // namespace

TEST(RamBoosterService, GroupKeyIconAndDisplayName)
{
    // The process supplies name and path, and key is what resolveAppKey should return. Icon and
    // display are derived from that key, not from the process: a key that is in no table falls
    // back to "app.fill" and shows as itself.
    struct Case
    {
        const char *name;
        const char *path;
        const char *key;
        const char *icon;
        const char *display;
    };
    // The rows are grouped by the rule that decides them. A bundle path is matched without regard
    // to case and its name is recased word by word, keeping the whitespace and recasing non-ASCII
    // letters too ("ÉCOLE" becomes "École"). A helper with no path keeps its own name as its key
    // and is only renamed when displayed. "Utilities/terminal" keeps its prefix, so it misses the
    // "terminal" icon entry.
    const Case cases[] = {
        // Applications, their helpers and the name overrides.
        {"Safari", "/Applications/Safari.app/Contents/MacOS/Safari", "Safari", "safari", "Safari"},
        {"Google Chrome", "/Applications/Google Chrome.app/Contents/MacOS/Google Chrome", "Google Chrome",
         "app.fill", "Google Chrome"},
        {"Google Chrome Helper (Renderer)",
         "/Applications/Google Chrome.app/Contents/Frameworks/Google Chrome Framework.framework/Versions/1/"
         "Helpers/Google Chrome Helper (Renderer).app/Contents/MacOS/Google Chrome Helper (Renderer)",
         "Google Chrome", "app.fill", "Google Chrome"},
        {"plugin-container",
         "/Applications/Firefox Nightly.app/Contents/MacOS/plugin-container.app/Contents/MacOS/plugin-container",
         "Firefox", "globe", "Firefox"},
        {"plugin-container", "", "plugin-container", "app.fill", "Firefox"},
        {"Firefox GPU Helper", "", "Firefox GPU Helper", "app.fill", "Firefox"},
        {"Electron", "/Applications/Visual Studio Code.app/Contents/MacOS/Electron", "VS Code",
         "chevron.left.forwardslash.chevron.right", "VS Code"},
        {"Xcode", "/Applications/Xcode-beta.app/Contents/MacOS/Xcode", "Xcode", "hammer.fill", "Xcode"},
        {"Terminal", "/Applications/Utilities/Terminal.app/Contents/MacOS/Terminal", "Utilities/terminal",
         "app.fill", "Utilities/terminal"},
        {"Mail", "/System/Applications/Mail.app/Contents/MacOS/Mail", "Mail", "envelope.fill", "Mail"},
        {"x", "/APPLICATIONS/zoom.US.APP", "Zoom.us", "video.fill", "Zoom.us"},
        {"x", "/Applications/my  cool\tAPP.app/Contents/MacOS/x", "My  Cool\tApp", "app.fill", "My  Cool\tApp"},
        {"x", "/Applications/ÉCOLE.app/Contents/MacOS/x", "École", "app.fill", "École"},
        // Under /Applications/ without ".app": the later rules decide.
        {"tool", "/Applications/tool/bin/tool", "tool", "app.fill", "tool"},
        {"node", "/Applications/homebrew/bin/node", "Node.js", "cube.fill", "Node.js"},
        // Build products keep their case.
        {"mytool", "/Users/me/Library/Developer/Xcode/DerivedData/Proj-abc/Build/Products/Debug/MyTool", "MyTool",
         "app.fill", "MyTool"},
        // Package-manager tools.
        {"node", "/opt/homebrew/bin/node", "Node.js", "cube.fill", "Node.js"},
        {"NODE", "/opt/homebrew/Cellar/node/21.0/bin/node", "Node.js", "cube.fill", "Node.js"},
        {"python3", "/opt/homebrew/Cellar/python@3.12/3.12.1/bin/python3", "python3", "app.fill", "python3"},
        // System paths, ahead of the name rules.
        {"trustd", "/usr/libexec/trustd", "Linux System", "gearshape.fill", "Linux System"},
        {"Dock", "/System/Library/CoreServices/Dock.app/Contents/MacOS/Dock", "Linux System", "gearshape.fill",
         "Linux System"},
        {"launchd", "/sbin/launchd", "Linux System", "gearshape.fill", "Linux System"},
        {"sshd", "/usr/sbin/sshd", "Linux System", "gearshape.fill", "Linux System"},
        // Names.
        {"WindowServer", "", "WindowServer", "display", "WindowServer"},
        {"kernel", "", "Kernel", "app.fill", "Kernel"},
        {"launchd", "", "launchd", "app.fill", "launchd"},
        {"loginwindow", "", "loginwindow", "app.fill", "loginwindow"},
        {"Finder", "", "Finder", "folder.fill", "Finder"},
        {"Dock", "", "Dock", "app.fill", "Dock"},
        {"openclaw-gateway", "/usr/local/bin/openclaw-gateway", "OpenClaw", "cpu", "OpenClaw"},
        // Developer tools.
        {"clang", "/Library/Developer/CommandLineTools/usr/bin/clang", "Developer Tools", "hammer.fill",
         "Developer Tools"},
        {"cc1", "/opt/toolchains/gcc/bin/cc1", "Developer Tools", "hammer.fill", "Developer Tools"},
        // Everything else by name, case kept; the tables compare lower case.
        {"Slack", "/usr/lib/slack/slack", "Slack", "message.fill", "Slack"},
        {"python3", "/usr/bin/python3", "python3", "app.fill", "python3"},
        {"kworker/0:1", "", "kworker/0:1", "app.fill", "kworker/0:1"},
    };
    for (const Case &c : cases) {
        // Shows which row failed, because a single test runs every row.
        SCOPED_TRACE(std::string(c.name) + " @ " + c.path);
        // The key comes from the process, and the icon and display name come from that key alone,
        // which checks the chain as callers use it.
        const QString key = RamBoosterService::resolveAppKey(process(QString::fromUtf8(c.name), QString::fromUtf8(c.path)));
        EXPECT_EQ(key, QString::fromUtf8(c.key));
        EXPECT_EQ(RamBoosterService::resolveIcon(key), QString::fromUtf8(c.icon));
        EXPECT_EQ(RamBoosterService::resolveDisplayName(key), QString::fromUtf8(c.display));
    }
}

TEST(RamBoosterService, IconTableIsComplete)
{
    // The keys are lower case here; the loop below looks each one up in upper case.
    const std::pair<const char *, const char *> table[] = {
        {"firefox", "globe"}, {"safari", "safari"}, {"chrome", "globe"},
        {"vs code", "chevron.left.forwardslash.chevron.right"}, {"cursor", "chevron.left.forwardslash.chevron.right"},
        {"developer tools", "hammer.fill"}, {"linux system", "gearshape.fill"}, {"windowserver", "display"},
        {"finder", "folder.fill"}, {"mail", "envelope.fill"}, {"messages", "message.fill"}, {"music", "music.note"},
        {"photos", "photo.fill"}, {"calendar", "calendar"}, {"notes", "note.text"}, {"terminal", "terminal.fill"},
        {"xcode", "hammer.fill"}, {"node.js", "cube.fill"}, {"openclaw", "cpu"}, {"docker", "cube.box.fill"},
        {"slack", "message.fill"}, {"discord", "bubble.left.fill"}, {"zoom.us", "video.fill"},
        {"spotify", "music.note"}, {"figma", "paintbrush.fill"}, {"android", "robot"},
    };
    for (const auto &[key, icon] : table) {
        // Looking up the upper-cased key proves that resolveIcon compares without regard to case,
        // and that every entry in this table is reachable.
        EXPECT_EQ(RamBoosterService::resolveIcon(QString::fromLatin1(key).toUpper()), QLatin1String(icon)) << key;
    }
    // A key that only contains a table word still gets the default icon, so the lookup matches
    // whole keys, not substrings.
    EXPECT_EQ(RamBoosterService::resolveIcon(QStringLiteral("Google Chrome")), QStringLiteral("app.fill"));
    // The display-name lookup also ignores case and returns the table's own spelling.
    EXPECT_EQ(RamBoosterService::resolveDisplayName(QStringLiteral("LINUX SYSTEM")), QStringLiteral("Linux System"));
    // A key found in no table is returned unchanged as its display name.
    EXPECT_EQ(RamBoosterService::resolveDisplayName(QStringLiteral("Something")), QStringLiteral("Something"));
}

TEST(RamBoosterService, TopAppsFloorIsStrict)
{
    // Three processes of one group totalling exactly 5,000,000 bytes are left
    // out; one byte more is listed.
    const QList<RawProcessInfo> processes = {
        process("a", "", 2'000'000, 10), process("a", "", 2'000'000, 11), process("a", "", 1'000'000, 12),
        process("b", "", 5'000'001, 20),
    };
    // Group "a" sums to 2,000,000 + 2,000,000 + 1,000,000 = 5,000,000, which equals the floor and
    // is dropped. "b" has 5,000,001 and is kept.
    const QList<AppMemoryInfo> apps = RamBoosterService::getTopApps(12, processes);
    ASSERT_EQ(apps.size(), 1);
    EXPECT_EQ(apps[0].name, QStringLiteral("b"));
    EXPECT_EQ(apps[0].totalRSS, 5'000'001u);
    EXPECT_EQ(apps[0].processCount, 1);
    // A group built from processes without a path carries no bundle identifier.
    EXPECT_FALSE(apps[0].bundleID);
}

TEST(RamBoosterService, TopAppsOrderGroupsAndLimit)
{
    const QString ff = QStringLiteral("/Applications/Firefox.app/Contents/MacOS/firefox");
    // The three processes sharing path ff form one group. The bare "plugin-container" forms its
    // own group, and "small" (100 bytes) falls under the floor.
    const QList<RawProcessInfo> processes = {
        process("tie-first", "", 6'000'000, 1),
        process("firefox", ff, 3'000'000, 2),
        process("plugin-container", "", 7'000'000, 3),
        process("tie-second", "", 6'000'000, 4),
        process("firefox", ff, 9'000'000, 5),
        process("firefox", ff, 3'000'000, 6),
        process("small", "", 100, 7),
    };
    const QList<AppMemoryInfo> apps = RamBoosterService::getTopApps(12, processes);
    // Four groups: two that both show the same name, plus the two ties. "small" does not appear.
    ASSERT_EQ(apps.size(), 4);

    EXPECT_EQ(apps[0].name, QStringLiteral("Firefox"));
    EXPECT_EQ(apps[0].icon, QStringLiteral("globe"));
    // 9,000,000 + 3,000,000 + 3,000,000 = 15,000,000 bytes across three processes.
    EXPECT_EQ(apps[0].totalRSS, 15'000'000u);
    EXPECT_EQ(apps[0].processCount, 3);
    // Most resident first; equal sizes keep list order.
    QList<qint32> pids;
    for (const RawProcessInfo &p : apps[0].processes)
        pids.append(p.pid);
    // Pid 5 leads with 9,000,000. Pids 2 and 6 hold 3,000,000 each and stay in input order, so the
    // sort inside a group is stable.
    EXPECT_EQ(pids, (QList<qint32>{5, 2, 6}));

    // "plugin-container" is its own group although it is shown as Firefox.
    EXPECT_EQ(apps[1].name, QStringLiteral("Firefox"));
    // Its key is its own name, which has no icon entry, so it gets the default icon even though it
    // shows the same name as group 0.
    EXPECT_EQ(apps[1].icon, QStringLiteral("app.fill"));
    EXPECT_EQ(apps[1].totalRSS, 7'000'000u);

    // Equal totals keep the order in which the groups first appear.
    EXPECT_EQ(apps[2].name, QStringLiteral("tie-first"));
    EXPECT_EQ(apps[3].name, QStringLiteral("tie-second"));

    // Every record is new.
    QSet<QUuid> ids;
    // Two calls of four records each give eight distinct ids, so getTopApps makes a new QUuid for
    // each record on each call and never reuses one.
    for (const AppMemoryInfo &a : apps)
        ids.insert(a.id);
    for (const AppMemoryInfo &a : RamBoosterService::getTopApps(12, processes))
        ids.insert(a.id);
    EXPECT_EQ(ids.size(), 8);

    // The limit keeps the two largest totals after sorting, not the first two groups seen.
    const QList<AppMemoryInfo> two = RamBoosterService::getTopApps(2, processes);
    ASSERT_EQ(two.size(), 2);
    EXPECT_EQ(two[0].totalRSS, 15'000'000u);
    EXPECT_EQ(two[1].totalRSS, 7'000'000u);
    // A limit of zero or below yields nothing rather than being treated as "no limit".
    EXPECT_TRUE(RamBoosterService::getTopApps(0, processes).isEmpty());
    EXPECT_TRUE(RamBoosterService::getTopApps(-3, processes).isEmpty());
    // An empty input list yields an empty result.
    EXPECT_TRUE(RamBoosterService::getTopApps(12, QList<RawProcessInfo>{}).isEmpty());
}
