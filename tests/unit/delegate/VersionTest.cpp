/*
 * Checks how version strings are read from a bundle's Info.plist and how two versions are ordered.
 * Also checks how UpdateManager builds its UpdateCheck from a bundle and records an announced
 * install. Each case writes a small plist into a FixtureTree and opens it with Bundle::mainAt.
 */
#include "Platform/Bundle.h"
#include "Platform/Log.h"
#include "Platform/UpdateCheck.h"
#include "Services/Updates/AppVersion.h"
#include "Services/Updates/UpdateManager.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Wraps the given key and value elements in a complete plist document.
QByteArray infoPlist(const QByteArray &entries)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\"><dict>" + entries + "</dict></plist>\n";
}

} // namespace

TEST(AppVersion, ReadsStringsFromTheInformationListWithFallbacks)
{
    struct Case { const char *name; QByteArray plist; QString current; QString build; };
    // Only string values count: a real or an integer under the same keys falls back to 1.0.0 and
    // 1, just as absent keys or a missing file do.
    const Case cases[] = {
        {"strings", infoPlist("<key>CFBundleShortVersionString</key><string>2.3</string>"
                              "<key>CFBundleVersion</key><string>41</string>"), "2.3", "41"},
        {"numbers", infoPlist("<key>CFBundleShortVersionString</key><real>2.3</real>"
                              "<key>CFBundleVersion</key><integer>41</integer>"), "1.0.0", "1"},
        {"absent", infoPlist("<key>CFBundleIdentifier</key><string>x</string>"), "1.0.0", "1"},
        {"no list", QByteArray(), "1.0.0", "1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::FixtureTree tree;
        const QString app = tree.mkdir(QStringLiteral("Tidewisp.app/Contents"));
        // The no list case writes no Info.plist at all and leaves only the Contents folder.
        if (!c.plist.isEmpty())
            tree.write(QStringLiteral("Tidewisp.app/Contents/Info.plist"), c.plist);
        const Bundle main = Bundle::mainAt(tree.filePath(QStringLiteral("Tidewisp.app")));
        EXPECT_EQ(AppVersion::current(main), c.current);
        EXPECT_EQ(AppVersion::buildNumber(main), c.build);
    }
}

TEST(VersionCompare, NumericDottedComponents)
{
    struct Case { const char *a; const char *b; std::optional<int> order; };
    // Parts compare as numbers, so 2.10 is above 2.9, and missing parts count as zero, so 2.3
    // equals 2.3.0. Surrounding spaces are ignored and 3.1b2 orders equal to 3.1. An empty string,
    // a word, an empty part or an overlong number gives no order.
    const Case cases[] = {
        {"2.10", "2.9", 1},
        {"2.3", "2.3.0", 0},
        {"1.0", "1.0.1", -1},
        {"10", "9", 1},
        {"3.1b2", "3.1", 0},
        {" 2.4 ", "2.3", 1},
        {"", "1", std::nullopt},
        {"beta", "1", std::nullopt},
        {"1..2", "1", std::nullopt},
        {"99999999999999999999", "1", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(UpdateCheck::compareVersions(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.order);
    }
}

TEST(UpdateManager, TakesTheFeedFromTheBundleAndNotesAnInstall)
{
    TestSupport::FixtureTree tree;
    tree.write(QStringLiteral("Tidewisp.app/Contents/Info.plist"),
               infoPlist("<key>CFBundleShortVersionString</key><string>2.3</string>"
                         "<key>TidewispFeedURL</key><string>https://updates.example/appcast.xml</string>"));
    UpdateManager manager(Bundle::mainAt(tree.filePath(QStringLiteral("Tidewisp.app"))));
    ASSERT_NE(manager.updater(), nullptr);
    EXPECT_EQ(manager.updater()->feedUrl(), QStringLiteral("https://updates.example/appcast.xml"));
    EXPECT_EQ(manager.updater()->currentVersion(), QStringLiteral("2.3"));
    EXPECT_EQ(manager.updater()->state(), UpdateCheck::Idle);

    // Neither flag is set before the manager is told of an install.
    ASSERT_FALSE(manager.isInstallingUpdate());
    EXPECT_FALSE(UpdateManager::isInstallerRunning());
    Log::TestSink sink;
    // Announcing 2.4 sets the manager's flag and writes exactly one record, under the updater
    // category, that names the version.
    manager.updaterWillInstallUpdate(manager.updater(), QStringLiteral("2.4"));
    EXPECT_TRUE(manager.isInstallingUpdate());
    ASSERT_EQ(sink.records().size(), 1);
    EXPECT_EQ(sink.records().first().category, QStringLiteral("updater"));
    EXPECT_EQ(sink.records().first().priority, 6);
    EXPECT_TRUE(sink.records().first().message.contains(QStringLiteral("2.4")));
}
