#include "Utilities/GradientArc.h"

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
        if (std::clamp<qreal>(m_progress, 0, 1) != m_paintedProgress)
            update();
    });
    connect(this, &GradientArc::lookChanged, this, &GradientArc::lookHasChanged);
}

void GradientArc::lookHasChanged()
{
    m_trackStale = true;
    update();
}

void GradientArc::setProgress(qreal p)
{
    if (std::isnan(p))
        p = 0;
    if (qFuzzyCompare(m_progress + 1, p + 1))
        return;
    m_progress = p;
    emit progressChanged();

    const qreal next = std::clamp<qreal>(p, 0, 1);
    const qreal diameter = std::min(width(), height()) - m_lineWidth;
    const qreal moved = std::abs(next - m_paintedProgress) * std::numbers::pi * std::max<qreal>(diameter, 0);
    // Appearing, vanishing and closing change the caps: always drawn.
    const bool capsChange = (next <= 0) != (m_paintedProgress <= 0) || (next >= 1) != (m_paintedProgress >= 1);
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
        m_trackStale = true;
        update();
    }
}

const QImage &GradientArc::track(const QRectF &circle, const QSize &pixels, qreal dpr)
{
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

void GradientArc::paint(QPainter *painter)
{
    const QRectF bounds = boundingRect();
    const qreal side = std::min(bounds.width(), bounds.height());
    const qreal diameter = side - m_lineWidth;
    if (diameter <= 0 || m_lineWidth <= 0)
        return;
    const QRectF circle(bounds.center().x() - diameter / 2, bounds.center().y() - diameter / 2, diameter, diameter);
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setBrush(Qt::NoBrush);

    const qreal fraction = std::clamp<qreal>(m_progress, 0, 1);
    m_paintedProgress = fraction;

    if (m_trackColor.alpha() > 0) {
        // The track never moves: stamped from an image drawn at the
        // painter's scale, so that a moving arc costs one stroke a frame.
        const qreal scale = painter->deviceTransform().m11();
        const QSize pixels(int(std::ceil(bounds.width() * scale)), int(std::ceil(bounds.height() * scale)));
        if (scale > 0 && !pixels.isEmpty())
            painter->drawImage(bounds.topLeft(), track(circle.translated(-bounds.topLeft()), pixels, scale));
    }

    if (fraction <= 0)
        return;
    QPen arc(Qt::white, m_lineWidth, Qt::SolidLine, Qt::RoundCap);
    const GradientValue &g = m_parsedGradient;
    if (g.isValid())
        arc.setBrush(g.turnedAnticlockwise().toLinearGradient(circle, m_mirrored));
    else
        arc.setColor(m_color);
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
