/*
 * Checks that an installed copy of the built app is found by the uninstaller, together with the
 * settings file, data folder and login item that the app's own code writes. A copy of the build's
 * install script is edited so that its manifest goes to a scratch folder. cmake then installs
 * under the fixture's root through DESTDIR. HOME and the XDG variables are pointed into the
 * fixture before Defaults, NetworkUsageStore and LoginItem write their files. The service must
 * then report one app and list each leftover with its type, a Caution rating and a nonzero size.
 * Unregistering the login item must drop it from the list.
 */
#include "Platform/Bundle.h"
#include "Platform/ChildProcess.h"
#include "Platform/Defaults.h"
#include "Platform/LoginItem.h"
#include "Services/DataUsage/NetworkUsageStore.h"
#include "UninstallerFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <algorithm>

using namespace UninstallerTest;

namespace {

// Linear search by exact path. The returned pointer points into `items`, so it is only valid while
// that list is not reassigned or changed.
const AppFileItem *itemAt(const QList<AppFileItem> &items, const QString &path)
{
    const auto it = std::find_if(items.cbegin(), items.cend(), [&](const AppFileItem &i) { return i.path == path; });
    return it == items.cend() ? nullptr : &*it;
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file yields the marker "(none)" instead of empty bytes. Comparing
    // before and after therefore still shows a manifest that appeared where there was none.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

// The build's install script, copied into `folder` with the list of what it
// installed written there too: `cmake --install` on the build itself would
// rewrite the build's install_manifest.txt. Empty when the script has no
// such line.
QString installScriptIn(const QString &build, const QString &folder)
{
    QByteArray script = contentOf(build + QStringLiteral("/cmake_install.cmake"));
    // Matches the script's line that writes the manifest, whatever folder it names. The
    // parenthesis, `$` and braces are escaped so that they match literally.
    static const QRegularExpression manifest(QStringLiteral(R"(file\(WRITE "[^"]*/\$\{CMAKE_INSTALL_MANIFEST\}")"));
    QString text = QString::fromUtf8(script);
    if (!text.contains(manifest))
        return {};
    // Each such line is redirected, e.g. file(WRITE "/build/${CMAKE_INSTALL_MANIFEST}" becomes
    // file(WRITE "<folder>/${CMAKE_INSTALL_MANIFEST}".
    text.replace(manifest, QStringLiteral("file(WRITE \"%1/${CMAKE_INSTALL_MANIFEST}\"").arg(folder));
    const QString copy = folder + QStringLiteral("/cmake_install.cmake");
    QFile out(copy);
    // A failed open or write returns empty, which the test reports like a script without a
    // manifest line.
    if (!out.open(QIODevice::WriteOnly) || out.write(text.toUtf8()) < 0)
        return {};
    return copy;
}

} // namespace

// The README's install step (staged, so nothing outside the fixture changes)
// puts the app where the uninstaller looks; the app's own settings file, data
// folder and login item, written by its own code, are its leftovers.
TEST(InstalledTidewisp, IsFoundWithItsOwnLeftovers)
{
    Machine m;
    const QString build = QFileInfo(qEnvironmentVariable("TIDEWISP_BUILD_BUNDLE")).absolutePath();
    ASSERT_TRUE(QFileInfo(build + QStringLiteral("/Tidewisp.app/Contents/MacOS/Tidewisp")).isExecutable())
        << "build the app first";
    const QString cmake = QStandardPaths::findExecutable(QStringLiteral("cmake"));
    ASSERT_FALSE(cmake.isEmpty());
    // Read before installing, so the check after the install can show that the build's own
    // manifest is unchanged.
    const QByteArray buildManifest = contentOf(build + QStringLiteral("/install_manifest.txt"));
    TestSupport::FixtureTree scripts;
    const QString script = installScriptIn(build, scripts.path());
    ASSERT_FALSE(script.isEmpty()) << "the build's install script writes no manifest";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // DESTDIR stages the install: with prefix /Applications, the bundle lands at
    // <root>/Applications/Tidewisp.app inside the fixture.
    env.insert(QStringLiteral("DESTDIR"), m.root());
    const ChildProcess::Finished install = ChildProcess::run(
        {cmake, {QStringLiteral("-DCMAKE_INSTALL_PREFIX=/Applications"), QStringLiteral("-P"), script}, env,
         ChildProcess::Output::CapturedWithErrors});
    // `started` is false when cmake could not be launched at all; the error text then explains
    // why.
    ASSERT_TRUE(install.started) << qPrintable(install.error);
    ASSERT_EQ(install.exitStatus, 0) << install.output.constData();
    EXPECT_EQ(contentOf(build + QStringLiteral("/install_manifest.txt")), buildManifest) << "the build folder is left as it was";
    EXPECT_TRUE(QFileInfo::exists(scripts.filePath(QStringLiteral("install_manifest.txt"))));

    const QString config = m.tree.mkdir(QStringLiteral("home/.config"));
    const QString data = m.tree.mkdir(QStringLiteral("home/.local/share"));
    // These guards are set before any of the app's own code below writes, so the settings, data
    // and login item files land inside the fixture.
    const TestSupport::EnvGuard homeVar("HOME", QFile::encodeName(m.home()));
    const TestSupport::EnvGuard configVar("XDG_CONFIG_HOME", QFile::encodeName(config));
    const TestSupport::EnvGuard dataVar("XDG_DATA_HOME", QFile::encodeName(data));
    Defaults::standard().setString(QStringLiteral("appLanguage"), QStringLiteral("en"));
    {
        // The block scope, with the save followed by waitForSaves, makes the data folder exist on
        // disk before the store is destroyed.
        NetworkUsageStore store(NetworkUsageStore::Options{});
        store.saveIfNeeded(true);
        store.waitForSaves();
    }
    const QString installed = m.root() + QStringLiteral("/Applications/Tidewisp.app");
    const LoginItem login;
    QString error;
    // The login item names the installed executable, not the build's, so that it ties to the app
    // the service finds.
    ASSERT_TRUE(login.registerApp(installed + QStringLiteral("/Contents/MacOS/Tidewisp"), QString(), &error))
        << qPrintable(error);

    const AppUninstallerService service = m.service();
    const QList<InstalledApp> apps = service.getInstalledApps();
    ASSERT_EQ(apps.size(), 1);
    const InstalledApp &app = apps.first();
    EXPECT_EQ(app.name, QStringLiteral("Tidewisp"));
    EXPECT_EQ(app.path, installed);
    // The identifier must agree both with the installed bundle's own reading and with the literal
    // value.
    EXPECT_EQ(app.bundleIdentifier, std::optional<QString>(Bundle::open(installed)->identifier()));
    EXPECT_EQ(app.bundleIdentifier, std::optional<QString>(QStringLiteral("com.quenthalory.tidewisp")));
    // The reported size covers the whole bundle, so it exceeds the size of the executable alone.
    EXPECT_GT(app.size, QFileInfo(installed + QStringLiteral("/Contents/MacOS/Tidewisp")).size());

    struct Row
    {
        QString path;
        AppFileType type;
    };
    // Each path comes from the same code that wrote the file, so the test follows wherever that
    // code puts it.
    const Row own[] = {
        {Defaults::standardFilePath(), AppFileType::Preference},
        {NetworkUsageStore::standardFolder(), AppFileType::Support},
        {login.filePath(), AppFileType::Launcher},
    };
    QList<AppFileItem> items = service.findRelatedFilesDetailed(app);
    for (const Row &row : own) {
        ASSERT_TRUE(QFileInfo::exists(row.path)) << qPrintable(row.path);
        const AppFileItem *item = itemAt(items, row.path);
        ASSERT_NE(item, nullptr) << qPrintable(row.path);
        EXPECT_EQ(item->type, row.type) << qPrintable(row.path);
        EXPECT_EQ(item->safetyLevel, SafetyLevel::Caution) << qPrintable(row.path);
        EXPECT_GT(item->size, 0) << qPrintable(row.path);
    }

    // Switched off, the login item is no leftover any more.
    ASSERT_TRUE(login.unregisterApp(&error)) << qPrintable(error);
    // Searched again because the login item was unregistered. Reassigning `items` also invalidates
    // earlier itemAt pointers. The settings file stays listed, so only the login item drops out.
    items = service.findRelatedFilesDetailed(app);
    EXPECT_EQ(itemAt(items, login.filePath()), nullptr);
    EXPECT_NE(itemAt(items, Defaults::standardFilePath()), nullptr);
}
