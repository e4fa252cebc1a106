/*
 * Draws a ring: an optional full-circle track and an arc from 12 o'clock, clockwise over the
 * clamped progress, with round caps. Every setter but setProgress emits lookChanged on a change,
 * which marks the cached track image stale and schedules a redraw. setProgress redraws at once
 * when the arc's end moves far enough or its caps change, otherwise restarts a single-shot settle
 * timer. Each route records the progress it drew in m_paintedProgress: paint() stamps the cached
 * track and strokes the arc, the software node uses paintLook, the others meshOf.
 */
#include "Utilities/GradientArc.h"

#include "Utilities/ColoredMesh.h"
#include "Utilities/SoftwarePaintNode.h"

#include <QDataStream>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <numbers>

GradientArc::GradientArc(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_settle, &QTimer::timeout, this, [this] {
        // Fires kSettleMs after the last small step; if the ring already shows the clamped
        // progress, nothing is redrawn.
        if (std::clamp<qreal>(m_progress, 0, 1) != m_paintedProgress)
            update();
    });
    connect(this, &GradientArc::lookChanged, this, &GradientArc::lookHasChanged);
}

void GradientArc::lookHasChanged()
{
    // Any look change, even colour alone, makes the next paint() redraw the track image.
    m_trackStale = true;
    update();
}

void GradientArc::setProgress(qreal p)
{
    // std::clamp would pass NaN straight through, so it is treated as 0.
    if (std::isnan(p))
        p = 0;
    // Adding 1 to both sides lets qFuzzyCompare judge values near 0, where on their own it demands
    // exact equality.
    if (qFuzzyCompare(m_progress + 1, p + 1))
        return;
    m_progress = p;
    emit progressChanged();

    const qreal next = std::clamp<qreal>(p, 0, 1);
    const qreal diameter = std::min(width(), height()) - m_lineWidth;
    // moved is the arc length the end travels, in points: a 100×100 item with an 8-point line has
    // diameter 92, so 0.50 to 0.51 moves 0.01 × π × 92 ≈ 2.9.
    const qreal moved = std::abs(next - m_paintedProgress) * std::numbers::pi * std::max<qreal>(diameter, 0);
    // Appearing, vanishing and closing change the caps: always drawn.
    const bool capsChange = (next <= 0) != (m_paintedProgress <= 0) || (next >= 1) != (m_paintedProgress >= 1);
    // Since moved is measured from the painted progress, small steps restart the timer and redraw
    // once their sum reaches kRepaintStep or they pause for kSettleMs.
    if (capsChange || moved >= kRepaintStep) {
        m_settle.stop();
        update();
    } else {
        m_settle.start();
    }
}

void GradientArc::setLineWidth(qreal w)
{
    if (qFuzzyCompare(m_lineWidth, w))
        return;
    m_lineWidth = w;
    emit lookChanged();
}

void GradientArc::setGradient(const QVariant &g)
{
    // Bindings hand in a new JS object for the same gradient whenever they
    // re-evaluate: only a different gradient is a change.
    const GradientValue parsed = GradientValue::fromVariant(g);
    const bool same = parsed.isValid() == m_parsedGradient.isValid() && parsed.start == m_parsedGradient.start
        && parsed.end == m_parsedGradient.end && parsed.stops == m_parsedGradient.stops;
    m_gradient = g;
    // An equal valid gradient returns here with only the new QVariant stored; any other case
    // replaces the parse and emits.
    if (same && parsed.isValid())
        return;
    m_parsedGradient = parsed;
    emit lookChanged();
}

void GradientArc::setColor(const QColor &c)
{
    if (m_color == c)
        return;
    m_color = c;
    emit lookChanged();
}

void GradientArc::setTrackColor(const QColor &c)
{
    if (m_trackColor == c)
        return;
    m_trackColor = c;
    emit lookChanged();
}

void GradientArc::setMirrored(bool on)
{
    if (m_mirrored == on)
        return;
    m_mirrored = on;
    emit lookChanged();
}

void GradientArc::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) {
        // The track image is sized from the bounds, so a new size needs a new one.
        m_trackStale = true;
        update();
    }
}

