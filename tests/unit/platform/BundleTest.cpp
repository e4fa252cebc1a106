/*
 * Checks how Bundle opens a folder, reads its information list into a QVariantMap, answers typed
 * lookups, resolves resource paths and picks the main bundle. Most cases read fixed bundles under
 * the fixtures' bundles folder. The FIFO case instead builds a temporary tree with FixtureTree and
 * runs under a guard that fails if a call waits for a writer. The last test reads the bundle the
 * build made, when the environment names one.
 */
#include "Platform/Bundle.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QTimeZone>

using TestSupport::fixturePath;

namespace {

// The name may carry a sub-path or a trailing slash, so a test can point inside a bundle or at a
// file in it.
QString bundleFixture(const QString &name)
{
    return fixturePath(QStringLiteral("bundles/") + name);
}

} // namespace

TEST(Bundle, XmlAndBinaryInfoPlistsGiveTheSameDictionary)
{
    const auto xml = Bundle::open(bundleFixture(QStringLiteral("XmlNotes.app")));
    const auto binary = Bundle::open(bundleFixture(QStringLiteral("BinaryNotes.app")));
    ASSERT_TRUE(xml && binary);
    const QVariantMap info = xml->infoDictionary();
    // Comparing the whole maps checks that every key and value of the XML list matches the binary
    // one, not only the keys looked at below.
    EXPECT_EQ(info, binary->infoDictionary());

    EXPECT_EQ(xml->identifier(), QStringLiteral("com.example.notes"));
    EXPECT_EQ(binary->identifier(), QStringLiteral("com.example.notes"));
    EXPECT_EQ(binary->stringForKey(QStringLiteral("CFBundleShortVersionString")), QStringLiteral("2.3"));
    // Right-to-left text and a dash outside Latin-1 must come through unchanged.
    EXPECT_EQ(binary->stringForKey(QStringLiteral("TidewispTitle")), QStringLiteral("ملاحظات — Notes"));
    // Every property-list type comes through as its Qt value.
    EXPECT_EQ(info.value(QStringLiteral("LSUIElement")), QVariant(true));
    EXPECT_EQ(info.value(QStringLiteral("NSHighResolutionCapable")), QVariant(false));
    // Integers are expected as qint64, whatever their size, so 7 and -3 are both compared as
    // 64-bit values.
    EXPECT_EQ(info.value(QStringLiteral("TidewispBuildNumber")), QVariant(qint64(7)));
    EXPECT_EQ(info.value(QStringLiteral("TidewispNegative")), QVariant(qint64(-3)));
    EXPECT_EQ(info.value(QStringLiteral("TidewispRatio")), QVariant(0.25));
    // The length 4 is given because the literal holds a zero byte, which would otherwise end the
    // QByteArray early.
    EXPECT_EQ(info.value(QStringLiteral("TidewispBlob")).toByteArray(), QByteArray("\x00\x01\xfe\xff", 4));
    // The date is expected as a UTC time, so the comparison does not depend on the local time
    // zone.
    EXPECT_EQ(info.value(QStringLiteral("TidewispReleased")).toDateTime(),
              QDateTime(QDate(2024, 5, 17), QTime(8, 30), QTimeZone::utc()));
    const QVariantList types = info.value(QStringLiteral("CFBundleDocumentTypes")).toList();
    ASSERT_EQ(types.size(), 1);
    // The nested array keeps its order: public.text first, then public.rtf.
    EXPECT_EQ(types.first().toMap().value(QStringLiteral("LSItemContentTypes")).toStringList(),
              (QStringList{QStringLiteral("public.text"), QStringLiteral("public.rtf")}));
}

