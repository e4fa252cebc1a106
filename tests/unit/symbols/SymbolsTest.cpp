/*
 * Checks the symbol set from its name map down to pixels on screen: Symbols maps names to SVG
 * resources and draws them at a colour, size and weight, and SymbolImageProvider decodes QML image
 * ids into those arguments. Most checks count pixels with any alpha through opaquePixels and read
 * the colour of the most covered pixel through strongestPixel. WarningCounter counts qWarning
 * lines to check the once-per-name warning. Unknown names must draw a placeholder and concurrent
 * requests must agree. The QML tests load SymbolImage items in a QQuickView, once at the screen's
 * own ratio and once in a child process with a 2x scale factor.
 */
#include "Platform/Desktop/Symbols.h"
#include "Utilities/EngineSetup.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QFuture>
#include <QtConcurrent>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QUrl>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>

namespace {

// Counts qWarning lines that mention a given text while alive.
class WarningCounter
{
public:
    // Installs a process-wide handler and keeps the previous one; needle and count are static
    // because a plain function pointer carries no object, so only one counter may be alive at a
    // time.
    explicit WarningCounter(QString needle)
    {
        s_needle = std::move(needle);
        s_count = 0;
        m_previous = qInstallMessageHandler(&WarningCounter::handle);
    }
    // Puts back the handler found at construction; later messages are no longer counted.
    ~WarningCounter() { qInstallMessageHandler(m_previous); }
    int count() const { return s_count; }

private:
    // Every message reaching this handler is swallowed, matching or not, rather than passed on to
    // the previous handler.
    static void handle(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        if (type == QtWarningMsg && message.contains(s_needle))
            ++s_count;
    }
    static inline QString s_needle;
    // Atomic because the handler may run on worker threads, as in
    // ConcurrentRequestsDrawAlikeAndWarnOnce.
    static inline std::atomic<int> s_count = 0;
    QtMessageHandler m_previous = nullptr;
};

// Counts pixels with any coverage; the default, null area means the whole image, and any other
// area is clipped to the image first.
int opaquePixels(const QImage &image, const QRect &area = {})
{
    // Converting first lets qAlpha read every pixel the same way whatever the source format.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const QRect r = area.isNull() ? argb.rect() : area.intersected(argb.rect());
    int count = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qAlpha(argb.pixel(x, y)) > 0)
                ++count;
    return count;
}

// The pixel with the most coverage: inside the glyph, where its colour is exact.
QColor strongestPixel(const QImage &image, const QRect &area = {})
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const QRect r = area.isNull() ? argb.rect() : area.intersected(argb.rect());
    // Starts fully transparent and replaces only on a strictly higher alpha, so the first of
    // equally covered pixels wins and a blank image yields transparent.
    QRgb best = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qAlpha(argb.pixel(x, y)) > qAlpha(best))
                best = argb.pixel(x, y);
    return QColor::fromRgba(best);
}

// Each of the four channels, alpha included, may differ by up to tolerance, 3 by default.
void expectColorNear(const QColor &actual, const QColor &expected, int tolerance = 3)
{
    EXPECT_NEAR(actual.red(), expected.red(), tolerance) << actual.name(QColor::HexArgb).toStdString();
    EXPECT_NEAR(actual.green(), expected.green(), tolerance) << actual.name(QColor::HexArgb).toStdString();
    EXPECT_NEAR(actual.blue(), expected.blue(), tolerance) << actual.name(QColor::HexArgb).toStdString();
    EXPECT_NEAR(actual.alpha(), expected.alpha(), tolerance) << actual.name(QColor::HexArgb).toStdString();
}

// The map as written in the source tree: the build's copy must hold the same names.
QStringList sourceMapNames()
{
    // A file that cannot be opened gives an empty list, which then fails the comparison.
    QFile file(qEnvironmentVariable("TIDEWISP_SOURCE_DIR") + QStringLiteral("/resources/symbols.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Only the keys of the top-level symbols object count; after sorting, the comparison requires
    // Symbols::names() to come back in the same sorted order.
    QStringList names = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("symbols")).toObject().keys();
    names.sort();
    return names;
}

} // namespace

