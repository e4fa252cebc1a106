/*
 * Draws a rounded rectangle whose outline comes from ContinuousCorners::path, filled and
 * optionally stroked, through three routes that share one snapshot. Setters store a property and
 * emit one of four change signals, which the constructor ties to update(). The colour, width and
 * flag setters do nothing for an unchanged value, while the two gradient setters always emit.
 * updatePaintNode takes a Look from look() and either hands it to a SoftwarePaintNode, which draws
 * with paintLook and caches by cacheKeyOf and paintedExtentOf, or turns it into triangles with
 * meshOf; paint() also draws a Look with paintLook.
 */
#include "Utilities/ContinuousRectangle.h"

#include "Utilities/ColoredMesh.h"
#include "Utilities/ContinuousCorners.h"
#include "Utilities/SoftwarePaintNode.h"

#include <QDataStream>
#include <QPainter>
#include <QPen>
#include <QSGNode>

#include <algorithm>
#include <optional>

ContinuousRectangle::ContinuousRectangle(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    // Every signal only schedules a redraw; whichever route then runs rereads all properties
    // through look().
    connect(this, &ContinuousRectangle::shapeChanged, this, [this] { update(); });
    connect(this, &ContinuousRectangle::fillChanged, this, [this] { update(); });
    connect(this, &ContinuousRectangle::strokeChanged, this, [this] { update(); });
    connect(this, &ContinuousRectangle::mirroredChanged, this, [this] { update(); });
}

void ContinuousRectangle::setRadius(qreal r)
{
    // qFuzzyCompare counts values that differ only by rounding as equal, so such a step emits
    // nothing.
    if (qFuzzyCompare(m_radius, r))
        return;
    m_radius = r;
    emit shapeChanged();
}

void ContinuousRectangle::setContinuous(bool on)
{
    if (m_continuous == on)
        return;
    m_continuous = on;
    emit shapeChanged();
}

void ContinuousRectangle::setInset(qreal inset)
{
    if (qFuzzyCompare(m_inset, inset))
        return;
    m_inset = inset;
    emit shapeChanged();
}

void ContinuousRectangle::setColor(const QColor &c)
{
    if (m_color == c)
        return;
    m_color = c;
    emit fillChanged();
}

void ContinuousRectangle::setGradient(const QVariant &g)
{
    // Parsed here, on the main thread: a renderer may paint on its own.
    m_gradient = g;
    // The Look later copies m_fill, not the QVariant, so painting never parses it; any new value
    // emits, even one equal to the old.
    m_fill = GradientValue::fromVariant(g);
    emit fillChanged();
}

void ContinuousRectangle::setStrokeWidth(qreal w)
{
    if (qFuzzyCompare(m_strokeWidth, w))
        return;
    m_strokeWidth = w;
    emit strokeChanged();
}

void ContinuousRectangle::setStrokeColor(const QColor &c)
{
    if (m_strokeColor == c)
        return;
    m_strokeColor = c;
    emit strokeChanged();
}

void ContinuousRectangle::setStrokeGradient(const QVariant &g)
{
    m_strokeGradient = g;
    // As for the fill, the value is parsed once into m_line for the Look, and any new value emits
    // strokeChanged.
    m_line = GradientValue::fromVariant(g);
    emit strokeChanged();
}

void ContinuousRectangle::setStrokeInside(bool on)
{
    if (m_strokeInside == on)
        return;
    m_strokeInside = on;
    emit strokeChanged();
}

void ContinuousRectangle::setMirrored(bool on)
{
    if (m_mirrored == on)
        return;
    m_mirrored = on;
    emit mirroredChanged();
}

void ContinuousRectangle::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // Only a size change redraws: the Look is in item coordinates, so moving the item leaves every
    // painted pixel where it was relative to the item.
    if (newGeometry.size() != oldGeometry.size())
        update();
}

bool ContinuousRectangle::isTextureProvider() const
{
    // Calling QQuickItem's versions skips QQuickPaintedItem's own texture provider, so the item
    // reports none and effects go through a layer.
    return QQuickItem::isTextureProvider();
}

QSGTextureProvider *ContinuousRectangle::textureProvider() const
{
    return QQuickItem::textureProvider();
}

