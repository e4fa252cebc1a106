#include "Utilities/AngularGradientRing.h"

#include "Utilities/SoftwarePaintNode.h"

#include <QConicalGradient>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

AngularGradientRing::AngularGradientRing(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &AngularGradientRing::lookChanged, this, [this] { update(); });
}

void AngularGradientRing::setLineWidth(qreal w)
{
    if (qFuzzyCompare(m_look.lineWidth, w))
        return;
    m_look.lineWidth = w;
    emit lookChanged();
}

void AngularGradientRing::setFromColor(const QColor &c)
{
    if (m_look.fromColor == c)
        return;
    m_look.fromColor = c;
    emit lookChanged();
}

void AngularGradientRing::setToColor(const QColor &c)
{
    if (m_look.toColor == c)
        return;
    m_look.toColor = c;
    emit lookChanged();
}

void AngularGradientRing::setTurn(qreal degrees)
{
    if (m_look.turn == degrees)
        return;
    m_look.turn = degrees;
    emit lookChanged();
}

void AngularGradientRing::paintLook(QPainter *painter, const Look &l)
{
    const QRectF bounds = l.bounds;
    const qreal diameter = std::min(bounds.width(), bounds.height()) - l.lineWidth;
    if (diameter <= 0 || l.lineWidth <= 0)
        return;
    const QPointF centre = bounds.center();
    // Qt's conical gradient runs anticlockwise from its angle: the stops are
    // reversed so that the colours run clockwise, and a clockwise turn is a
    // smaller angle.
    QConicalGradient gradient(centre, -std::fmod(l.turn, 360.0));
    gradient.setColorAt(0, l.toColor);
    gradient.setColorAt(1, l.fromColor);
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(QBrush(gradient), l.lineWidth));
    painter->drawEllipse(centre, diameter / 2, diameter / 2);
}

void AngularGradientRing::paint(QPainter *painter)
{
    Look l = m_look;
    l.bounds = boundingRect();
    paintLook(painter, l);
}

QSGNode *AngularGradientRing::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data)
{
    if (!drawsInSoftware(window()))
        return QQuickPaintedItem::updatePaintNode(oldNode, data);
    if (width() <= 0 || height() <= 0) {
        delete oldNode;
        return nullptr;
    }
    auto *node = static_cast<SoftwarePaintNode<Look> *>(oldNode);
    if (!node)
        node = new SoftwarePaintNode<Look>(window(), &AngularGradientRing::paintLook);
    Look l = m_look;
    l.bounds = boundingRect();
    node->setLook(l, l.bounds);
    return node;
}
