/*
 * Tests the shell's icon lookup: finding the app and menu-bar icons across candidate bundles,
 * turning an image into a tinted template, choosing candidates from the app environment, serving
 * icons to QML through an image provider, and sharing a single decode between a prefetch and
 * concurrent callers. Fixture bundles under bundles-icons hold valid, corrupt and misplaced icons;
 * the helpers open them as Bundle values and turn a found icon's path back into a fixture-relative
 * string for comparison. Lookup cases sit in a table, so the search order can be read row by row.
 */
#include "Platform/Desktop/AppIconLookup.h"
#include "Platform/Bundle.h"
#include "Platform/Desktop/AppIconProvider.h"
#include "Platform/Desktop/EngineEnvironment.h"
#include "Platform/Desktop/Symbols.h"
#include "Platform/Dispatch.h"
#include "TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QQmlContext>
#include <QQmlEngine>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

QString fixtureApp(const QString &name)
{
    return TestSupport::fixturePath(QStringLiteral("bundles-icons/%1/Tidewisp.app").arg(name));
}

// Opens each named fixture bundle in order; one that fails to open is reported as a test failure
// and left out, so the remaining candidates are still searched.
std::vector<Bundle> bundles(const QStringList &names)
{
    std::vector<Bundle> result;
    for (const QString &name : names) {
        auto bundle = Bundle::open(fixtureApp(name));
        EXPECT_TRUE(bundle.has_value()) << qPrintable(name);
        if (bundle)
            result.push_back(*bundle);
    }
    return result;
}

// The found file relative to the fixture folder, "" for nothing found.
QString relativeFound(const std::optional<AppIconLookup::Found> &found)
{
    if (!found)
        return {};
    // A result must carry a decoded image, since the lookup passes over files that do not decode.
    EXPECT_FALSE(found->image.isNull());
    return QDir(TestSupport::fixturePath(QStringLiteral("bundles-icons"))).relativeFilePath(found->path);
}

struct LookupCase {
    const char *what;
    QStringList candidates;
    bool appIcon; // false: the menu-bar icon
    QString expected;
};

// R is the main bundle's resource folder and B the resource bundle inside it; each expected path
// is a fixture name followed by one of them plus the file name.
const QString R = QStringLiteral("/Tidewisp.app/Contents/Resources/");
const QString B = R + QStringLiteral("Tidewisp_Tidewisp.bundle/");

} // namespace

TEST(AppIconLookup, SearchesEachBundleDirectlyThenItsResourceBundleSkippingFilesThatDoNotDecode)
{
    const std::vector<LookupCase> cases = {
        {"corrupt tray icon in the main bundle, good one in the resource bundle",
         {"menubar-corrupt-main"}, false, "menubar-corrupt-main" + B + "MenuBarIcon.png"},
        {"good tray icons in both places: the main bundle's",
         {"menubar-main"}, false, "menubar-main" + R + "MenuBarIcon.png"},
        {"no tray icon that decodes anywhere", {"nothing-valid"}, false, ""},
        {"broken AppIcon.png, good wisp_icon.png beside it",
         {"appicon-invalid"}, true, "appicon-invalid" + R + "wisp_icon.png"},
        {"only wisp_icon.png, inside the resource bundle",
         {"wisp-in-resource-bundle"}, true, "wisp-in-resource-bundle" + B + "wisp_icon.png"},
        {"no app icon that decodes anywhere", {"nothing-valid"}, true, ""},
        {"the first candidate has nothing, the second has AppIcon.png",
         {"nothing-valid", "code-bundle"}, true, "code-bundle" + R + "AppIcon.png"},
        {"the first candidate wins over the second",
         {"appicon-invalid", "code-bundle"}, true, "appicon-invalid" + R + "wisp_icon.png"},
        {"no candidates", {}, true, ""},
    };
    // Each case opens its bundles afresh, and an empty name list gives an empty candidate list,
    // which must give no result.
    for (const auto &c : cases) {
        const auto candidates = bundles(c.candidates);
        // The same candidate list is searched for the app icon or the menu-bar icon, as the case
        // says.
        const auto found = c.appIcon ? AppIconLookup::findAppIcon(candidates) : AppIconLookup::findMenuBarIcon(candidates);
        EXPECT_EQ(relativeFound(found), c.expected) << c.what;
    }
}