const QImage &GradientArc::track(const QRectF &circle, const QSize &pixels, qreal dpr)
{
    // Otherwise the image from the previous frame is returned as is.
    if (m_trackStale || m_track.size() != pixels || m_track.devicePixelRatio() != dpr) {
        m_track = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_track.setDevicePixelRatio(dpr);
        m_track.fill(Qt::transparent);
        QPainter p(&m_track);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(m_trackColor, m_lineWidth, Qt::SolidLine, Qt::FlatCap));
        p.drawEllipse(circle);
        m_trackStale = false;
    }
    return m_track;
}

GradientArc::Look GradientArc::look() const
{
    Look l;
    l.bounds = boundingRect();
    // Clamped here, so every route and the cache key see [0, 1]: 1.3 draws a full ring, −0.2 no
    // arc.
    l.progress = std::clamp<qreal>(m_progress, 0, 1);
    l.lineWidth = m_lineWidth;
    l.gradient = m_parsedGradient;
    l.color = m_color;
    l.trackColor = m_trackColor;
    l.mirrored = m_mirrored;
    return l;
}

QRectF GradientArc::circleIn(const QRectF &bounds, qreal lineWidth)
{
    // Example: 100×60 bounds with an 8-point line give diameter 52, centred, so the line's outer
    // edge sits 30 from the centre, half the shorter side. A line as wide as that side, or a width
    // of 0 or less, gives an empty rectangle and nothing is drawn.
    const qreal diameter = std::min(bounds.width(), bounds.height()) - lineWidth;
    if (diameter <= 0 || lineWidth <= 0)
        return {};
    return QRectF(bounds.center().x() - diameter / 2, bounds.center().y() - diameter / 2, diameter, diameter);
}

QSGNode *GradientArc::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    if (width() <= 0 || height() <= 0) {
        delete oldNode;
        return nullptr;
    }
    if (!drawsInSoftware(window())) {
        const Look l = look();
        // Recorded before building so setProgress and the settle timer measure from what this
        // frame draws.
        m_paintedProgress = l.progress;
        return meshOf(l, 1 / window()->effectiveDevicePixelRatio()).toNode(oldNode);
    }
    auto *node = static_cast<SoftwarePaintNode<Look> *>(oldNode);
    if (!node)
        node = new SoftwarePaintNode<Look>(window(), &GradientArc::paintLook, [](const Look &l) {
            return SoftwarePaintNode<Look>::Cached{cacheKeyOf(l), paintedExtentOf(l)};
        });
    const Look l = look();
    m_paintedProgress = l.progress;
    node->setLook(l, l.bounds);
    return node;
}

ColoredMesh GradientArc::meshOf(const Look &l, qreal pixel)
{
    ColoredMesh mesh(pixel);
    const QRectF circle = circleIn(l.bounds, l.lineWidth);
    if (circle.isEmpty())
        return mesh;
    const QPointF centre = circle.center();
    const qreal radius = circle.width() / 2;
    const qreal half = l.lineWidth / 2;
    // Two device pixels in item units, passed to circle and arc as their step: at a device pixel
    // ratio of 2 that is 1 point.
    const qreal step = 2 * pixel;
    if (l.trackColor.alpha() > 0)
        mesh.addBand(ColoredMesh::circle(centre, radius, step), true, -half, half,
                     ColoredMesh::Paint::solid(l.trackColor));
    // The track still draws at zero progress; the arc and its caps don't.
    if (l.progress <= 0)
        return mesh;
    const ColoredMesh::Paint paint =
        l.gradient.isValid()
            ? ColoredMesh::Paint::linear(l.gradient.turnedAnticlockwise().toLinearGradient(circle, l.mirrored))
            : ColoredMesh::Paint::solid(l.color);
    // A full ring is a closed band with no caps.
    if (l.progress >= 1) {
        mesh.addBand(ColoredMesh::circle(centre, radius, step), true, -half, half, paint);
        return mesh;
    }
    // From 12 o'clock, clockwise, with a round cap at each end.
    const qreal from = -90;
    // In y-down item coordinates −90° is straight up from the centre and growing angles turn
    // clockwise; progress 0.25 gives sweep 90 and ends at 0°, 3 o'clock.
    const qreal sweep = l.progress * 360;
    mesh.addBand(ColoredMesh::arc(centre, radius, from, sweep, step), false, -half, half, paint);
    // (−sin a, cos a) points the way angles grow, clockwise here: at −90° it is (1, 0), rightwards
    // along the top.
    const auto tangent = [](qreal degrees) {
        const qreal a = degrees * std::numbers::pi / 180;
        return QPointF(-std::sin(a), std::cos(a));
    };
    const auto at = [&](qreal degrees) {
        const qreal a = degrees * std::numbers::pi / 180;
        return centre + QPointF(std::cos(a), std::sin(a)) * radius;
    };
    // The start cap faces back against the direction of travel, the end cap forwards; at progress
    // 0.25 the end cap at 3 o'clock faces (0, 1), down.
    mesh.addRoundCap(at(from), -tangent(from), half, paint);
    mesh.addRoundCap(at(from + sweep), tangent(from + sweep), half, paint);
    return mesh;
}

