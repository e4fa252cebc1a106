#include "Utilities/ContinuousCorners.h"

#include <algorithm>

namespace ContinuousCorners {
namespace {

// One corner as three cubic curves, in units of the radius, measured from the
// corner point along its two edges: (along the first edge, along the second).
constexpr qreal kExtent = 1.52866483;
struct CornerCurve
{
    qreal c1a, c1b, c2a, c2b, ea, eb;
};
constexpr CornerCurve kCurves[3] = {
    {1.08849323, 0.0, 0.86840689, 0.0, 0.66993427, 0.06549600},
    {0.37282401, 0.16906001, 0.16906001, 0.37282401, 0.06549600, 0.66993427},
    {0.0, 0.86840689, 0.0, 1.08849323, 0.0, kExtent},
};

// Adds the corner at `corner`; `in` points from the corner back along the edge
// the outline arrives on, `out` along the edge it leaves on (unit vectors).
void addCorner(QPainterPath &p, QPointF corner, QPointF in, QPointF out, qreal r)
{
    auto at = [&](qreal a, qreal b) { return corner + in * (a * r) + out * (b * r); };
    for (const CornerCurve &c : kCurves)
        p.cubicTo(at(c.c1a, c.c1b), at(c.c2a, c.c2b), at(c.ea, c.eb));
}

} // namespace

QPainterPath path(const QRectF &rect, qreal radius, bool continuous)
{
    QPainterPath p;
    if (rect.isEmpty())
        return p;
    const qreal half = std::min(rect.width(), rect.height()) / 2;
    const qreal r = std::max<qreal>(0, radius);
    if (r <= 0) {
        p.addRect(rect);
        return p;
    }
    if (!continuous || r * kExtent > half) {
        const qreal rr = std::min(r, half);
        p.addRoundedRect(rect, rr, rr);
        return p;
    }
    const qreal e = r * kExtent;
    const QPointF tl = rect.topLeft(), tr = rect.topRight(), br = rect.bottomRight(), bl = rect.bottomLeft();
    const QPointF left(-1, 0), right(1, 0), up(0, -1), down(0, 1);
    p.moveTo(tl.x() + e, tl.y());
    p.lineTo(tr.x() - e, tr.y());
    addCorner(p, tr, left, down, r);
    p.lineTo(br.x(), br.y() - e);
    addCorner(p, br, up, left, r);
    p.lineTo(bl.x() + e, bl.y());
    addCorner(p, bl, right, up, r);
    p.lineTo(tl.x(), tl.y() + e);
    addCorner(p, tl, down, right, r);
    p.closeSubpath();
    return p;
}

} // namespace ContinuousCorners
