#include "RealAppsPage.h"
#include "UninstallerFixture.h"

#include <QDirIterator>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace UninstallerTest;

// In the folders every program shares (~/.config, ~/.cache, ~/.local/share,
// autostart) an uninstall takes only what is surely the application's:
// entries named exactly like it. Anything else whose name merely contains a
// term stays there and stays listed; elsewhere every match goes, as before.
namespace {

enum class Expect { None, Loose, Exact };

struct Case
{
    QString entry;
    Expect expect;
};

struct AppCases
{
    QString name;
    std::optional<QString> identifier;
    QList<Case> cases;
};

const QList<AppCases> kTable = {
    {"R", std::nullopt, {
        {"R", Expect::Exact},
        {"R.log", Expect::Exact},
        {"R.conf", Expect::Exact},
        {"R.desktop", Expect::Exact},
        {"r.LOG", Expect::Exact},          // letter case never counts
        {"R.mp3", Expect::Exact},          // digits may join a letter
        {"R.abcdefghij", Expect::Exact},   // ten characters
        {"R.abcdefghijk", Expect::Loose},  // eleven
        {"R.2", Expect::Loose},            // no letter
        {"R.tar.gz", Expect::Loose},
        {"R.log.1", Expect::Loose},
        {"R.", Expect::Loose},
        {".R", Expect::Loose},
        {"R.log~", Expect::Loose},
        {"keyrings", Expect::Loose},
        {"google-chrome", Expect::Loose},
        {"user-dirs.dirs", Expect::Loose},
        {"monitors.xml", Expect::Loose},
        {"recently-used.xbel", Expect::Loose},
        {"xfce4", Expect::None},
    }},
    {"Cat", std::nullopt, {{"applications", Expect::Loose}, {"Cat", Expect::Exact}, {"cat.conf", Expect::Exact}}},
    {"Notes", std::nullopt, {{"xfce4-notes-autostart.desktop", Expect::Loose}, {"Notes.desktop", Expect::Exact}}},
    {"Key", std::nullopt, {{"keyrings", Expect::Loose}, {"Key.json", Expect::Exact}}},
    // "." and "e" are no reverse-DNS identifiers, and "." is no name with an extension.
    {".", std::nullopt, {{"user-dirs.dirs", Expect::Loose}, {".hidden", Expect::Loose}, {"keyrings", Expect::None}}},
    {"Ember", "e", {{"keyrings", Expect::Loose}, {"e", Expect::Loose}, {"e.conf", Expect::Loose},
                    {"Ember.conf", Expect::Exact}, {"monitors.xml", Expect::None}}},
    {"Glue", "org", {{"org", Expect::Loose}, {"org.gnome.Evolution", Expect::Loose}}},
    {"Editor", "com.example.Editor", {
        {"com.example.Editor", Expect::Exact},
        {"com.example.Editor.plist", Expect::Exact},
        {"com.example.Editor.agent", Expect::Exact},
        {"COM.EXAMPLE.EDITOR.savedState", Expect::Exact},
        {"Editor", Expect::Exact},                 // the name term still counts
        {"com.example.EditorPro", Expect::Loose},
        {"ABCDE.com.example.Editor", Expect::Loose},
        {"com.example.Editor-helper", Expect::Loose},
    }},
    // Two labels name a whole vendor: in the shared folders they make nothing exact.
    {"Gnome Tweaks", "org.gnome", {
        {"org.gnome", Expect::Loose},
        {"org.gnome.Evolution", Expect::Loose},
        {"org.gnome.Evolution-alarm-notify.desktop", Expect::Loose},
        {"ORG.GNOME.plist", Expect::Loose},
        {"Gnome Tweaks.conf", Expect::Exact},      // the name term still counts
    }},
    {"Zed", "x.y.z", {{"x.y.z", Expect::Exact}, {"X.Y.Z.plist", Expect::Exact}, {"x.y.zz", Expect::Loose}}},
    // An identifier term with a character no label may hold.
    {"Tool", "com.example_corp.tool", {{"com.example_corp.tool.plist", Expect::Loose}}},
    // Without an identifier the first term is "visual-studio-code": no dot, so never reverse-DNS.
    {"Visual Studio Code", std::nullopt, {{"visual-studio-code", Expect::Loose},
                                          {"VisualStudioCode", Expect::Exact},
                                          {"Visual Studio Code.json", Expect::Exact},
                                          {"Code - OSS", Expect::None}}},
    // Compared as the search compares: canonically equal, accents significant.
    {QStringLiteral("Caf\u00e9"), std::nullopt, {{QStringLiteral("Cafe\u0301.conf"), Expect::Exact},
                                                 {QStringLiteral("CAF\u00c9"), Expect::Exact},
                                                 {QStringLiteral("Caf\u00e9.\u00e9t\u00e9"), Expect::Exact},
                                                 {"Cafe.conf", Expect::None}}},
};

const char *text(Expect e)
{
    return e == Expect::Exact ? "exact" : e == Expect::Loose ? "loose" : "no match";
}

// A service on `m` whose Trash only records what it is given; a pkexec run
// fails the test.
AppUninstallerService recordingService(Machine &m, QStringList &trashed)
{
    AppUninstallerService::Environment env = m.environment();
    env.accountHome = m.home();
    env.tempFolder = m.tree.mkdir(QStringLiteral("tmp"));
    env.moveToTrash = [&trashed](TrashBatch &, const QString &path) {
        trashed.append(path);
        Trash::Result result;
        result.ok = true;
        return result;
    };
    env.runner = [](const QString &, const QStringList &arguments) {
        ADD_FAILURE() << "pkexec asked for " << qPrintable(arguments.join(' '));
        return PrivilegedRemoval::ToolRun{true, {}, 1, "not in a test"};
    };
    return AppUninstallerService(env);
}

// Every file below `folder` (hidden ones included, links not followed) with
// its content, by path relative to `folder`; `skip` and what it holds left out.
QMap<QString, QByteArray> filesBelow(const QString &folder, const QString &skip)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.startsWith(skip + '/'))
            continue;
        QFile file(path);
        files.insert(path.mid(folder.size() + 1), file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("?"));
    }
    return files;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