void GradientArc::paintLook(QPainter *painter, const Look &l)
{
    const QRectF circle = circleIn(l.bounds, l.lineWidth);
    if (circle.isEmpty())
        return;
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setBrush(Qt::NoBrush);
    if (l.trackColor.alpha() > 0) {
        painter->setPen(QPen(l.trackColor, l.lineWidth, Qt::SolidLine, Qt::FlatCap));
        painter->drawEllipse(circle);
    }
    paintArc(painter, l, circle);
}

QByteArray GradientArc::cacheKeyOf(const Look &l)
{
    QByteArray key;
    QDataStream out(&key, QIODevice::WriteOnly);
    // Progress is part of the key, so each arc length is cached apart; the gradient contributes
    // its parsed parts.
    out << l.bounds << l.progress << l.lineWidth << l.gradient.start << l.gradient.end << l.gradient.stops << l.color
        << l.trackColor << l.mirrored;
    return key;
}

QRectF GradientArc::paintedExtentOf(const Look &l)
{
    // The line lies within the circle inside the bounds; its antialiased
    // edge may reach a pixel past them.
    return l.bounds.adjusted(-1, -1, 1, 1);
}

void GradientArc::paint(QPainter *painter)
{
    const Look l = look();
    m_paintedProgress = l.progress;
    const QRectF bounds = l.bounds;
    const QRectF circle = circleIn(bounds, l.lineWidth);
    if (circle.isEmpty())
        return;
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setBrush(Qt::NoBrush);

    if (l.trackColor.alpha() > 0) {
        // The track never moves: stamped from an image drawn at the
        // painter's scale, so that a moving arc costs one stroke a frame.
        const qreal scale = painter->deviceTransform().m11();
        const QSize pixels(int(std::ceil(bounds.width() * scale)), int(std::ceil(bounds.height() * scale)));
        if (scale > 0 && !pixels.isEmpty())
            painter->drawImage(bounds.topLeft(), track(circle.translated(-bounds.topLeft()), pixels, scale));
    }
    paintArc(painter, l, circle);
}

void GradientArc::paintArc(QPainter *painter, const Look &l, const QRectF &circle)
{
    const qreal fraction = l.progress;
    if (fraction <= 0)
        return;
    // White is only a placeholder; the brush or colour set just below replaces it.
    QPen arc(Qt::white, l.lineWidth, Qt::SolidLine, Qt::RoundCap);
    if (l.gradient.isValid())
        arc.setBrush(l.gradient.turnedAnticlockwise().toLinearGradient(circle, l.mirrored));
    else
        arc.setColor(l.color);
    painter->setPen(arc);
    if (fraction >= 1) {
        painter->drawEllipse(circle);
        return;
    }
    // Qt's angles run anticlockwise from 3 o'clock: start at 12 o'clock and
    // sweep a negative angle to go clockwise.
    QPainterPath path;
    path.arcMoveTo(circle, 90);
    path.arcTo(circle, 90, -fraction * 360);
    painter->drawPath(path);
}