TEST(Symbols, EveryMappedNameRendersItsOwnSvgThroughTheProvider)
{
    const QStringList names = Symbols::names();
    ASSERT_FALSE(names.isEmpty());
    // The source map is compared only when the environment says where the source tree is.
    if (qEnvironmentVariableIsSet("TIDEWISP_SOURCE_DIR")) {
        EXPECT_EQ(names, sourceMapNames());
    }

    SymbolImageProvider provider;
    // Any warning containing Symbols: during the loop fails the check at the end.
    WarningCounter warnings(QStringLiteral("Symbols:"));
    const QImage placeholder = Symbols::placeholder(Qt::white, QSize(32, 32));
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(Symbols::has(name));
        EXPECT_TRUE(Symbols::resourcePath(name).endsWith(QLatin1String(".svg")));
        QSize size;
        // Goes through the provider as QML does: the name percent-encoded and white given as
        // %23ffffff, %23 being the encoded #.
        const QImage image = provider.requestImage(QString::fromLatin1(QUrl::toPercentEncoding(name)) + QStringLiteral("?color=%23ffffff"),
                                                   &size, QSize(32, 32));
        ASSERT_EQ(image.size(), QSize(32, 32));
        EXPECT_EQ(size, QSize(32, 32));
        // More than 8 lit pixels and unlike the placeholder: the map's own SVG was drawn, not the
        // fallback.
        EXPECT_GT(opaquePixels(image), 8);
        EXPECT_NE(image, placeholder);
    }
    EXPECT_EQ(warnings.count(), 0);
}

// Outline symbols come in bold and light cuts the build copies beside the
// regular ones; filled and already-bold symbols draw the same at every weight.
TEST(Symbols, WeightPicksTheCutOfRegularSymbolsOnly)
{
    WarningCounter warnings(QStringLiteral("Symbols:"));
    const QImage placeholder = Symbols::placeholder(Qt::white, QSize(32, 32));
    int regularCount = 0;
    for (const QString &name : Symbols::names()) {
        SCOPED_TRACE(name.toStdString());
        const QString path = Symbols::resourcePath(name);
        // Normal and Medium both resolve to the path of the call without a weight.
        for (int weight : {int(QFont::Normal), int(QFont::Medium)})
            EXPECT_EQ(Symbols::resourcePath(name, weight), path);
        const QString prefix = QStringLiteral(":/symbols/regular/");
        // Symbols outside the regular set keep one path at every weight tested.
        if (!path.startsWith(prefix)) {
            for (int weight : {int(QFont::Thin), int(QFont::Light), int(QFont::DemiBold), int(QFont::Black)})
                EXPECT_EQ(Symbols::resourcePath(name, weight), path);
            continue;
        }
        ++regularCount;
        // Strips the regular prefix and the four characters of .svg, so :/symbols/regular/x.svg
        // gives x.
        const QString stem = path.mid(prefix.size()).chopped(4);
        struct Cut
        {
            int weight;
            QString path;
        };
        // DemiBold and Black map to the bold cut, Light and Thin to the light cut; each cut must
        // exist and draw a real glyph.
        for (const Cut &cut : {Cut{QFont::DemiBold, QStringLiteral(":/symbols/bold/%1-bold.svg").arg(stem)},
                               Cut{QFont::Black, QStringLiteral(":/symbols/bold/%1-bold.svg").arg(stem)},
                               Cut{QFont::Light, QStringLiteral(":/symbols/light/%1-light.svg").arg(stem)},
                               Cut{QFont::Thin, QStringLiteral(":/symbols/light/%1-light.svg").arg(stem)}}) {
            SCOPED_TRACE(cut.weight);
            EXPECT_EQ(Symbols::resourcePath(name, cut.weight), cut.path);
            EXPECT_TRUE(Symbols::has(name, cut.weight));
            const QImage image = Symbols::render(name, Qt::white, QSize(32, 32), cut.weight);
            ASSERT_EQ(image.size(), QSize(32, 32));
            EXPECT_GT(opaquePixels(image), 8);
            EXPECT_NE(image, placeholder);
        }
    }
    EXPECT_GT(regularCount, 0);
    EXPECT_EQ(warnings.count(), 0);

    // The bold cut is drawn, not just named: thicker strokes cover more pixels.
    const QImage regular = Symbols::render(QStringLiteral("globe"), Qt::white, QSize(48, 48));
    const QImage bold = Symbols::render(QStringLiteral("globe"), Qt::white, QSize(48, 48), QFont::Bold);
    const QImage light = Symbols::render(QStringLiteral("globe"), Qt::white, QSize(48, 48), QFont::Light);
    EXPECT_NE(bold, regular);
    EXPECT_GT(opaquePixels(bold), opaquePixels(regular));
    EXPECT_NE(light, regular);

    // One filled and one already-bold symbol: Bold and Light leave the image unchanged.
    for (const char *name : {"gearshape.fill", "checkmark"}) {
        SCOPED_TRACE(name);
        const QImage normal = Symbols::render(QString::fromLatin1(name), Qt::white, QSize(48, 48));
        EXPECT_EQ(Symbols::render(QString::fromLatin1(name), Qt::white, QSize(48, 48), QFont::Bold), normal);
        EXPECT_EQ(Symbols::render(QString::fromLatin1(name), Qt::white, QSize(48, 48), QFont::Light), normal);
    }
}