QSGNode *ContinuousRectangle::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    // The painted item sizes its texture from the rounded item size.
    if (qRound(width()) < 1 || qRound(height()) < 1) {
        // A side under half a point rounds to 0, e.g. width 0.4: the old node is dropped and
        // nothing is drawn until a later size change calls update() again.
        delete oldNode;
        return nullptr;
    }
    if (drawsInSoftware(window())) {
        // The node from an earlier call is reused and gets a fresh Look and the current bounding
        // rectangle each time; the two lambdas stay with it to key and bound its cache.
        auto *node = static_cast<SoftwarePaintNode<Look> *>(oldNode);
        if (!node)
            node = new SoftwarePaintNode<Look>(window(), &ContinuousRectangle::paintLook, [](const Look &l) {
                return SoftwarePaintNode<Look>::Cached{cacheKeyOf(l), paintedExtentOf(l)};
            });
        node->setLook(look(), boundingRect());
        return node;
    }
    // pixel is one device pixel in item units: at a device pixel ratio of 2 it is 0.5, and the
    // mesh sizes its antialiased edge to that.
    return meshOf(look(), 1 / window()->effectiveDevicePixelRatio()).toNode(oldNode);
}

ColoredMesh ContinuousRectangle::meshOf(const Look &l, qreal pixel)
{
    ColoredMesh mesh(pixel);
    const QRectF frame = l.frame;
    if (frame.isEmpty())
        return mesh;
    // A valid gradient wins over the colour; a transparent colour with no gradient adds no fill
    // triangles at all.
    if (l.fill.isValid() || l.color.alpha() > 0) {
        const ColoredMesh::Paint paint = l.fill.isValid()
                                             ? ColoredMesh::Paint::linear(l.fill.toLinearGradient(frame, l.mirrored))
                                             : ColoredMesh::Paint::solid(l.color);
        // toFillPolygon flattens the curved outline into a polygon; a rounded rectangle is convex,
        // which is the shape addConvexFill takes.
        mesh.addConvexFill(ContinuousCorners::path(frame, l.radius, l.continuous).toFillPolygon(), paint);
    }
    if (l.strokeWidth <= 0 || (!l.line.isValid() && l.strokeColor.alpha() == 0))
        return mesh;
    // As paintLook strokes: centred on the outline, or on the outline moved
    // in by half the line width.
    const qreal half = l.strokeWidth / 2;
    // Example: a 4-point inside stroke in a 100×50 frame with radius 12 gives half 2, a 96×46
    // rectangle and radius 10; the band from −2 to +2 around it spans from the frame's edge to 4
    // points in.
    const QRectF strokeRect = l.strokeInside ? frame.adjusted(half, half, -half, -half) : frame;
    // A frame narrower than the line, e.g. 3 wide with a 4-point inside stroke, leaves a rectangle
    // −1 wide: the mesh keeps its fill and adds no stroke.
    if (strokeRect.width() < 0 || strokeRect.height() < 0)
        return mesh;
    const qreal strokeRadius = l.strokeInside ? std::max<qreal>(0, l.radius - half) : l.radius;
    const ColoredMesh::Paint paint = l.line.isValid()
                                         ? ColoredMesh::Paint::linear(l.line.toLinearGradient(frame, l.mirrored))
                                         : ColoredMesh::Paint::solid(l.strokeColor);
    QPolygonF outline = ContinuousCorners::path(strokeRect, strokeRadius, l.continuous).toFillPolygon();
    // The outline polygon is a closed loop, hence true; −half to +half puts the line's width
    // evenly on both sides of it.
    mesh.addBand(outline, true, -half, half, paint);
    return mesh;
}

ContinuousRectangle::Look ContinuousRectangle::look() const
{
    Look l;
    // Example: a 100×60 item with inset 3 gives frame (3, 3, 94, 54); a negative inset grows the
    // frame past the bounds.
    l.frame = boundingRect().adjusted(m_inset, m_inset, -m_inset, -m_inset);
    l.radius = m_radius;
    l.continuous = m_continuous;
    l.color = m_color;
    l.fill = m_fill;
    l.strokeWidth = m_strokeWidth;
    l.strokeColor = m_strokeColor;
    l.line = m_line;
    l.strokeInside = m_strokeInside;
    l.mirrored = m_mirrored;
    return l;
}

