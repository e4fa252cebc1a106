#pragma once

#include <QColor>
#include <QGradientStops>
#include <QLinearGradient>
#include <QPointF>
#include <QPolygonF>
#include <QSGGeometry>

#include <vector>

class QSGGeometryNode;
class QSGNode;

// Antialiased shapes as triangles with a colour at every vertex, drawn by the
// scene graph's own vertex-colour material. An item drawn this way holds a few
// hundred vertices instead of a painted texture of its whole size, and a
// change of its look rebuilds them, never a raster image.
//
// Edges are antialiased as the scene graph's own rectangles are: the edge
// vertices sit half a pixel inside the outline at full colour and half a
// pixel outside at none, so coverage ramps over one pixel. Colours come from
// a colour or a linear gradient; paths are cut where the gradient passes a
// stop, and fills are cut along the stops' lines, so that the colours the
// triangles blend between are exact (a linear gradient is linear between two
// stops, and so is the blend across a triangle).
//
// Coordinates are the item's; `pixel` is one device pixel in them (1 / the
// window's device pixel ratio). Main thread (an item's updatePaintNode, where
// the main thread waits); touches nothing but itself.
class ColoredMesh
{
public:
    // A colour, or a gradient laid in item coordinates (a valid one wins).
    struct Paint
    {
        QColor color;
        QGradientStops stops;
        QPointF start;
        QPointF end;

        static Paint solid(const QColor &c);
        static Paint linear(const QLinearGradient &g);
        bool isGradient() const { return stops.size() > 1 && start != end; }
        // Where `p` lies along the gradient, 0 to 1 (0 for a solid paint).
        qreal positionAt(QPointF p) const;
        // The premultiplied colour at `p`.
        QSGGeometry::ColoredPoint2D vertexAt(QPointF p, qreal coverage = 1) const;
        // Whether anything of it is visible.
        bool isVisible() const;
    };

    explicit ColoredMesh(qreal pixel = 1);

    // Fills a convex outline (either winding; at least three points),
    // antialiased on its edges.
    void addConvexFill(const QPolygonF &outline, const Paint &paint);
    // A line along `path` from `lo` to `hi` (hi > lo) of its left-hand side
    // (the outward side of a path that runs clockwise on screen: positive
    // offsets lie outside), antialiased on both sides. A closed path joins
    // its last point to its first; an open one ends square at both ends,
    // without antialiasing there (a cap closes it).
    void addBand(const QPolygonF &path, bool closed, qreal lo, qreal hi, const Paint &paint);
    // A half disc of `radius` about `centre`, bulging towards `direction`
    // (need not be unit), antialiased on its round side: a round cap.
    void addRoundCap(QPointF centre, QPointF direction, qreal radius, const Paint &paint);

    bool isEmpty() const { return m_indices.empty(); }
    int vertexCount() const { return int(m_vertices.size()); }

    // The node that draws the mesh: `old` (a node this made) refilled, or a
    // new one. Null, with `old` deleted, when the mesh is empty or too large
    // for 16-bit indices.
    QSGGeometryNode *toNode(QSGNode *old) const;

    // The points of a circle of `radius` about `centre`, clockwise on screen
    // from `fromDegrees` (0 is 3 o'clock, 90 is 6 o'clock) over `sweepDegrees`,
    // at most about `step` pixels apart (and never fewer than `minPoints`).
    static QPolygonF arc(QPointF centre, qreal radius, qreal fromDegrees, qreal sweepDegrees, qreal step,
                         int minPoints = 8);

    // The points of a whole circle, as arc() spaces them, for a closed path.
    static QPolygonF circle(QPointF centre, qreal radius, qreal step);

private:
    // `path` with points added where `paint` passes one of its stops.
    static QPolygonF cutAtStops(const QPolygonF &path, bool closed, const Paint &paint);
    // Unit normals to the left of the path's direction at each point, scaled
    // to keep offsets of adjacent segments parallel (mitred, capped at 4).
    static std::vector<QPointF> normals(const QPolygonF &path, bool closed);
    quint16 add(QSGGeometry::ColoredPoint2D v);
    void triangle(quint16 a, quint16 b, quint16 c);
    void fan(const QPolygonF &convex, const Paint &paint);

    qreal m_pixel;
    std::vector<QSGGeometry::ColoredPoint2D> m_vertices;
    std::vector<quint32> m_indices;
};
