#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QQuickPaintedItem>
#include <QVariant>

#include "Utilities/GradientValue.h"

class ColoredMesh;

// A rounded rectangle with continuous corners, filled with a colour or a
// linear gradient (GradientValue) and optionally stroked. Qt Quick's Rectangle
// has neither continuous corners nor diagonal gradients, and Shapes cannot
// stroke with a gradient; this paints both with the same outline so fills,
// strokes and masks of one surface line up.
//
// The shape sits `inset` points inside the item's bounds, so a centred stroke
// can grow past the shape without being cut off. Gradients are laid over the
// shape's frame; `mirrored` swaps leading and trailing (bind it to
// LayoutMirroring.enabled).
//
// With the software renderer the item paints straight into the window
// (SoftwarePaintNode); with the others it is scene-graph geometry coloured at
// its vertices (ColoredMesh), which masks and layers sample through a layer
// like any plain item. Neither keeps a pixmap.
class ContinuousRectangle : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY shapeChanged)
    Q_PROPERTY(bool continuous READ continuous WRITE setContinuous NOTIFY shapeChanged)
    Q_PROPERTY(qreal inset READ inset WRITE setInset NOTIFY shapeChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY fillChanged)
    Q_PROPERTY(QVariant gradient READ gradient WRITE setGradient NOTIFY fillChanged)
    Q_PROPERTY(qreal strokeWidth READ strokeWidth WRITE setStrokeWidth NOTIFY strokeChanged)
    Q_PROPERTY(QColor strokeColor READ strokeColor WRITE setStrokeColor NOTIFY strokeChanged)
    Q_PROPERTY(QVariant strokeGradient READ strokeGradient WRITE setStrokeGradient NOTIFY strokeChanged)
    Q_PROPERTY(bool strokeInside READ strokeInside WRITE setStrokeInside NOTIFY strokeChanged)
    Q_PROPERTY(bool mirrored READ mirrored WRITE setMirrored NOTIFY mirroredChanged)

public:
    explicit ContinuousRectangle(QQuickItem *parent = nullptr);

    // Corner radius in points (default 0: square corners).
    qreal radius() const { return m_radius; }
    void setRadius(qreal r);
    // Continuous (eased) corners, default true; false paints circular corners.
    bool continuous() const { return m_continuous; }
    void setContinuous(bool on);
    // Distance between the item's bounds and the shape, default 0.
    qreal inset() const { return m_inset; }
    void setInset(qreal inset);

    // Fill colour, default transparent; a valid `gradient` takes its place.
    QColor color() const { return m_color; }
    void setColor(const QColor &c);
    QVariant gradient() const { return m_gradient; }
    void setGradient(const QVariant &g);

    // Stroke of `strokeWidth` points (0, the default, draws none) in
    // `strokeColor` or, when valid, `strokeGradient`. Inside (default) keeps
    // the whole line within the shape; otherwise it is centred on the outline.
    qreal strokeWidth() const { return m_strokeWidth; }
    void setStrokeWidth(qreal w);
    QColor strokeColor() const { return m_strokeColor; }
    void setStrokeColor(const QColor &c);
    QVariant strokeGradient() const { return m_strokeGradient; }
    void setStrokeGradient(const QVariant &g);
    bool strokeInside() const { return m_strokeInside; }
    void setStrokeInside(bool on);

    bool mirrored() const { return m_mirrored; }
    void setMirrored(bool on);

    // Everything a paint reads, copied so that a renderer on another thread
    // never reads the item.
    struct Look
    {
        QRectF frame;  // the shape: the bounds less the inset
        qreal radius = 0;
        bool continuous = true;
        QColor color;
        GradientValue fill;
        qreal strokeWidth = 0;
        QColor strokeColor;
        GradientValue line;
        bool strokeInside = true;
        bool mirrored = false;
    };
    Look look() const;
    // Draws `look` in item coordinates. Any thread; touches nothing else.
    static void paintLook(QPainter *painter, const Look &look);
    // The bytes that tell `look`'s pixels apart from any other look's, and
    // the rectangle it paints in (its antialiased edge and a centred line
    // included). Any thread; touches nothing else.
    static QByteArray cacheKeyOf(const Look &look);
    static QRectF paintedExtentOf(const Look &look);
    // The triangles that draw `look` (the fill, then the stroke),
    // antialiased for a device pixel of `pixel` item units. Any thread;
    // touches nothing else.
    static ColoredMesh meshOf(const Look &look, qreal pixel);

    void paint(QPainter *painter) override;

    // Not a texture source of its own: effects that take it as a source
    // render it through a layer, like any plain item (the paint node below
    // comes and goes with the item's size).
    bool isTextureProvider() const override;
    QSGTextureProvider *textureProvider() const override;

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    // No node while a side rounds to no pixel. The software renderer gets a
    // SoftwarePaintNode, the others a ColoredMesh.
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data) override;

signals:
    void shapeChanged();
    void fillChanged();
    void strokeChanged();
    void mirroredChanged();

private:
    qreal m_radius = 0;
    bool m_continuous = true;
    qreal m_inset = 0;
    QColor m_color = Qt::transparent;
    QVariant m_gradient;
    GradientValue m_fill;
    qreal m_strokeWidth = 0;
    QColor m_strokeColor = Qt::transparent;
    QVariant m_strokeGradient;
    GradientValue m_line;
    bool m_strokeInside = true;
    bool m_mirrored = false;
};