TEST(AppIconLookup, TemplateImageKeepsOnlyTheShapeInTheTintFittedAndCentred)
{
    QImage source(40, 20, QImage::Format_ARGB32);
    source.fill(QColor(255, 0, 0, 128)); // colour must not survive, coverage must
    const QColor tint(240, 244, 250);
    const QImage t = AppIconLookup::templateImage(source, tint, QSize(18, 18));
    ASSERT_EQ(t.size(), QSize(18, 18));
    // 40 x 20 fitted into 18 x 18 is 18 x 9, centred: rows 4..12 drawn.
    EXPECT_EQ(t.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(t.pixelColor(9, 2).alpha(), 0);
    EXPECT_EQ(t.pixelColor(9, 15).alpha(), 0);
    const QColor mid = t.pixelColor(9, 8);
    // The source's alpha of 128 is kept while its red is replaced by the tint, within rounding.
    EXPECT_NEAR(mid.alpha(), 128, 1);
    EXPECT_NEAR(mid.red(), tint.red(), 2);
    EXPECT_NEAR(mid.green(), tint.green(), 2);
    EXPECT_NEAR(mid.blue(), tint.blue(), 2);

    // A null source or an empty target size gives a null image rather than a blank one.
    EXPECT_TRUE(AppIconLookup::templateImage(QImage(), tint, QSize(18, 18)).isNull());
    EXPECT_TRUE(AppIconLookup::templateImage(source, tint, QSize()).isNull());
}

TEST(AppIconLookup, MenuBarIconIsTheFoundImageAsAnEighteenPointTemplateElseTheSparkleSymbol)
{
    const QColor tint(240, 244, 250);

    // The resource bundle's icon (alpha 200) reaches the tray in the tint.
    const QIcon found = AppIconLookup::menuBarIcon(bundles({"menubar-corrupt-main"}), tint);
    const QList<QSize> sizes = found.availableSizes();
    // The icon must offer an 18 by 18 entry among its sizes.
    EXPECT_TRUE(sizes.contains(QSize(18, 18)));
    const QImage at18 = found.pixmap(QSize(18, 18)).toImage();
    ASSERT_EQ(at18.size(), QSize(18, 18));
    const QColor px = at18.pixelColor(9, 9);
    // The found icon has alpha 200 at its centre, and that coverage survives while the colour
    // becomes the tint.
    EXPECT_NEAR(px.alpha(), 200, 1);
    EXPECT_NEAR(px.red(), tint.red(), 2);
    EXPECT_NEAR(px.blue(), tint.blue(), 2);

    // Nothing decodes: the symbol, drawn exactly as the symbol map draws it.
    const QIcon fallback = AppIconLookup::menuBarIcon(bundles({"nothing-valid"}), tint);
    // The fallback is compared pixel for pixel at 22 by 22 with the symbol map's own rendering,
    // and the next check makes sure it differs from the found icon.
    const QImage expected = Symbols::icon(QStringLiteral("sparkle"), tint).pixmap(QSize(22, 22)).toImage();
    EXPECT_EQ(fallback.pixmap(QSize(22, 22)).toImage(), expected);
    EXPECT_NE(fallback.pixmap(QSize(22, 22)).toImage(), found.pixmap(QSize(22, 22)).toImage());
}

TEST(AppIconLookup, CandidatesStartWithTheMainBundleAndTheViewGetsTheFileOrNothing)
{
    AppEnvironment environment;
    environment.mainBundlePath = fixtureApp("appicon-invalid");
    auto candidates = AppIconLookup::candidateBundles(environment);
    ASSERT_GE(candidates.size(), 2u); // the main bundle, then the one holding the code
    EXPECT_EQ(QFileInfo(candidates.front().bundlePath()).canonicalFilePath(),
              QFileInfo(fixtureApp("appicon-invalid")).canonicalFilePath());

    // The view's lookup reads the environment of the QML engine that made it,
    // at each call.
    QQmlEngine engine;
    // The environment is installed on the engine, and the lookup is bound to the engine's root
    // context, which is how it reaches that environment.
    EngineEnvironment::install(engine, environment);
    AppIconLookup lookup;
    QQmlEngine::setContextForObject(&lookup, engine.rootContext());
    EXPECT_EQ(lookup.appIconUrl(),
              QUrl::fromLocalFile(fixtureApp("appicon-invalid") + "/Contents/Resources/wisp_icon.png"));

    // Reinstalled with only a bundle holding nothing that decodes, the same lookup object now
    // gives an empty URL.
    environment.iconBundlePaths = {fixtureApp("nothing-valid")};
    EngineEnvironment::install(engine, environment);
    EXPECT_TRUE(lookup.appIconUrl().isEmpty());
    // Candidates are searched in order: the first has nothing, so the second's icon inside its
    // resource bundle is returned.
    environment.iconBundlePaths = {fixtureApp("nothing-valid"), fixtureApp("wisp-in-resource-bundle")};
    EngineEnvironment::install(engine, environment);
    EXPECT_EQ(lookup.appIconUrl(),
              QUrl::fromLocalFile(fixtureApp("wisp-in-resource-bundle") + "/Contents/Resources/Tidewisp_Tidewisp.bundle/wisp_icon.png"));

    // Outside QML it is the real candidates'.
    AppIconLookup plain;
    // A lookup with no engine context gives an empty URL here.
    EXPECT_EQ(plain.appIconUrl(), QUrl());
}

namespace {

// Encodes a solid square of the given colour in the given format into memory, for fixture files
// that decode to a known pixel.
QByteArray imageFileOf(const QColor &colour, int side, const char *format)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QByteArray pngOf(const QColor &colour, int side)
{
    return imageFileOf(colour, side, "PNG");
}

} // namespace

TEST(AppIconProvider, ServesTheIconAtTheShownSizeFromOneKeptDecodeAndNothingForABrokenFile)
{
    TestSupport::FixtureTree tree;
    // A name that must survive the trip through an image URL.
    const QString path = tree.write(QStringLiteral("a b%20#?c/AppIcon.png"), pngOf(Qt::red, 512));
    // imageSource turns a local file URL into an image URL aimed at the provider; an empty or
    // non-file URL gives an empty one.
    const QUrl source = AppIconLookup::imageSource(QUrl::fromLocalFile(path));
    ASSERT_EQ(source.scheme(), QStringLiteral("image"));
    ASSERT_EQ(source.host(), QString::fromLatin1(AppIconProvider::providerId));
    EXPECT_TRUE(AppIconLookup::imageSource(QUrl()).isEmpty());
    EXPECT_TRUE(AppIconLookup::imageSource(QUrl(QStringLiteral("https://example.org/AppIcon.png"))).isEmpty());

    // QML hands the provider the id as it stands in the URL.
    AppIconProvider provider;
    // Splitting on "/" gives "image:", an empty part, the host and then the encoded path; section
    // 3 onward is that path, the id as QML passes it.
    const QString id = source.toString(QUrl::FullyEncoded).section(QLatin1Char('/'), 3);
    struct Case
    {
        QSize asked;
        QSize served;
    };
    // Square requests are served as asked, 40 by 20 gets the 20 by 20 square that fits, and no
    // size gives 256 by 256 from the 512 source.
    for (const Case &c : {Case{QSize(80, 80), QSize(80, 80)}, Case{QSize(25, 25), QSize(25, 25)},
                          Case{QSize(40, 20), QSize(20, 20)}, Case{QSize(), QSize(256, 256)}}) {
        QSize size;
        const QImage image = provider.requestImage(id, &size, c.asked);
        EXPECT_EQ(image.size(), c.served) << c.asked.width();
        EXPECT_EQ(size, c.served) << c.asked.width();
        // The centre pixel stays pure red at every size.
        EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), QColor(Qt::red)) << c.asked.width();
    }

    // Rewritten in place, it is another file: decoded afresh.
    tree.write(QStringLiteral("a b%20#?c/AppIcon.png"), pngOf(Qt::blue, 64));
    QSize size;
    // The new 64-pixel blue file, not the kept red decode, is what gets scaled to 32.
    QImage image = provider.requestImage(id, &size, QSize(32, 32));
    EXPECT_EQ(image.size(), QSize(32, 32));
    EXPECT_EQ(image.pixelColor(16, 16), QColor(Qt::blue));

    // Named .png but holding another format: still read by what it holds.
    tree.write(QStringLiteral("a b%20#?c/AppIcon.png"), imageFileOf(Qt::green, 48, "BMP"));
    // The BMP bytes decode despite the .png name, giving green at 24.
    image = provider.requestImage(id, &size, QSize(24, 24));
    EXPECT_EQ(image.size(), QSize(24, 24));
    EXPECT_EQ(image.pixelColor(12, 12), QColor(Qt::green));

    // Broken, missing, or a FIFO in its place: no image, so the view shows its fallback.
    tree.write(QStringLiteral("a b%20#?c/AppIcon.png"), QByteArray("\x89PNG\r\n\x1a\n broken", 16));
    EXPECT_TRUE(provider.requestImage(id, &size, QSize(32, 32)).isNull());
    // A missing path gives a null image, like a broken file.
    EXPECT_TRUE(AppIconLookup::iconImage(tree.filePath(QStringLiteral("missing.png")), QSize(32, 32)).isNull());
    const QString fifo = tree.fifo(QStringLiteral("fifo.png"));
    EXPECT_TRUE(TestSupport::returnsWithoutAWriter(
        {fifo}, [&] { EXPECT_TRUE(AppIconLookup::iconImage(fifo, QSize(32, 32)).isNull()); }));
}