// Every entry lies both in ~/.config (shared) and in ~/Library/Logs (not
// shared): both copies are listed when they match; the shared one goes with
// the uninstall only when it is exact, the other whenever it matches.
TEST(LeftoverMatch, AnUninstallTakesExactMatchesOnlyFromTheSharedFolders)
{
    for (const AppCases &app : kTable) {
        SCOPED_TRACE(qPrintable(app.name + " / " + app.identifier.value_or("(no identifier)")));
        Machine m;
        const QString bundle = m.tree.mkdir("Applications/" + app.name + ".app");
        for (const Case &c : app.cases) {
            m.file("home/.config/" + c.entry, 10);
            m.file("home/Library/Logs/" + c.entry, 10);
        }
        QStringList trashed;
        const AppUninstallerService service = recordingService(m, trashed);
        const InstalledApp installed(app.name, bundle, 1, bundle, app.identifier);
        const QList<AppFileItem> items = service.findRelatedFilesDetailed(installed);
        QStringList listed;
        for (const AppFileItem &item : items)
            listed.append(item.path);
        EXPECT_FALSE(service.uninstallApp(installed, items).has_value());

        for (const Case &c : app.cases) {
            SCOPED_TRACE(qPrintable(c.entry + QStringLiteral(" (expected ") + text(c.expect) + ")"));
            const QString shared = m.home() + "/.config/" + c.entry;
            const QString logs = m.home() + "/Library/Logs/" + c.entry;
            EXPECT_EQ(listed.contains(shared), c.expect != Expect::None);
            EXPECT_EQ(listed.contains(logs), c.expect != Expect::None);
            EXPECT_EQ(trashed.contains(shared), c.expect == Expect::Exact);
            EXPECT_EQ(trashed.contains(logs), c.expect != Expect::None);
        }
        EXPECT_EQ(trashed.value(0), bundle);
    }
}

