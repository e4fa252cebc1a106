#include "Utilities/AngularGradientRing.h"

#include "Utilities/SoftwarePaintNode.h"

#include <QConicalGradient>
#include <QPainter>
#include <QPen>
#include <QSGTransformNode>

#include <algorithm>
#include <cmath>

AngularGradientRing::AngularGradientRing(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void AngularGradientRing::turnChanged()
{
    // A turn alone moves the texture of the other renderers (updatePaintNode);
    // the software node draws the turned ring anew.
    if (drawsInSoftware(window()))
        update();
    else
        QQuickItem::update();
}

template <class T>
void AngularGradientRing::changeLook(T &field, const T &value)
{
    if (field == value)
        return;
    field = value;
    update();
    emit lookChanged();
}

void AngularGradientRing::setLineWidth(qreal w)
{
    changeLook(m_look.lineWidth, w);
}

void AngularGradientRing::setFromColor(const QColor &c)
{
    changeLook(m_look.fromColor, c);
}

void AngularGradientRing::setToColor(const QColor &c)
{
    changeLook(m_look.toColor, c);
}

void AngularGradientRing::setTurn(qreal degrees)
{
    if (m_look.turn == degrees)
        return;
    m_look.turn = degrees;
    turnChanged();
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
    // The texture holds the ring unturned; its node turns it.
    Look l = m_look;
    l.bounds = boundingRect();
    l.turn = 0;
    paintLook(painter, l);
}

QSGNode *AngularGradientRing::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data)
{
    if (!drawsInSoftware(window())) {
        // A texture turned by the scene graph: a step of the turn redraws no pixel of it.
        auto *turn = static_cast<QSGTransformNode *>(oldNode);
        if (!turn)
            turn = new QSGTransformNode;
        QSGNode *texture = turn->firstChild();
        if (texture)
            turn->removeChildNode(texture);
        texture = QQuickPaintedItem::updatePaintNode(texture, data);
        if (texture)
            turn->appendChildNode(texture);
        const QPointF centre = boundingRect().center();
        QMatrix4x4 matrix;
        matrix.translate(float(centre.x()), float(centre.y()));
        matrix.rotate(float(m_look.turn), 0, 0, 1);
        matrix.translate(float(-centre.x()), float(-centre.y()));
        turn->setMatrix(matrix);
        return turn;
    }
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