TEST(AppIconLookup, ThePrefetchAndViewsAskingAtOnceAllGetTheOneDecode)
{
    TestSupport::FixtureTree tree;
    const QString path = tree.write(QStringLiteral("Tidewisp.app/Contents/Resources/AppIcon.png"), pngOf(Qt::red, 512));
    AppEnvironment environment;
    environment.iconBundlePaths = {tree.filePath(QStringLiteral("Tidewisp.app"))};

    // The prefetch starts the decode, then six threads ask for the same path at once with no size.
    AppIconLookup::prefetchAppIcon(environment);
    std::vector<QImage> seen(6);
    std::vector<std::thread> views;
    for (QImage &image : seen)
        views.emplace_back([&image, &path] { image = AppIconLookup::iconImage(path, QSize()); });
    for (std::thread &view : views)
        view.join();
    // Waits up to 10000 ms for the global dispatch queues, so the prefetch's own work is done
    // before the results are compared.
    ASSERT_TRUE(Dispatch::waitForGlobalQueues(10000));
    for (const QImage &image : seen) {
        EXPECT_EQ(image.size(), QSize(256, 256));
        // One decode shared: the very same pixels, not an equal copy.
        EXPECT_EQ(image.constBits(), seen.front().constBits());
    }
    // A later call from this thread still returns the kept decode, not a new one.
    EXPECT_EQ(AppIconLookup::iconImage(path, QSize()).constBits(), seen.front().constBits());
}
