#include "Utilities/ContinuousRectangle.h"

#include "Utilities/ContinuousCorners.h"
#include "Utilities/GradientValue.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

ContinuousRectangle::ContinuousRectangle(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &ContinuousRectangle::shapeChanged, this, [this] { update(); });
    connect(this, &ContinuousRectangle::fillChanged, this, [this] { update(); });
    connect(this, &ContinuousRectangle::strokeChanged, this, [this] { update(); });
    connect(this, &ContinuousRectangle::mirroredChanged, this, [this] { update(); });
}

void ContinuousRectangle::setRadius(qreal r)
{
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
    m_gradient = g;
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
    if (newGeometry.size() != oldGeometry.size())
        update();
}

void ContinuousRectangle::paint(QPainter *painter)
{
    const QRectF frame = boundingRect().adjusted(m_inset, m_inset, -m_inset, -m_inset);
    if (frame.isEmpty())
        return;
    painter->setRenderHint(QPainter::Antialiasing, true);

    const GradientValue fill = GradientValue::fromVariant(m_gradient);
    if (fill.isValid() || m_color.alpha() > 0) {
        painter->setPen(Qt::NoPen);
        if (fill.isValid())
            painter->setBrush(fill.toLinearGradient(frame, m_mirrored));
        else
            painter->setBrush(m_color);
        painter->drawPath(ContinuousCorners::path(frame, m_radius, m_continuous));
    }

    if (m_strokeWidth <= 0)
        return;
    const GradientValue line = GradientValue::fromVariant(m_strokeGradient);
    if (!line.isValid() && m_strokeColor.alpha() == 0)
        return;
    // An inside stroke follows the outline moved in by half the line width,
    // with the radius shrunk to match, so the line's outer edge is the shape's.
    const qreal half = m_strokeWidth / 2;
    const QRectF strokeRect = m_strokeInside ? frame.adjusted(half, half, -half, -half) : frame;
    const qreal strokeRadius = m_strokeInside ? std::max<qreal>(0, m_radius - half) : m_radius;
    QPen pen;
    pen.setWidthF(m_strokeWidth);
    pen.setJoinStyle(Qt::RoundJoin);
    if (line.isValid())
        pen.setBrush(line.toLinearGradient(frame, m_mirrored));
    else
        pen.setColor(m_strokeColor);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(ContinuousCorners::path(strokeRect, strokeRadius, m_continuous));
}