// The fixture stores numbers under keys that normally hold text. identifier() and stringForKey()
// refuse them, yet the raw dictionary still holds the key.
TEST(Bundle, ANumberWhereAStringIsExpectedReadsAsAbsent)
{
    const auto bundle = Bundle::open(bundleFixture(QStringLiteral("NumericKeys.app")));
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->identifier(), QString());
    EXPECT_EQ(bundle->stringForKey(QStringLiteral("CFBundleShortVersionString")), std::nullopt);
    EXPECT_EQ(bundle->stringForKey(QStringLiteral("CFBundleVersion")), std::nullopt);
    EXPECT_EQ(bundle->stringForKey(QStringLiteral("Missing")), std::nullopt);
    EXPECT_TRUE(bundle->infoDictionary().contains(QStringLiteral("CFBundleVersion")));
    // Also when there is nothing to read at all.
    for (const char *name : {"NoInfo.app", "Broken.app"}) {
        // Opening still succeeds for a folder with no readable list; only the dictionary is empty
        // and the identifier blank.
        const auto empty = Bundle::open(bundleFixture(QLatin1String(name)));
        ASSERT_TRUE(empty) << name;
        EXPECT_TRUE(empty->infoDictionary().isEmpty()) << name;
        EXPECT_EQ(empty->identifier(), QString());
    }
}

// A FIFO put where the information list is read (a check by path could be
// raced, so the reader is handed one directly) is no list, at once; the
// bundle then reads the next candidate.
TEST(Bundle, AFifoForAnInformationListIsPassedOverWithoutWaiting)
{
    TestSupport::FixtureTree tree;
    // The FIFO sits where an app's list belongs, while a flat list at the bundle root is the next
    // place looked at.
    const QString fifo = tree.fifo(QStringLiteral("Pipe.app/Contents/Info.plist"));
    tree.write(QStringLiteral("Pipe.app/Info.plist"), "<plist><dict><key>CFBundleIdentifier</key><string>com.example.flat</string></dict></plist>");
    std::optional<QVariantMap> list;
    std::optional<Bundle> bundle;
    EXPECT_TRUE(TestSupport::returnsWithoutAWriter({fifo}, [&] {
        // readPropertyList gives no map for the FIFO and returns without waiting for a writer.
        // Bundle::open must also move on to the flat list.
        list = Bundle::readPropertyList(fifo);
        bundle = Bundle::open(tree.filePath(QStringLiteral("Pipe.app")));
    }));
    EXPECT_FALSE(list);
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->identifier(), QStringLiteral("com.example.flat"));
}

TEST(Bundle, OpensFoldersOnly)
{
    // Open gives nothing for a path that is not there, for a file, or for an empty path.
    EXPECT_FALSE(Bundle::open(bundleFixture(QStringLiteral("Missing.app"))));
    EXPECT_FALSE(Bundle::open(bundleFixture(QStringLiteral("XmlNotes.app/Contents/Info.plist"))));
    EXPECT_FALSE(Bundle::open(QString()));
    const auto b = Bundle::open(bundleFixture(QStringLiteral("XmlNotes.app/")));
    ASSERT_TRUE(b);
    // A trailing slash is removed: bundlePath is the cleaned path.
    EXPECT_EQ(b->bundlePath(), QDir::cleanPath(bundleFixture(QStringLiteral("XmlNotes.app"))));
}

TEST(Bundle, ResourcesOfAppsAndOfFlatAndNestedResourceBundles)
{
    const auto app = Bundle::open(bundleFixture(QStringLiteral("XmlNotes.app")));
    ASSERT_TRUE(app);
    const QString resources = app->bundlePath() + QStringLiteral("/Contents/Resources");
    // An app's resources lie in Contents/Resources, and pathForResource joins the name and the
    // extension with a dot.
    EXPECT_EQ(app->resourcePath(), resources);
    EXPECT_EQ(app->pathForResource(QStringLiteral("AppIcon"), QStringLiteral("png")),
              resources + QStringLiteral("/AppIcon.png"));
    // A name or extension that does not match a file gives an empty string, not a guessed path.
    EXPECT_EQ(app->pathForResource(QStringLiteral("wisp_icon"), QStringLiteral("png")), QString());
    EXPECT_EQ(app->pathForResource(QStringLiteral("AppIcon"), QStringLiteral("jpg")), QString());

    const QString inner = app->urlForResource(QStringLiteral("Tidewisp_Tidewisp"), QStringLiteral("bundle"));
    EXPECT_EQ(inner, resources + QStringLiteral("/Tidewisp_Tidewisp.bundle"));
    const auto flat = Bundle::open(inner);
    ASSERT_TRUE(flat);
    // A flat bundle, with no Contents folder, keeps its resources at its own top level.
    EXPECT_EQ(flat->resourcePath(), inner);
    EXPECT_EQ(flat->pathForResource(QStringLiteral("wisp_icon"), QStringLiteral("png")),
              inner + QStringLiteral("/wisp_icon.png"));

    const auto nested = Bundle::open(bundleFixture(QStringLiteral("Nested.bundle")));
    ASSERT_TRUE(nested);
    // A bundle with a Contents/Resources layout is read like an app, list and resources both.
    EXPECT_EQ(nested->identifier(), QStringLiteral("com.example.nested"));
    EXPECT_TRUE(nested->pathForResource(QStringLiteral("wisp_icon"), QStringLiteral("png"))
                    .endsWith(QStringLiteral("Nested.bundle/Contents/Resources/wisp_icon.png")));
}

