#include "Platform/Desktop/Symbols.h"

#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QSet>
#include <QSvgRenderer>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <cmath>

// The map and its SVGs are compiled into the engine library, which is static:
// without this the linker would drop the resource's initialiser.
static void initSymbolResources()
{
    Q_INIT_RESOURCE(symbols);
}

namespace {

const QString kPrefix = QStringLiteral(":/symbols/");
const QString kPlaceholderGlyph = QStringLiteral("regular/question.svg");

// Name -> path below :/symbols/, loaded once.
const QHash<QString, QString> &symbolMap()
{
    static const QHash<QString, QString> map = [] {
        initSymbolResources();
        QHash<QString, QString> result;
        QFile file(kPrefix + QStringLiteral("symbols.json"));
        if (!file.open(QIODevice::ReadOnly)) {
            qWarning("Symbols: the symbol map is missing from the resources");
            return result;
        }
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
        if (error.error != QJsonParseError::NoError) {
            qWarning("Symbols: the symbol map does not parse: %s", qPrintable(error.errorString()));
            return result;
        }
        const QJsonObject symbols = doc.object().value(QStringLiteral("symbols")).toObject();
        for (auto it = symbols.begin(); it != symbols.end(); ++it) {
            const QString file = it.value().toString();
            if (!file.isEmpty())
                result.insert(it.key(), file);
        }
        return result;
    }();
    return map;
}

QMutex g_warnedMutex;
QSet<QString> g_warned;

void warnUnknownOnce(const QString &name)
{
    QMutexLocker lock(&g_warnedMutex);
    if (g_warned.contains(name))
        return;
    g_warned.insert(name);
    qWarning("Symbols: no icon for the symbol \"%s\"; drawing a placeholder", qPrintable(name));
}

QImage transparentImage(const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Strokes of the icon set's outline cuts, in its 256-unit grid.
constexpr qreal kRegularStroke = 16;
constexpr qreal kBoldStroke = 24;
// The platform's heavy symbols against its regular ones: their strokes are
// nearly twice as wide. The icon set stops at bold, so a heavy symbol is its
// bold cut with the outline grown until the strokes are this much wider than
// those of the cut the map draws at the regular weight.
constexpr qreal kHeavyRatio = 1.8;

// How much wider, in the icon's grid, the strokes of the cut at `path` are
// drawn at `weight` for a symbol the map draws from `mapped`: 0 but for
// outline symbols from ExtraBold up.
qreal heavyGrowth(const QString &mapped, const QString &path, int weight)
{
    if (weight < QFont::ExtraBold || !path.startsWith(kPrefix + QStringLiteral("bold/")))
        return 0;
    if (mapped.startsWith(QLatin1String("regular/")))
        return kHeavyRatio * kRegularStroke - kBoldStroke;
    if (mapped.startsWith(QLatin1String("bold/")))
        return kHeavyRatio * kBoldStroke - kBoldStroke;
    return 0;
}

// Paints the SVG into `target` (aspect kept, centred), its strokes made
// `grow` units of its grid wider (an outline around every shape, round joins).
// The icon set fills with currentColor, which the SVG renderer does not
// resolve to anything useful, so the shape is painted as is and then
// recoloured with SourceIn: the result has exactly the shape's coverage times
// the requested colour, alpha included.
bool paintSvg(QImage &image, const QRectF &target, const QString &resource, qreal grow = 0)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.readAll();
    if (grow > 0) {
        // The icon set's files are one <svg> of filled paths: a stroke set
        // on the root reaches every path.
        const qsizetype root = bytes.indexOf("<svg");
        if (root < 0)
            return false;
        bytes.insert(root + 4,
                     " stroke=\"#000\" stroke-linejoin=\"round\" stroke-width=\"" + QByteArray::number(grow) + '"');
    }
    QSvgRenderer renderer(bytes);
    if (!renderer.isValid())
        return false;
    QSizeF box = renderer.viewBoxF().size();
    if (box.isEmpty())
        box = renderer.defaultSize();
    if (box.isEmpty())
        return false;
    const QSizeF fitted = box.scaled(target.size(), Qt::KeepAspectRatio);
    const QRectF bounds(target.x() + (target.width() - fitted.width()) / 2,
                        target.y() + (target.height() - fitted.height()) / 2,
                        fitted.width(), fitted.height());
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    renderer.render(&painter, bounds);
    return true;
}

bool isHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

void tint(QImage &image, const QColor &color)
{
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
}

} // namespace

bool Symbols::has(const QString &name, int weight)
{
    const QString path = resourcePath(name, weight);
    return !path.isEmpty() && QFile::exists(path);
}

QStringList Symbols::names()
{
    QStringList list = symbolMap().keys();
    list.sort();
    return list;
}

QString Symbols::resourcePath(const QString &name, int weight)
{
    const auto &map = symbolMap();
    const auto it = map.constFind(name);
    if (it == map.constEnd())
        return {};
    const QString &file = it.value();
    static const QLatin1String regular("regular/");
    static const QLatin1String svg(".svg");
    if ((weight >= QFont::DemiBold || weight <= QFont::Light) && file.startsWith(regular) && file.endsWith(svg)) {
        const QString cut = weight >= QFont::DemiBold ? QStringLiteral("bold") : QStringLiteral("light");
        const QString stem = file.mid(regular.size(), file.size() - regular.size() - svg.size());
        const QString weighted = kPrefix + cut + QLatin1Char('/') + stem + QLatin1Char('-') + cut + svg;
        // The build copies every cut; should one be missing, the regular one
        // still draws the right symbol.
        if (QFile::exists(weighted))
            return weighted;
    }
    return kPrefix + file;
}

