#include "Utilities/GradientArc.h"

#include "Utilities/GradientValue.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>

GradientArc::GradientArc(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &GradientArc::progressChanged, this, [this] { update(); });
    connect(this, &GradientArc::lookChanged, this, [this] { update(); });
}

void GradientArc::setProgress(qreal p)
{
    if (std::isnan(p))
        p = 0;
    if (qFuzzyCompare(m_progress + 1, p + 1))
        return;
    m_progress = p;
    emit progressChanged();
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
    m_gradient = g;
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
    if (newGeometry.size() != oldGeometry.size())
        update();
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

    if (m_trackColor.alpha() > 0) {
        QPen track(m_trackColor, m_lineWidth, Qt::SolidLine, Qt::FlatCap);
        painter->setPen(track);
        painter->drawEllipse(circle);
    }

    const qreal fraction = std::clamp<qreal>(m_progress, 0, 1);
    if (fraction <= 0)
        return;
    QPen arc(Qt::white, m_lineWidth, Qt::SolidLine, Qt::RoundCap);
    const GradientValue g = GradientValue::fromVariant(m_gradient);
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
