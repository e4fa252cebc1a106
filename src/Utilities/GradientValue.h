#pragma once

#include <QGradientStops>
#include <QLinearGradient>
#include <QPointF>
#include <QRectF>
#include <QVariant>

// A linear gradient as the theme writes it in QML:
//     { start: Qt.point(0, 0), end: Qt.point(1, 1),
//       stops: [ { position: 0, color: ... }, { position: 1, color: ... } ] }
// Points are unit points of the shape's frame (0,0 top-left, 1,1 bottom-right);
// stops may also be plain colours, spread evenly.
struct GradientValue
{
    QPointF start{0, 0};
    QPointF end{0, 1};
    QGradientStops stops;

    bool isValid() const { return !stops.isEmpty(); }

    // Reads a QML value (a JS object, a QVariantMap or a QJSValue). Anything
    // that is not a gradient gives an invalid value.
    static GradientValue fromVariant(const QVariant &value);

    // The gradient laid over `frame`. `mirrored` swaps leading and trailing
    // (x becomes 1 - x), for right-to-left layouts.
    QLinearGradient toLinearGradient(const QRectF &frame, bool mirrored = false) const;

    // The same gradient with its unit points turned a quarter turn
    // anticlockwise about the centre, as a shape drawn and then rotated by
    // -90 degrees shows it.
    GradientValue turnedAnticlockwise() const;
};