QImage Symbols::placeholder(const QColor &color, const QSize &size)
{
    if (size.isEmpty())
        return {};
    symbolMap(); // the glyph lives in the same resource
    QImage image = transparentImage(size);
    const qreal side = std::min(size.width(), size.height());
    const QRectF square((size.width() - side) / 2, (size.height() - side) / 2, side, side);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal stroke = std::max<qreal>(1.0, side / 14);
        QPen pen(Qt::black, stroke);
        pen.setStyle(Qt::DashLine);
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const qreal inset = side * 0.08 + stroke / 2;
        painter.drawRect(square.adjusted(inset, inset, -inset, -inset));
    }
    const qreal glyphInset = side * 0.22;
    const QRectF glyph = square.adjusted(glyphInset, glyphInset, -glyphInset, -glyphInset);
    if (!paintSvg(image, glyph, kPrefix + kPlaceholderGlyph)) {
        // Without the glyph the mark is drawn as text: still plainly a placeholder.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        QFont font = painter.font();
        font.setPixelSize(std::max(1, int(std::lround(side * 0.55))));
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(square, Qt::AlignCenter, QStringLiteral("?"));
    }
    tint(image, color);
    return image;
}

QImage Symbols::render(const QString &name, const QColor &color, const QSize &size, int weight)
{
    if (size.isEmpty())
        return {};
    const QString path = resourcePath(name, weight);
    QImage image = transparentImage(size);
    const qreal grow = path.isEmpty() ? 0 : heavyGrowth(symbolMap().value(name), path, weight);
    if (path.isEmpty() || !paintSvg(image, QRectF(QPointF(0, 0), QSizeF(size)), path, grow)) {
        warnUnknownOnce(name);
        return placeholder(color, size);
    }
    tint(image, color);
    return image;
}

QIcon Symbols::icon(const QString &name, const QColor &color)
{
    QIcon result;
    for (int side : {16, 22, 24, 32, 44, 48, 64, 128})
        result.addPixmap(QPixmap::fromImage(render(name, color, QSize(side, side))));
    return result;
}

SymbolImageProvider::SymbolImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{
}

void SymbolImageProvider::parseId(const QString &id, QString *name, QColor *color, int *weight)
{
    if (weight)
        *weight = QFont::Normal;
    // Decoding first makes both "gearshape.fill?color=%23ff0000" and a fully
    // encoded "gearshape.fill%3Fcolor%3D%2523ff0000"-style id come out alike.
    QString decoded = QUrl::fromPercentEncoding(id.toUtf8());
    // A second layer appears when QML code encodes a value that the URL then
    // encodes again; symbol names and colours never hold a literal '%'.
    if (decoded.contains(QLatin1Char('%')))
        decoded = QUrl::fromPercentEncoding(decoded.toUtf8());

    const qsizetype query = decoded.indexOf(QLatin1Char('?'));
    *name = (query < 0 ? decoded : decoded.left(query)).trimmed();
    *color = QColor(Qt::white);
    if (query < 0)
        return;
    const QStringList pairs = decoded.mid(query + 1).split(QLatin1Char('&'), Qt::SkipEmptyParts);
    for (const QString &pair : pairs) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        if (pair.left(eq) == QLatin1String("weight")) {
            bool ok = false;
            const int value = pair.mid(eq + 1).trimmed().toInt(&ok);
            if (ok && value >= 1 && value <= 1000) {
                if (weight)
                    *weight = value;
            } else {
                qWarning("Symbols: \"%s\" is not a weight; drawing %s at the regular weight",
                         qPrintable(pair.mid(eq + 1)), qPrintable(*name));
            }
            continue;
        }
        if (pair.left(eq) != QLatin1String("color"))
            continue;
        QString value = pair.mid(eq + 1).trimmed();
        // A bare hex value ("ff0000") is taken as if it had its '#'.
        if ((value.size() == 6 || value.size() == 8)
            && std::all_of(value.begin(), value.end(), [](QChar c) { return isHexDigit(c); }))
            value.prepend(QLatin1Char('#'));
        const QColor parsed = QColor::fromString(value);
        if (parsed.isValid())
            *color = parsed;
        else
            qWarning("Symbols: \"%s\" is not a colour; drawing %s in white", qPrintable(value), qPrintable(*name));
    }
}

QImage SymbolImageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    QString name;
    QColor color;
    int weight = QFont::Normal;
    parseId(id, &name, &color, &weight);

    QSize target = requestedSize;
    if (target.width() <= 0 && target.height() <= 0)
        target = QSize(64, 64);
    else if (target.width() <= 0)
        target.setWidth(target.height());
    else if (target.height() <= 0)
        target.setHeight(target.width());

    QImage image = Symbols::render(name, color, target, weight);
    if (size)
        *size = image.size();
    return image;
}
