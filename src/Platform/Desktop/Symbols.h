#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QQuickImageProvider>
#include <QSize>
#include <QString>
#include <QStringList>

// The app names its icons with system symbol names ("gearshape.fill"). The map
// in resources/symbols.json ties each name to one SVG of the bundled icon set;
// the SVGs are compiled in under :/symbols/.
//
// A weight (a QFont::Weight number) picks the cut of a symbol mapped to the
// regular set: DemiBold and heavier draw its bold cut, Light and lighter its
// light cut. Symbols mapped to a fill or bold SVG keep it at every weight.
// From ExtraBold (heavy) up an outline symbol, mapped to the regular or the
// bold set, is drawn from its bold cut with every stroke grown to about 1.8
// times the width it has at the regular weight; filled symbols do not change.
class Symbols
{
public:
    // True when `name` is in the symbol map and its SVG at `weight` is in the
    // resources.
    static bool has(const QString &name, int weight = QFont::Normal);

    // Every name in the map, sorted.
    static QStringList names();

    // The resource path of the SVG drawn for `name` at `weight`
    // (":/symbols/fill/x.svg"), or "" when the map does not know the name.
    static QString resourcePath(const QString &name, int weight = QFont::Normal);

    // Draws `name` filling a `size` square-or-not image (aspect kept, centred)
    // in `color`, alpha included, on a transparent background. An unknown name
    // draws the placeholder (a dashed square holding a question mark) in the
    // same colour and warns once per name. An empty size gives a null image.
    static QImage render(const QString &name, const QColor &color, const QSize &size, int weight = QFont::Normal);

    // An icon for widgets and the tray: `name` in `color` at the usual tray
    // and menu sizes.
    static QIcon icon(const QString &name, const QColor &color);

    // The placeholder alone, as drawn for unknown names (no warning).
    static QImage placeholder(const QColor &color, const QSize &size);
};

// Serves image://symbol/<name>?color=<#RRGGBB or #AARRGGBB>&weight=<QFont::Weight>.
// The id may arrive percent-encoded (Qt 6.4 does that); colour defaults to
// white, weight to QFont::Normal, size to 64x64.
// QML passes sourceSize already scaled by the device pixel ratio, so the image
// is drawn at exactly the requested pixel size.
class SymbolImageProvider : public QQuickImageProvider
{
public:
    SymbolImageProvider();

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

    // Splits a provider id into the symbol name, colour and weight (may be
    // null). A weight that is not a number from 1 to 1000 stays Normal.
    // Exposed for tests.
    static void parseId(const QString &id, QString *name, QColor *color, int *weight = nullptr);
};