QByteArray ContinuousRectangle::cacheKeyOf(const Look &l)
{
    QByteArray key;
    QDataStream out(&key, QIODevice::WriteOnly);
    // Fields go out in a fixed order, so two Looks give equal bytes when these values match; each
    // gradient contributes its parsed start, end and stops, not the QVariant.
    out << l.frame << l.radius << l.continuous << l.color << l.fill.start << l.fill.end << l.fill.stops
        << l.strokeWidth << l.strokeColor << l.line.start << l.line.end << l.line.stops << l.strokeInside
        << l.mirrored;
    return key;
}

QRectF ContinuousRectangle::paintedExtentOf(const Look &l)
{
    // A centred stroke reaches half its width past the frame, an inside one not at all, plus one
    // point of antialiased edge: width 4 centred gives 3, inside gives 1.
    const qreal outside = (l.strokeInside ? 0 : l.strokeWidth / 2) + 1;
    return l.frame.adjusted(-outside, -outside, outside, outside);
}

void ContinuousRectangle::paint(QPainter *painter)
{
    // The same paintLook the software node uses, so both routes give the same pixels for one Look.
    paintLook(painter, look());
}

void ContinuousRectangle::paintLook(QPainter *painter, const Look &l)
{
    const QRectF frame = l.frame;
    if (frame.isEmpty())
        return;
    painter->setRenderHint(QPainter::Antialiasing, true);
    const bool filled = l.fill.isValid() || l.color.alpha() > 0;
    const auto setFill = [&] {
        painter->setPen(Qt::NoPen);
        if (l.fill.isValid())
            painter->setBrush(l.fill.toLinearGradient(frame, l.mirrored));
        else
            painter->setBrush(l.color);
    };

    // A redraw clipped to a region well inside the shape (a ring turning on
    // a card) sees only the fill there: the rasteriser would walk the whole
    // outline and its line for pixels the clip throws away.
    std::optional<QPainterPath> outlinePath;
    // The outline is built at most once per paint and only when asked for, then shared by the clip
    // test and the fill.
    const auto outline = [&]() -> const QPainterPath & {
        if (!outlinePath)
            outlinePath = ContinuousCorners::path(frame, l.radius, l.continuous);
        return *outlinePath;
    };
    if (painter->hasClipping() && painter->worldTransform().type() <= QTransform::TxTranslate) {
        // The region with room around it for the line (at most its width
        // inside the outline) and a unit of antialiased edge, in every
        // direction: inside the outline, it meets neither.
        const qreal reach = l.strokeWidth + 1;
        const QRectF clip = painter->clipBoundingRect();
        const QRectF room = clip.adjusted(-reach, -reach, reach, reach);
        // Example: a 20×20 clip at (40, 40) with a 2-point line gives reach 3 and a 26×26 room at
        // (37, 37); if frame and outline both contain it, only the fill is drawn and the outline
        // and line are never traced.
        if (!clip.isEmpty() && frame.contains(room) && outline().contains(room)) {
            if (filled) {
                setFill();
                // One point larger than the clip on each side, so the fill overlaps every pixel
                // the clip lets through.
                painter->drawRect(clip.adjusted(-1, -1, 1, 1));
            }
            return;
        }
    }

    // The fill goes down before the stroke so the line lies on top of it.
    if (filled) {
        setFill();
        painter->drawPath(outline());
    }

    if (l.strokeWidth <= 0)
        return;
    if (!l.line.isValid() && l.strokeColor.alpha() == 0)
        return;
    // An inside stroke follows the outline moved in by half the line width,
    // with the radius shrunk to match, so the line's outer edge is the shape's.
    const qreal half = l.strokeWidth / 2;
    const QRectF strokeRect = l.strokeInside ? frame.adjusted(half, half, -half, -half) : frame;
    // As in meshOf: radius 12 with width 4 gives 10, and a radius below half the width clamps to
    // 0, square corners.
    const qreal strokeRadius = l.strokeInside ? std::max<qreal>(0, l.radius - half) : l.radius;
    QPen pen;
    pen.setWidthF(l.strokeWidth);
    pen.setJoinStyle(Qt::RoundJoin);
    // The gradient is laid over the frame, not the smaller stroke rectangle, so line and fill
    // gradients line up.
    if (l.line.isValid())
        pen.setBrush(l.line.toLinearGradient(frame, l.mirrored));
    else
        pen.setColor(l.strokeColor);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(ContinuousCorners::path(strokeRect, strokeRadius, l.continuous));
}