TEST(Bundle, MainBundleIsTheAppFolderOrTheInjectedOne)
{
    // A test binary does not lie in a bundle: the main bundle is its folder.
    EXPECT_EQ(Bundle::main().bundlePath(), QCoreApplication::applicationDirPath());
    EXPECT_EQ(Bundle::main().identifier(), QString());

    EXPECT_EQ(Bundle::mainAt(bundleFixture(QStringLiteral("BinaryNotes.app"))).identifier(),
              QStringLiteral("com.example.notes"));
    // An empty path falls back to the executable's folder, as main() does.
    EXPECT_EQ(Bundle::mainAt(QString()).bundlePath(), QCoreApplication::applicationDirPath());
    // A folder that is not there is still the one named, without a list.
    EXPECT_EQ(Bundle::mainAt(QStringLiteral("/Applications/Tidewisp.app")).bundlePath(),
              QStringLiteral("/Applications/Tidewisp.app"));
    EXPECT_EQ(Bundle::mainAt(QStringLiteral("/Applications/Tidewisp.app")).identifier(), QString());

    // Inside a bundle the executable lies in Contents/MacOS.
    EXPECT_EQ(Bundle::bundlePathForExecutableDir(QStringLiteral("/Applications/Tidewisp.app/Contents/MacOS")),
              QStringLiteral("/Applications/Tidewisp.app"));
    // A trailing slash is dropped, and a space in the name is kept.
    EXPECT_EQ(Bundle::bundlePathForExecutableDir(QStringLiteral("/opt/My Tools.app/Contents/MacOS/")),
              QStringLiteral("/opt/My Tools.app"));
    // Contents/MacOS under a folder not named .app is left as the executable's folder itself.
    EXPECT_EQ(Bundle::bundlePathForExecutableDir(QStringLiteral("/opt/Tidewisp/Contents/MacOS")),
              QStringLiteral("/opt/Tidewisp/Contents/MacOS"));
    EXPECT_EQ(Bundle::bundlePathForExecutableDir(QStringLiteral("/usr/bin")), QStringLiteral("/usr/bin"));
}

// The bundle the build makes: the identifier and the resources the views look up.
TEST(Bundle, TheBuiltBundle)
{
    const QString built = qEnvironmentVariable("TIDEWISP_BUILD_BUNDLE");
    // The test is skipped when the variable is unset or the list is not there yet, so a run before
    // the build does not fail.
    if (built.isEmpty() || !QFileInfo::exists(built + QStringLiteral("/Contents/Info.plist")))
        GTEST_SKIP() << "the build has not made Tidewisp.app yet";
    const auto bundle = Bundle::open(built);
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->identifier(), QStringLiteral("com.quenthalory.tidewisp"));
    EXPECT_TRUE(bundle->stringForKey(QStringLiteral("CFBundleShortVersionString")).has_value());
    EXPECT_TRUE(bundle->stringForKey(QStringLiteral("CFBundleVersion")).has_value());
}
