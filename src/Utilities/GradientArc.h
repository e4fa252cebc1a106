#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QTimer>
#include <QVariant>

#include "Utilities/GradientValue.h"

class ColoredMesh;

// A progress ring: a full track circle and over it an arc from 12 o'clock,
// clockwise, of `progress` of the circle, stroked with round caps in a colour
// or a linear gradient (GradientValue).
//
// The circle's centre line has a diameter of the item's shorter side minus
// `lineWidth`, so the whole stroke stays inside the item: a ring that should
// occupy a `size` x `size` frame with the stroke centred on the frame's circle
// is this item grown by lineWidth / 2 on every side.
//
// The gradient is drawn as if laid over that frame and then turned with the
// arc by -90 degrees (a top-left to bottom-right gradient ends up running from
// bottom-left to top-right). `mirrored` swaps leading and trailing of the
// gradient for right-to-left layouts; the arc keeps running clockwise, as a
// clock does in every script.
//
// Drawing is the costly part of a moving ring (a spring moves `progress` every
// frame, and every repaint costs the window a frame), so a change of
// `progress` that moves the arc's end by less than kRepaintStep pixels is
// drawn only once `progress` has rested for kSettleMs: the arc is never left
// off by more than that while moving and is exact once it rests.
//
// With the software renderer the ring paints straight into the window
// (SoftwarePaintNode); with the others it is scene-graph geometry coloured
// at its vertices (ColoredMesh). Neither keeps a pixmap.
class GradientArc : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal progress READ progress WRITE setProgress NOTIFY progressChanged)
    Q_PROPERTY(qreal lineWidth READ lineWidth WRITE setLineWidth NOTIFY lookChanged)
    Q_PROPERTY(QVariant gradient READ gradient WRITE setGradient NOTIFY lookChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY lookChanged)
    Q_PROPERTY(QColor trackColor READ trackColor WRITE setTrackColor NOTIFY lookChanged)
    Q_PROPERTY(bool mirrored READ mirrored WRITE setMirrored NOTIFY lookChanged)

public:
    // Pixels along the arc's centre line.
    static constexpr qreal kRepaintStep = 0.5;
    static constexpr int kSettleMs = 100;

    explicit GradientArc(QQuickItem *parent = nullptr);

    // Fraction of the circle covered by the arc; values outside 0..1 (a spring
    // overshooting) draw as 0 or a full circle. Default 0.
    qreal progress() const { return m_progress; }
    void setProgress(qreal p);
    // Width of the track and the arc, default 8.
    qreal lineWidth() const { return m_lineWidth; }
    void setLineWidth(qreal w);
    // The arc's paint: a valid gradient, else `color` (default white).
    QVariant gradient() const { return m_gradient; }
    void setGradient(const QVariant &g);
    QColor color() const { return m_color; }
    void setColor(const QColor &c);
    // The full circle under the arc, flat ends; transparent draws none.
    QColor trackColor() const { return m_trackColor; }
    void setTrackColor(const QColor &c);
    bool mirrored() const { return m_mirrored; }
    void setMirrored(bool on);

    // Everything a paint reads, copied so that a renderer on another thread
    // never reads the item.
    struct Look
    {
        QRectF bounds;
        qreal progress = 0;  // clamped to 0..1
        qreal lineWidth = 8;
        GradientValue gradient;
        QColor color;
        QColor trackColor;
        bool mirrored = false;
    };
    // Draws `look` in item coordinates, the track included. Any thread;
    // touches nothing else.
    static void paintLook(QPainter *painter, const Look &look);
    // The bytes that tell `look`'s pixels apart from any other look's, and
    // the rectangle it paints in. Any thread; touches nothing else.
    static QByteArray cacheKeyOf(const Look &look);
    static QRectF paintedExtentOf(const Look &look);
    // The triangles that draw `look` (the track, then the arc with its round
    // caps), antialiased for a device pixel of `pixel` item units. Any
    // thread; touches nothing else.
    static ColoredMesh meshOf(const Look &look, qreal pixel);

    void paint(QPainter *painter) override;
    // The progress the last paint drew (clamped to 0..1). Read it on the main
    // thread; the paint (or the sync, in software) writes it while the main
    // thread waits.
    qreal paintedProgress() const { return m_paintedProgress; }

signals:
    void progressChanged();
    void lookChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data) override;

private:
    Look look() const;
    // The circle the stroke's centre line follows, in `bounds`; empty when
    // the ring has no room.
    static QRectF circleIn(const QRectF &bounds, qreal lineWidth);
    static void paintArc(QPainter *painter, const Look &look, const QRectF &circle);
    // The track for the current size and look, drawn once.
    const QImage &track(const QRectF &circle, const QSize &pixels, qreal dpr);
    void lookHasChanged();

    qreal m_progress = 0;
    qreal m_paintedProgress = 0;
    QTimer m_settle;
    GradientValue m_parsedGradient;
    QImage m_track;
    bool m_trackStale = true;
    qreal m_lineWidth = 8;
    QVariant m_gradient;
    QColor m_color = Qt::white;
    QColor m_trackColor = Qt::transparent;
    bool m_mirrored = false;
};
