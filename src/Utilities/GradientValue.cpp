/*
 * Reads a gradient written in QML into a GradientValue, then places it over a frame as a
 * QLinearGradient, optionally mirrored or turned a quarter turn. Every read first unwraps a
 * QJSValue, so JS objects, maps and plain values follow the same path. A stop list gives a valid
 * gradient only if at least one of its entries yields a colour; stops are kept sorted by position.
 */
#include "Utilities/GradientValue.h"

#include <QColor>
#include <QJSValue>
#include <QVariantList>
#include <QVariantMap>

#include <algorithm>

namespace {

QVariant plain(const QVariant &v)
{
    // A QJSValue is turned into an ordinary variant so the later point, colour, map and list
    // checks see plain Qt types; any other variant is returned as it is.
    if (v.canConvert<QJSValue>() && v.metaType() == QMetaType::fromType<QJSValue>())
        return v.value<QJSValue>().toVariant();
    return v;
}

bool readPoint(const QVariant &v, QPointF *out)
{
    const QVariant p = plain(v);
    if (p.metaType() == QMetaType::fromType<QPointF>() || p.metaType() == QMetaType::fromType<QPoint>()) {
        *out = p.toPointF();
        return true;
    }
    // Any map with both x and y counts as a point; without them the result is false and `*out`
    // keeps its old value.
    const QVariantMap m = p.toMap();
    if (m.contains(QStringLiteral("x")) && m.contains(QStringLiteral("y"))) {
        *out = QPointF(m.value(QStringLiteral("x")).toDouble(), m.value(QStringLiteral("y")).toDouble());
        return true;
    }
    return false;
}

bool readColor(const QVariant &v, QColor *out)
{
    const QVariant c = plain(v);
    if (c.metaType() == QMetaType::fromType<QColor>()) {
        *out = c.value<QColor>();
        return out->isValid();
    }
    // A colour name goes through QColor::fromString; an unknown name gives an invalid colour and
    // so false.
    if (c.metaType() == QMetaType::fromType<QString>()) {
        *out = QColor::fromString(c.toString());
        return out->isValid();
    }
    return false;
}

} // namespace

GradientValue GradientValue::fromVariant(const QVariant &value)
{
    GradientValue g;
    const QVariantMap map = plain(value).toMap();
    if (map.isEmpty())
        return g;
    QPointF p;
    if (readPoint(map.value(QStringLiteral("start")), &p))
        g.start = p;
    if (readPoint(map.value(QStringLiteral("end")), &p))
        g.end = p;
    const QVariantList stops = plain(map.value(QStringLiteral("stops"))).toList();
    for (qsizetype i = 0; i < stops.size(); ++i) {
        const QVariant s = plain(stops.at(i));
        QColor color;
        if (readColor(s, &color)) {
            // The position comes from the entry's index among all entries, skipped ones included:
            // three bare colours sit at 0, 0.5 and 1, and a lone colour sits at 0.
            const qreal pos = stops.size() == 1 ? 0 : qreal(i) / qreal(stops.size() - 1);
            g.stops.append({pos, color});
            continue;
        }
        // An object stop with no readable colour is dropped; a missing position reads as 0, and a
        // position outside 0..1 is clamped.
        const QVariantMap m = s.toMap();
        if (readColor(m.value(QStringLiteral("color")), &color))
            g.stops.append({std::clamp(m.value(QStringLiteral("position")).toDouble(), 0.0, 1.0), color});
    }
    // A stable sort keeps stops with equal positions in the order they were written.
    std::stable_sort(g.stops.begin(), g.stops.end(),
                     [](const QGradientStop &a, const QGradientStop &b) { return a.first < b.first; });
    return g;
}

QLinearGradient GradientValue::toLinearGradient(const QRectF &frame, bool mirrored) const
{
    auto place = [&](QPointF u) {
        // Only x is mirrored: with a frame whose left is 10, top is 20 and width is 100, the point
        // (0,0) lands at (110,20).
        const qreal x = mirrored ? 1 - u.x() : u.x();
        return QPointF(frame.left() + x * frame.width(), frame.top() + u.y() * frame.height());
    };
    QLinearGradient lg(place(start), place(end));
    lg.setStops(stops);
    return lg;
}

GradientValue GradientValue::turnedAnticlockwise() const
{
    // On screen (y down) a quarter turn anticlockwise about (0.5, 0.5) takes
    // top-left to bottom-left and top-right to top-left.
    auto turn = [](QPointF u) { return QPointF(u.y(), 1 - u.x()); };
    // The default start (0,0) and end (0,1) become (0,1) and (1,1), so a top-to-bottom gradient
    // runs left to right along the bottom.
    GradientValue g = *this;
    g.start = turn(start);
    g.end = turn(end);
    return g;
}