// Heavy (ExtraBold and up) has no cut in the icon set: an outline symbol is
// drawn with strokes nearly twice as wide as at the regular weight, whether
// the map draws it from the regular or the bold set; a filled one stays.
TEST(Symbols, HeavyDrawsOutlineSymbolsWithStrokesNearlyTwiceAsWide)
{
    struct Case
    {
        const char *name;
        double least; // the heavy ink against the regular, at least
        // Both bounds at 1 mean the heavy image must not change at all.
        double most;
    };
    // A check mark is one stroke, so its ink grows with the stroke's width;
    // a globe's strokes cross and fill in, so its ink grows less.
    for (const Case &c : {Case{"checkmark", 1.5, 2.1}, Case{"globe", 1.25, 2.1}, Case{"gearshape.fill", 1, 1}}) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        const QImage regular = Symbols::render(name, Qt::white, QSize(96, 96));
        const QImage bold = Symbols::render(name, Qt::white, QSize(96, 96), QFont::Bold);
        // Black resolves to the bold cut's path, yet here it is drawn heavy just like ExtraBold.
        for (int weight : {int(QFont::ExtraBold), int(QFont::Black)}) {
            SCOPED_TRACE(weight);
            const QImage heavy = Symbols::render(name, Qt::white, QSize(96, 96), weight);
            // The ratio of lit pixels stands in for stroke width; a heavy checkmark with 1.8 times
            // the regular ink passes, one with 2.2 fails.
            const double ratio = double(opaquePixels(heavy)) / opaquePixels(regular);
            EXPECT_GE(ratio, c.least);
            EXPECT_LE(ratio, c.most);
            // A least above 1 marks an outline symbol, which must also outdo the bold cut; a
            // filled one must draw exactly its regular image.
            if (c.least > 1)
                EXPECT_GT(opaquePixels(heavy), opaquePixels(bold));
            else
                EXPECT_EQ(heavy, regular);
            // Still the symbol's own shape, coloured as asked.
            expectColorNear(strongestPixel(heavy), Qt::white);
        }
    }
}