// Which places count as shared follows where the folders resolve: each of
// the four mapped folders (here under XDG variables of their own), never a
// literal home Library folder; the item says so, and the uninstall reads it.
TEST(LeftoverMatch, ItemsOfTheFourMappedFoldersAreMarkedLoose)
{
    Machine m;
    const QMap<QString, QString> xdg = {{"XDG_CACHE_HOME", m.home() + "/var/cache"},
                                        {"XDG_CONFIG_HOME", m.home() + "/etc"},
                                        {"XDG_DATA_HOME", m.home() + "/share"}};
    const QStringList shared = {"home/var/cache", "home/etc", "home/share", "home/etc/autostart"};
    const QStringList literal = {"home/Library/Containers", "home/Library/Logs", "home/Library/Cookies"};
    const QStringList unsearched = {"home/.cache", "home/.config"}; // the defaults, moved away
    for (const QString &place : shared + literal + unsearched) {
        m.file(place + "/keyrings", 10);
        m.file(place + "/R.log", 10);
    }
    m.file("home/etc/autostart/gnome-keyring-secrets.desktop", 10);
    QStringList trashed;
    AppUninstallerService::Environment env = recordingService(m, trashed).environment();
    env.home.variables = xdg;
    const AppUninstallerService service(env);
    const InstalledApp r("R", m.root() + "/Applications/R.app", 1, std::nullopt, std::nullopt);

    QMap<QString, bool> loose;
    for (const AppFileItem &item : service.findRelatedFilesDetailed(r))
        loose.insert(item.path.mid(m.root().size() + 1), item.looseMatch);
    QMap<QString, bool> expected;
    for (const QString &place : shared) {
        expected.insert(place + "/R.log", false);
        expected.insert(place + "/keyrings", true);
    }
    expected.insert("home/etc/autostart/gnome-keyring-secrets.desktop", true);
    for (const QString &place : literal) {
        expected.insert(place + "/R.log", false);
        expected.insert(place + "/keyrings", false);
    }
    EXPECT_EQ(loose, expected);

    // The uninstall reads the mark on the items it is given, whatever found them.
    AppFileItem marked("keyrings", m.home() + "/Library/Logs/keyrings", 10, AppFileType::Log, SafetyLevel::Safe);
    marked.looseMatch = true;
    trashed.clear();
    EXPECT_FALSE(service.uninstallApp(r, {marked}).has_value());
    EXPECT_EQ(trashed, QStringList{r.path});
}

