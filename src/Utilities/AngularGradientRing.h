#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// A closed ring stroked `lineWidth` wide (the line centred on the circle
// inscribed in the item, less half the line on every side) with an angular
// gradient about the centre: `fromColor` just clockwise of the start, turning
// clockwise into `toColor` as it comes round to the start again, where the
// two meet in a seam. The start lies at 3 o'clock turned clockwise by `turn`
// degrees.
//
// Turning the gradient, not the item, is what keeps a slowly turning ring
// cheap: with the software renderer the ring is one antialiased stroke drawn
// straight into the window (SoftwarePaintNode), where a turned item would be
// a turned image, resampled every step; with the others it is a small
// texture of the unturned ring, drawn when the look changes and turned by
// the scene graph.
class AngularGradientRing : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal lineWidth READ lineWidth WRITE setLineWidth NOTIFY lookChanged)
    Q_PROPERTY(QColor fromColor READ fromColor WRITE setFromColor NOTIFY lookChanged)
    Q_PROPERTY(QColor toColor READ toColor WRITE setToColor NOTIFY lookChanged)
    Q_PROPERTY(qreal turn READ turn WRITE setTurn NOTIFY lookChanged)

public:
    explicit AngularGradientRing(QQuickItem *parent = nullptr);

    // Width of the line, default 1; zero or less draws nothing.
    qreal lineWidth() const { return m_look.lineWidth; }
    void setLineWidth(qreal w);
    QColor fromColor() const { return m_look.fromColor; }
    void setFromColor(const QColor &c);
    QColor toColor() const { return m_look.toColor; }
    void setToColor(const QColor &c);
    // Degrees clockwise; any value, taken modulo 360. Default 0.
    qreal turn() const { return m_look.turn; }
    void setTurn(qreal degrees);

    // Everything a paint reads, copied so that a renderer on another thread
    // never reads the item.
    struct Look
    {
        QRectF bounds;
        qreal lineWidth = 1;
        QColor fromColor = Qt::white;
        QColor toColor = Qt::white;
        qreal turn = 0;
    };
    // Draws `look` in item coordinates. Any thread; touches nothing else.
    static void paintLook(QPainter *painter, const Look &look);

    void paint(QPainter *painter) override;

signals:
    void lookChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data) override;

private:
    // Sets a field that changes the drawn ring, and repaints it.
    template <class T>
    void changeLook(T &field, const T &value);
    void turnChanged();

    Look m_look;
};