TEST(Symbols, UnknownNameDrawsThePlaceholderAndWarnsOncePerName)
{
    // The name is unique to this test, so no earlier request has used up its one warning.
    WarningCounter warnings(QStringLiteral("no.such.symbol.for.tests"));
    EXPECT_FALSE(Symbols::has(QStringLiteral("no.such.symbol.for.tests")));
    EXPECT_TRUE(Symbols::resourcePath(QStringLiteral("no.such.symbol.for.tests")).isEmpty());

    const QColor orange(0xFF, 0x9F, 0x0A);
    const QImage first = Symbols::render(QStringLiteral("no.such.symbol.for.tests"), orange, QSize(48, 48));
    const QImage second = Symbols::render(QStringLiteral("no.such.symbol.for.tests"), orange, QSize(48, 48));
    // Two renders, one warning: the second render of the same name stays silent.
    EXPECT_EQ(warnings.count(), 1);
    ASSERT_EQ(first.size(), QSize(48, 48));
    // More than 48 lit pixels at 48x48: a visible frame and mark, not a blank image.
    EXPECT_GT(opaquePixels(first), 48);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, Symbols::placeholder(orange, QSize(48, 48)));
    expectColorNear(strongestPixel(first), orange);

    // The dashed frame: its edge has both painted and empty stretches.
    const QImage argb = first.convertToFormat(QImage::Format_ARGB32);
    int on = 0, off = 0;
    // Samples row 5 (48 * 8 / 100 is 3 in integer arithmetic, plus 2) across columns 8 to 39, 32
    // pixels, counting those over half coverage as painted.
    const int y = 48 * 8 / 100 + 2;
    for (int x = 8; x < 40; ++x)
        (qAlpha(argb.pixel(x, y)) > 128 ? on : off)++;
    EXPECT_GT(on, 4);
    EXPECT_GT(off, 4);

    // The middle holds the mark; a known symbol never draws this.
    EXPECT_GT(opaquePixels(first, QRect(16, 16, 16, 16)), 10);
    EXPECT_NE(Symbols::render(QStringLiteral("gearshape.fill"), orange, QSize(48, 48)), first);
}

// QML may load images on its loader threads: the map, the drawing and the
// once-only warning must hold up when many requests come at once.
TEST(Symbols, ConcurrentRequestsDrawAlikeAndWarnOnce)
{
    WarningCounter warnings(QStringLiteral("no.such.symbol.concurrent"));
    SymbolImageProvider provider;
    const QImage expectedKnown = Symbols::render(QStringLiteral("trash.fill"), Qt::red, QSize(24, 24));
    QList<QFuture<QImage>> futures;
    for (int i = 0; i < 32; ++i) {
        // Odd tasks ask for a known symbol in red, even ones for an unknown name with no colour,
        // which falls back to white.
        const QString id = (i % 2) ? QStringLiteral("trash.fill?color=%23ff0000") : QStringLiteral("no.such.symbol.concurrent");
        // The provider is captured by reference; it outlives the tasks because every result is
        // awaited below in the same scope.
        futures.append(QtConcurrent::run([&provider, id] { return provider.requestImage(id, nullptr, QSize(24, 24)); }));
    }
    for (int i = 0; i < futures.size(); ++i) {
        // result() blocks until task i is done, and futures[i] was started with the id chosen for
        // i.
        const QImage image = futures[i].result();
        if (i % 2) {
            EXPECT_EQ(image, expectedKnown);
        } else {
            EXPECT_EQ(image, Symbols::placeholder(Qt::white, QSize(24, 24)));
        }
    }
    // Sixteen requests for one unknown name across threads still give a single warning.
    EXPECT_EQ(warnings.count(), 1);
}

TEST(Symbols, ProviderDecodesIdsAndColours)
{
    struct Case
    {
        const char *id;
        const char *name;
        QColor color;
    };
    // Covers a literal #, its encoded form %23, a whole query percent-encoded and a # encoded
    // twice as %2523. Eight digits are read as #AARRGGBB with alpha first, and digits without #
    // are accepted. A missing or invalid colour falls back to white, and unknown parameters such
    // as size are ignored.
    const Case cases[] = {
        {"gearshape.fill?color=#ff0000", "gearshape.fill", QColor(255, 0, 0)},
        {"gearshape.fill?color=%23ff0000", "gearshape.fill", QColor(255, 0, 0)},
        {"gearshape.fill%3Fcolor%3D%2330D158", "gearshape.fill", QColor(0x30, 0xD1, 0x58)},
        {"gearshape.fill?color=%252330D158", "gearshape.fill", QColor(0x30, 0xD1, 0x58)},
        {"gearshape.fill?color=%2380FF9F0A", "gearshape.fill", QColor(0xFF, 0x9F, 0x0A, 0x80)},
        {"gearshape.fill?color=0a84ff", "gearshape.fill", QColor(0x0A, 0x84, 0xFF)},
        {"gearshape.fill", "gearshape.fill", QColor(Qt::white)},
        {"gearshape.fill?color=notacolour", "gearshape.fill", QColor(Qt::white)},
        {"arrow.down.circle.fill?size=3&color=%23FFD60A", "arrow.down.circle.fill", QColor(0xFF, 0xD6, 0x0A)},
    };
    SymbolImageProvider provider;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        QString name;
        QColor color;
        // parseId is static and fills its out-pointers; the decoded colour is compared exactly,
        // then the drawing is checked for it.
        SymbolImageProvider::parseId(QString::fromLatin1(c.id), &name, &color);
        EXPECT_EQ(name, QString::fromLatin1(c.name));
        EXPECT_EQ(color, c.color);

        const QImage image = provider.requestImage(QString::fromLatin1(c.id), nullptr, QSize(40, 40));
        ASSERT_FALSE(image.isNull());
        // The most covered pixel carries the decoded colour within 3 per channel, alpha included,
        // so the 0x80 alpha case is checked in the drawing too.
        expectColorNear(strongestPixel(image), c.color);
    }
}