// A new user's Debian desktop home and six bundles whose names or
// identifier are short enough to occur in most of it, each uninstalled
// through the page, the view model and the engine into the home's real
// Trash. Only the bundles and R's own "R" and "R.log" ever move; every other
// match stays where it was and is still listed, never chosen for the user.
TEST(LeftoverMatch, UninstallingFromADesktopHomeLeavesOtherProgramsData)
{
    Machine m;
    const QString home = m.home();
    for (const char *file : {".local/share/keyrings/login.keyring", ".local/share/keyrings/user.keystore",
                             ".local/share/applications/mimeapps.list", ".local/share/recently-used.xbel",
                             ".local/share/R.2", ".config/libreoffice/4/user/registrymodifications.xcu",
                             ".config/google-chrome/Default/Preferences", ".config/xfce4-terminal/terminalrc",
                             ".cache/google-chrome/Default/Cache/Cache_Data/data_0", ".config/monitors.xml",
                             ".config/autostart/xfce4-notes-autostart.desktop",
                             ".config/autostart/gnome-keyring-secrets.desktop",
                             ".config/autostart/org.gnome.Evolution-alarm-notify.desktop",
                             ".config/R/Rprofile", ".cache/R.log"})
        m.file(QStringLiteral("home/") + file, 64);
    m.tree.write("home/.config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n");
    for (const char *bundle : {"R", "Cat", "Notes", "Key", ".", "Ember"})
        m.file(QStringLiteral("Applications/%1.app/Contents/MacOS/main").arg(bundle), 100);
    m.tree.write("Applications/Ember.app/Contents/Info.plist", infoList("e", false));

    RealAppsPage real(m);
    AppsPageModel &page = *real.page;
    const AppUninstallerViewModel &viewModel = *real.viewModel;

    const QString trash = home + "/.local/share/Trash";
    QMap<QString, QByteArray> inPlace = filesBelow(home, trash);
    QStringList trashed; // names in the Trash's files folder

    struct Step
    {
        QString app;
        QStringList exact;  // home-relative: leave with the app
        QStringList loose;  // home-relative: stay, listed, not chosen
    };
    const QString autostart = ".config/autostart/";
    const QStringList autostarts = {autostart + "xfce4-notes-autostart.desktop",
                                    autostart + "gnome-keyring-secrets.desktop",
                                    autostart + "org.gnome.Evolution-alarm-notify.desktop"};
    const QList<Step> steps = {
        {"R", {".config/R", ".cache/R.log"},
         QStringList{".cache/google-chrome", ".config/google-chrome", ".config/libreoffice", ".config/xfce4-terminal",
                     ".config/monitors.xml", ".config/user-dirs.dirs", ".local/share/keyrings",
                     ".local/share/recently-used.xbel", ".local/share/R.2"} + autostarts},
        {"Cat", {}, {".local/share/applications"}},
        {"Notes", {}, {autostarts[0]}},
        {"Key", {}, {".local/share/keyrings", autostarts[1]}},
        {".", {},
         QStringList{".config/monitors.xml", ".config/user-dirs.dirs", ".local/share/recently-used.xbel",
                     ".local/share/R.2"} + autostarts},
        {"Ember", {},
         QStringList{".cache/google-chrome", ".config/google-chrome", ".config/libreoffice", ".config/xfce4-terminal",
                     ".config/user-dirs.dirs", ".local/share/keyrings", ".local/share/recently-used.xbel"} + autostarts},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(qPrintable("uninstalling " + step.app));
        const auto app = std::find_if(viewModel.apps().cbegin(), viewModel.apps().cend(),
                                      [&](const InstalledApp &a) { return a.name == step.app; });
        ASSERT_NE(app, viewModel.apps().cend());
        const InstalledApp record = *app;

        // The tile lists every match, marks the loose ones and chooses none of them.
        page.toggleExpanded(record.id);
        real.drain();
        QStringList exact, loose;
        for (const AppFileItem &item : page.appFiles().value(record.id)) {
            const QString relative = item.path.mid(home.size() + 1);
            (item.looseMatch ? loose : exact).append(relative);
            if (item.looseMatch) {
                EXPECT_FALSE(page.selectedFileIDs().contains(item.id)) << qPrintable(relative);
            }
        }
        EXPECT_EQ(sorted(exact), sorted(step.exact));
        EXPECT_EQ(sorted(loose), sorted(step.loose));

        page.toggleApp(record.id);
        real.remove();
        EXPECT_FALSE(viewModel.hasErrorMessage());
        EXPECT_FALSE(QFileInfo::exists(record.path));

        // Only the bundle and the exact matches went, each with its record.
        trashed.append(step.app + ".app");
        for (const QString &relative : step.exact) {
            trashed.append(relative.section('/', -1));
            for (auto it = inPlace.begin(); it != inPlace.end();)
                it = it.key() == relative || it.key().startsWith(relative + '/') ? inPlace.erase(it) : std::next(it);
        }
        EXPECT_EQ(filesBelow(home, trash), inPlace);
        EXPECT_EQ(sorted(QDir(trash + "/files").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)),
                  sorted(trashed));
        for (const QString &relative : step.exact) {
            QFile info(trash + "/info/" + relative.section('/', -1) + ".trashinfo");
            ASSERT_TRUE(info.open(QIODevice::ReadOnly)) << qPrintable(info.fileName());
            EXPECT_TRUE(info.readAll().contains("\nPath=" + QFile::encodeName(home + '/' + relative).toPercentEncoding("/") + '\n'));
        }

        // The loose matches are still there to be found, and still listed.
        QStringList still;
        for (const AppFileItem &item : real.service->findRelatedFilesDetailed(record))
            still.append(item.path.mid(home.size() + 1));
        EXPECT_EQ(sorted(still), sorted(step.loose));
    }
    EXPECT_TRUE(real.pkexecCalls.isEmpty());
}
