#include "Platform/Bundle.h"
#include "Platform/Desktop/BundleIconProvider.h"
#include "TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

QString app(const QString &name)
{
    return TestSupport::fixturePath(QStringLiteral("app-icons/%1").arg(name));
}

} // namespace

// The icon file named by the information list, with the extension macOS
// implies, never a name that leaves the resource folder or is no file.
TEST(BundleIcon, TheInformationListNamesTheFileInsideTheResources)
{
    struct Case {
        const char *bundle;
        const char *expected; // relative to the bundle; "" for none
    } const cases[] = {
        {"Sea Glass.app", "Contents/Resources/SeaGlass.icns"}, // "SeaGlass": .icns added
        {"Ember.app", "Contents/Resources/ember.png"},         // named with its extension
        {"Cracked.app", "Contents/Resources/Cracked.icns"},    // exists; decoding is not its job
        {"Escape.app", ""},  // "../../../Ember.app/...": would leave the bundle
        {"Unnamed.app", ""}, // no CFBundleIconFile, though an AppIcon.png lies there
        {"Hollow.app", ""},  // Hollow.icns is a folder
    };
    for (const Case &c : cases) {
        const auto bundle = Bundle::open(app(QString::fromUtf8(c.bundle)));
        ASSERT_TRUE(bundle) << c.bundle;
        const QString found = bundle->iconFilePath();
        EXPECT_EQ(found.isEmpty() ? QString() : QDir(bundle->bundlePath()).relativeFilePath(found),
                  QString::fromUtf8(c.expected))
            << c.bundle;
    }
}

// Of a file holding 32, 128 and 256 pixel images, the smallest that covers
// the wanted size, else the largest; an icon that does not decode, or none,
// gives no image (the tile draws its symbol).
TEST(BundleIcon, PicksTheSmallestImageThatCoversTheWantedSize)
{
    struct Case {
        const char *bundle;
        QSize wanted;
        QSize expected; // invalid: no image
    } const cases[] = {
        {"Sea Glass.app", {16, 16}, {32, 32}},
        {"Sea Glass.app", {72, 72}, {128, 128}},
        {"Sea Glass.app", {129, 100}, {256, 256}},
        {"Sea Glass.app", {512, 512}, {256, 256}},
        {"Ember.app", {72, 72}, {256, 256}},
        {"Cracked.app", {72, 72}, {}},
        {"Escape.app", {72, 72}, {}},
        {"Unnamed.app", {72, 72}, {}},
        {"Missing.app", {72, 72}, {}},
    };
    for (const Case &c : cases) {
        const QImage image = BundleIconProvider::iconImage(app(QString::fromUtf8(c.bundle)), c.wanted);
        EXPECT_EQ(image.isNull() ? QSize() : image.size(), c.expected) << c.bundle << " " << c.wanted.width();
    }
}

// QML asks by URL: the path survives the round trip through the image URL
// (spaces, "#", "%", Arabic), and the image comes at the asked size while
// the reported size is the stored one.
TEST(BundleIcon, TheProviderServesTheBundleNamedByItsUrlAtTheAskedSize)
{
    const QString path = app(QStringLiteral("Sea Glass.app"));
    const QUrl url = BundleIconProvider::urlFor(path);
    EXPECT_EQ(url.scheme(), QStringLiteral("image"));
    EXPECT_EQ(url.host(), QStringLiteral("bundleicon"));
    EXPECT_TRUE(BundleIconProvider::urlFor(QString()).isEmpty());

    BundleIconProvider provider;
    // The id as the QML image hands it over: the URL's text after the host.
    const auto idOf = [](const QUrl &u) { return u.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority).mid(1); };
    QSize stored;
    const QImage image = provider.requestImage(idOf(url), &stored, QSize(72, 72));
    EXPECT_EQ(image.size(), QSize(72, 72));
    EXPECT_EQ(stored, QSize(128, 128));

    const QString odd = QStringLiteral("/Applications/Notes #2 100% \u0645\u0644\u0627\u062D\u0638\u0627\u062A.app");
    const QUrl oddUrl = BundleIconProvider::urlFor(odd);
    EXPECT_EQ(QUrl::fromPercentEncoding(idOf(oddUrl).toUtf8()), odd);
    EXPECT_TRUE(provider.requestImage(idOf(oddUrl), &stored, QSize(72, 72)).isNull());
}

// Tidewisp's own bundle names its icon, so its tile in an application list
// shows it like any other.
TEST(BundleIcon, TheBuiltBundleNamesItsOwnIcon)
{
    const QString built = qEnvironmentVariable("TIDEWISP_BUILD_BUNDLE");
    ASSERT_FALSE(built.isEmpty());
    EXPECT_FALSE(BundleIconProvider::iconImage(built, QSize(72, 72)).isNull()) << qPrintable(built);
}