TEST(Symbols, ProviderDecodesTheWeight)
{
    struct Case
    {
        const char *id;
        int weight;
    };
    // The weight parameter uses QFont's numeric scale; a missing, non-numeric, zero or
    // out-of-range value gives Normal, and neither parameter order nor a fully encoded query
    // matters.
    const Case cases[] = {
        {"globe", QFont::Normal},
        {"globe?color=%23ff0000&weight=700", QFont::Bold},
        {"globe?weight=600&color=%23ff0000", QFont::DemiBold},
        {"globe%3Fcolor%3D%2523ff0000%26weight%3D300", QFont::Light},
        {"globe?color=%23ff0000&weight=heavy", QFont::Normal},
        {"globe?color=%23ff0000&weight=0", QFont::Normal},
        {"globe?color=%23ff0000&weight=5000", QFont::Normal},
    };
    SymbolImageProvider provider;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        QString name;
        QColor color;
        // Starts at -1 so a parseId that left the weight untouched would fail every case.
        int weight = -1;
        SymbolImageProvider::parseId(QString::fromLatin1(c.id), &name, &color, &weight);
        EXPECT_EQ(name, QStringLiteral("globe"));
        EXPECT_EQ(weight, c.weight);
        // The provider's image equals a direct render with the decoded name, colour and weight.
        EXPECT_EQ(provider.requestImage(QString::fromLatin1(c.id), nullptr, QSize(40, 40)),
                  Symbols::render(name, color, QSize(40, 40), c.weight));
    }
}

TEST(Symbols, ProviderHonoursTheRequestedSize)
{
    SymbolImageProvider provider;
    struct Case
    {
        QSize requested;
        QSize expected;
    };
    // No requested size gives 64x64, a zero side takes the other side's length, and a full size is
    // used as is; the reported size matches the image each time.
    for (const Case &c : {Case{QSize(), QSize(64, 64)}, Case{QSize(20, 0), QSize(20, 20)}, Case{QSize(0, 30), QSize(30, 30)},
                          Case{QSize(96, 48), QSize(96, 48)}}) {
        QSize reported;
        const QImage image = provider.requestImage(QStringLiteral("folder.fill"), &reported, c.requested);
        EXPECT_EQ(image.size(), c.expected);
        EXPECT_EQ(reported, c.expected);
        EXPECT_GT(opaquePixels(image), 0);
    }
    // A wide request keeps the glyph square and centred: the outer columns stay empty.
    const QImage wide = provider.requestImage(QStringLiteral("folder.fill"), nullptr, QSize(96, 48));
    EXPECT_EQ(opaquePixels(wide, QRect(0, 0, 20, 48)), 0);
    EXPECT_EQ(opaquePixels(wide, QRect(76, 0, 20, 48)), 0);
}

TEST(Symbols, IconCarriesTheTraySizesInColour)
{
    const QColor teal(0x40, 0xC8, 0xE0);
    // The icon must hold pixmaps at 16, 22 and 32, each tinted teal at its most covered pixel.
    const QIcon icon = Symbols::icon(QStringLiteral("sparkle"), teal);
    ASSERT_FALSE(icon.isNull());
    for (int side : {16, 22, 32}) {
        SCOPED_TRACE(side);
        const QImage image = icon.pixmap(QSize(side, side)).toImage();
        EXPECT_EQ(image.size(), QSize(side, side));
        EXPECT_GT(opaquePixels(image), 0);
        expectColorNear(strongestPixel(image), teal);
    }
}

