#include "Platform/Bundle.h"
#include "Platform/Desktop/AppIconLookup.h"
#include "Platform/Desktop/BundleIconProvider.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>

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
        const std::optional<Bundle::File> found = bundle->readIconFile();
        EXPECT_EQ(found ? QDir(bundle->bundlePath()).relativeFilePath(found->path) : QString(),
                  QString::fromUtf8(c.expected))
            << c.bundle;
        if (found) {
            QFile file(found->path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(found->bytes, file.readAll()) << c.bundle;
        }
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

// Bundles someone else made: a FIFO where the icon is read (QML's image
// thread would wait on it for ever), and an information list nested 200,000
// levels deep (libplist's recursive free overflows the thread's stack). Each
// gives no icon, at once; the first also none for the app's own icon lookup,
// which goes on to the next name.
TEST(BundleIcon, HostileBundlesGiveNoIconWithoutWaitingOrCrashing)
{
    TestSupport::FixtureTree tree;
    const QByteArray namesPipe = "<plist><dict><key>CFBundleIconFile</key><string>Pipe</string></dict></plist>";
    tree.write(QStringLiteral("Pipe.app/Contents/Info.plist"), namesPipe);
    const QString iconFifo = tree.fifo(QStringLiteral("Pipe.app/Contents/Resources/Pipe.icns"));
    QByteArray deep = "<plist><dict><key>CFBundleIconFile</key><string>SeaGlass</string><key>Deep</key>";
    for (int i = 0; i < 200000; ++i)
        deep += "<array>";
    for (int i = 0; i < 200000; ++i)
        deep += "</array>";
    deep += "</dict></plist>";
    tree.write(QStringLiteral("Deep.app/Contents/Info.plist"), deep);
    QFile::copy(app(QStringLiteral("Sea Glass.app/Contents/Resources/SeaGlass.icns")),
                tree.filePath(QStringLiteral("Deep.app/Contents/Resources/SeaGlass.icns")));
    const QString appIconFifo = tree.fifo(QStringLiteral("Own.app/Contents/Resources/AppIcon.png"));
    QFile::copy(app(QStringLiteral("Ember.app/Contents/Resources/ember.png")),
                tree.filePath(QStringLiteral("Own.app/Contents/Resources/wisp_icon.png")));

    BundleIconProvider provider;
    const QStringList fifos{iconFifo, appIconFifo};
    for (const char *name : {"Pipe.app", "Deep.app"}) {
        QImage image;
        QSize stored;
        EXPECT_TRUE(TestSupport::returnsWithoutAWriter(fifos, [&] {
            const QString id = QString::fromLatin1(QUrl::toPercentEncoding(tree.filePath(QLatin1String(name))));
            image = provider.requestImage(id, &stored, QSize(72, 72));
        })) << name;
        EXPECT_TRUE(image.isNull()) << name;
    }

    std::optional<AppIconLookup::Found> own;
    EXPECT_TRUE(TestSupport::returnsWithoutAWriter(fifos, [&] {
        own = AppIconLookup::findAppIcon({*Bundle::open(tree.filePath(QStringLiteral("Own.app")))});
    }));
    ASSERT_TRUE(own);
    EXPECT_TRUE(own->path.endsWith(QStringLiteral("/wisp_icon.png")));
    EXPECT_EQ(own->image.size(), QSize(256, 256));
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