namespace {

// Records what QML asks of the provider, then draws as usual.
class RecordingProvider : public SymbolImageProvider
{
public:
    // Records under the mutex because QML may call from its loader threads, then draws through the
    // base class unchanged.
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override
    {
        {
            QMutexLocker lock(&mutex);
            requests.append({id, requestedSize});
        }
        return SymbolImageProvider::requestImage(id, size, requestedSize);
    }
    QMutex mutex;
    // Each entry is an id as QML built it and the size it asked for; read only with mutex held.
    QList<QPair<QString, QSize>> requests;
};

// Six items: two filled symbols, one with a half-transparent colour, an unknown name, a larger one
// at 36, and a globe at Bold weight.
const char *kRowQml = R"(
import QtQuick
import Tidewisp.Kit
Rectangle {
    width: 200; height: 40; color: "transparent"
    Row {
        SymbolImage { objectName: "gear"; name: "gearshape.fill"; color: "#FF453A"; size: 24 }
        SymbolImage { objectName: "down"; name: "arrow.down.circle.fill"; color: "#30D158"; size: 24 }
        SymbolImage { objectName: "trash"; name: "trash.fill"; color: "#800A84FF"; size: 24 }
        SymbolImage { objectName: "unknown"; name: "no.such.symbol.in.qml"; color: "#FFD60A"; size: 24 }
        SymbolImage { objectName: "big"; name: "sparkle"; color: "white"; size: 36 }
        SymbolImage { objectName: "bold"; name: "globe"; color: "#BF5AF2"; size: 24; weight: Font.Bold }
    }
}
)";

} // namespace

TEST(SymbolImage, DrawsSymbolsInAQuickViewAtTheScreenPixelRatio)
{
    // Allocated with new because the QML engine takes ownership of an added image provider.
    auto *provider = new RecordingProvider;
    QQuickView view;
    view.engine()->addImageProvider(QStringLiteral("symbol"), provider);
    // prepareEngine runs after the provider is added, and the next line checks that it left that
    // provider in place.
    Tidewisp::prepareEngine(*view.engine());
    ASSERT_EQ(view.engine()->imageProvider(QStringLiteral("symbol")), provider);

    QQmlComponent component(view.engine());
    component.setData(kRowQml, QUrl(QStringLiteral("qrc:/symbols-test/Row.qml")));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    auto *root = qobject_cast<QQuickItem *>(component.create());
    ASSERT_NE(root, nullptr);
    view.setContent(QUrl(), &component, root);
    view.resize(200, 40);
    view.show();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return view.isExposed(); }));

    // Waits for six requests, one per item, so each item has asked for its image before the grab.
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        QMutexLocker lock(&provider->mutex);
        return provider->requests.size() >= 6;
    }));
    const QImage grab = view.grabWindow();
    ASSERT_FALSE(grab.isNull());
    const qreal dpr = view.devicePixelRatio();
    // The grab is in device pixels: the view's 200x40 times the ratio.
    EXPECT_EQ(grab.size(), QSize(200, 40) * dpr);

    struct Expect
    {
        const char *objectName;
        QColor color;
        qreal size;
    };
    const Expect expects[] = {
        {"gear", QColor(0xFF, 0x45, 0x3A), 24},
        {"down", QColor(0x30, 0xD1, 0x58), 24},
        {"trash", QColor(0x0A, 0x84, 0xFF, 0x80), 24},
        {"unknown", QColor(0xFF, 0xD6, 0x0A), 24},
        {"big", QColor(Qt::white), 36},
        {"bold", QColor(0xBF, 0x5A, 0xF2), 24},
    };
    for (const Expect &e : expects) {
        SCOPED_TRACE(e.objectName);
        auto *item = root->findChild<QQuickItem *>(QString::fromLatin1(e.objectName));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->width(), e.size);
        EXPECT_EQ(item->height(), e.size);
        const QRectF scene = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        // The item's box in device pixels, widened to whole pixels.
        const QRect pixels = QRectF(scene.topLeft() * dpr, scene.size() * dpr).toAlignedRect();
        // More lit pixels than the item's side in device pixels, so the glyph is more than a thin
        // line.
        EXPECT_GT(opaquePixels(grab, pixels), int(e.size * dpr));
        // The window is cleared to opaque white, so compare the colour blended over it.
        const QColor c = e.color;
        // For the half-transparent trash colour #800A84FF alpha is 128/255, so red is 10*128/255 +
        // 127, about 132, green 193 and blue 255.
        const qreal a = c.alphaF();
        const QColor blended(qRound(c.red() * a + 255 * (1 - a)), qRound(c.green() * a + 255 * (1 - a)),
                             qRound(c.blue() * a + 255 * (1 - a)));
        // The most saturated pixel in the item is the glyph's own colour.
        const QImage area = grab.copy(pixels).convertToFormat(QImage::Format_ARGB32);
        // Smallest sum of channel differences between any pixel in the item and the blended
        // colour.
        int bestDistance = 1 << 30;
        for (int y = 0; y < area.height(); ++y)
            for (int x = 0; x < area.width(); ++x) {
                const QRgb p = area.pixel(x, y);
                const int d = std::abs(qRed(p) - blended.red()) + std::abs(qGreen(p) - blended.green())
                              + std::abs(qBlue(p) - blended.blue());
                bestDistance = std::min(bestDistance, d);
            }
        // A white glyph over the white background can't be told apart, so only the other colours
        // are checked; 9 allows about 3 per channel.
        if (e.color != QColor(Qt::white)) {
            EXPECT_LE(bestDistance, 9);
        }
    }

    // Each image was asked for at the item's size in device pixels, not more.
    QMutexLocker lock(&provider->mutex);
    for (const auto &[id, requested] : provider->requests) {
        SCOPED_TRACE(id.toStdString());
        // sparkle is the only item of size 36; every other request is 24 times the ratio, rounded.
        const int expected = qRound((id.contains(QLatin1String("sparkle")) ? 36 : 24) * dpr);
        EXPECT_EQ(requested, QSize(expected, expected));
        // Only a weight other than the default reaches the id.
        QString name;
        QColor color;
        int weight = 0;
        SymbolImageProvider::parseId(id, &name, &color, &weight);
        // globe alone was given Font.Bold and must decode as Bold; the rest as Normal.
        EXPECT_EQ(weight, name == QLatin1String("globe") ? int(QFont::Bold) : int(QFont::Normal));
        // The weight parameter appears only in globe's id, so default-weight ids carry none.
        EXPECT_EQ(id.contains(QLatin1String("weight")), name == QLatin1String("globe"));
    }
    // The root came from component.create() and is deleted here by the test.
    delete root;
}

// The same view under a 2x scale factor, in a child process (the factor is read
// when the application starts).
TEST(SymbolImage, IsSharpOnHiDpiScreens)
{
    // In the child this test would start a child of its own, so it runs in the parent only.
    if (qEnvironmentVariableIsSet("TIDEWISP_SYMBOLS_HIDPI_CHILD"))
        GTEST_SKIP() << "runs in the parent only";
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TIDEWISP_SYMBOLS_HIDPI_CHILD"), QStringLiteral("1"));
    // The marker tells the child's tests where they run; the factor gives the child's screen a
    // ratio of 2.
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Reruns this same test binary, limited to the drawing test and the ratio check.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=SymbolImage.DrawsSymbolsInAQuickViewAtTheScreenPixelRatio:SymbolImage.ChildSeesScaleFactor")});
    // Allows the child up to 120 seconds.
    ASSERT_TRUE(child.waitForFinished(120000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // Checking the passed count, not only the exit code, also fails the run if either test was
    // skipped in the child.
    EXPECT_TRUE(output.contains("[  PASSED  ] 2 tests")) << output.toStdString();
}

TEST(SymbolImage, ChildSeesScaleFactor)
{
    // Skipped outside the child, where no scale factor was set.
    if (!qEnvironmentVariableIsSet("TIDEWISP_SYMBOLS_HIDPI_CHILD"))
        GTEST_SKIP() << "runs in the HiDPI child only";
    QQuickView view;
    view.resize(10, 10);
    view.show();
    // Shows the factor took effect, so the drawing test in the same child ran at ratio 2.
    EXPECT_EQ(view.devicePixelRatio(), 2.0);
}
