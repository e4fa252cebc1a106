/*
 * Builds antialiased triangle meshes with a premultiplied colour at each vertex, then hands them
 * to the scene graph. Each add call first tidies its path, then has cutAtStops insert points where
 * a gradient crosses a stop, then asks normals for offset directions. Every vertex is coloured by
 * Paint::vertexAt and appended by add, and triangle records each corner index. m_vertices and
 * m_indices only grow across calls, with nothing here clearing them, and toNode copies whatever
 * has built up into a geometry node, so it comes after the add calls.
 */
#include "Utilities/ColoredMesh.h"

#include <QSGGeometryNode>
#include <QSGVertexColorMaterial>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

qreal dot(QPointF a, QPointF b)
{
    return a.x() * b.x() + a.y() * b.y();
}

// Twice the signed area: positive when the points run clockwise on screen.
qreal signedArea2(const QPolygonF &p)
{
    // Shoelace sum. The square (0,0),(1,0),(1,1),(0,1) gives 0+1+1+0 = 2, positive, and with y
    // pointing down that order runs clockwise.
    qreal sum = 0;
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QPointF a = p.at(i);
        const QPointF b = p.at((i + 1) % p.size());
        sum += a.x() * b.y() - b.x() * a.y();
    }
    return sum;
}

// The part of a convex polygon where `f` (an affine function) lies on the
// kept side: f >= value when `above`, else f <= value.
template <class F>
QPolygonF clip(const QPolygonF &poly, const F &f, qreal value, bool above)
{
    QPolygonF out;
    const auto inside = [&](qreal v) { return above ? v >= value : v <= value; };
    // One half-plane pass over a convex polygon: keep each vertex on the kept side, and add the
    // crossing point of each edge that changes side. The fa != fb test keeps the division defined.
    // For example, with f = x, value 1 and above false, the edge (0,0)→(2,0) keeps (0,0) and adds
    // (1,0) at fraction 0.5.
    for (qsizetype i = 0; i < poly.size(); ++i) {
        const QPointF a = poly.at(i);
        const QPointF b = poly.at((i + 1) % poly.size());
        const qreal fa = f(a);
        const qreal fb = f(b);
        if (inside(fa))
            out.append(a);
        if (inside(fa) != inside(fb) && fa != fb)
            out.append(a + (b - a) * ((value - fa) / (fb - fa)));
    }
    return out;
}

} // namespace

ColoredMesh::Paint ColoredMesh::Paint::solid(const QColor &c)
{
    Paint p;
    p.color = c;
    return p;
}

ColoredMesh::Paint ColoredMesh::Paint::linear(const QLinearGradient &g)
{
    Paint p;
    p.stops = g.stops();
    p.start = g.start();
    p.end = g.finalStop();
    // The first stop's colour becomes the solid colour, so a gradient that isGradient rejects (one
    // stop, or start == end) still draws in that colour.
    if (!p.stops.isEmpty())
        p.color = p.stops.constFirst().second;
    return p;
}

qreal ColoredMesh::Paint::positionAt(QPointF p) const
{
    if (!isGradient())
        return 0;
    // Projects p onto the start→end axis, divided by the squared length. With start (0,0), end
    // (10,0) and p (5,3), that is 50/100 = 0.5. The result is not clamped here, and isGradient
    // guarantees a non-zero axis.
    const QPointF axis = end - start;
    return dot(p - start, axis) / dot(axis, axis);
}

bool ColoredMesh::Paint::isVisible() const
{
    if (!isGradient())
        return color.alpha() > 0;
    return std::any_of(stops.cbegin(), stops.cend(), [](const QGradientStop &s) { return s.second.alpha() > 0; });
}

QSGGeometry::ColoredPoint2D ColoredMesh::Paint::vertexAt(QPointF p, qreal coverage) const
{
    float r = 0, g = 0, b = 0, a = 0;
    // Colour is premultiplied by alpha, so scaling all four channels by coverage below fades a
    // vertex without shifting its hue.
    const auto premultiplied = [](const QColor &col, float &r, float &g, float &b, float &a) {
        a = float(col.alphaF());
        r = float(col.redF()) * a;
        g = float(col.greenF()) * a;
        b = float(col.blueF()) * a;
    };
    if (isGradient()) {
        // Points before the start or past the end take the first or last stop's colour.
        const qreal t = std::clamp<qreal>(positionAt(p), 0, 1);
        if (t <= stops.constFirst().first) {
            premultiplied(stops.constFirst().second, r, g, b, a);
        } else if (t >= stops.constLast().first) {
            premultiplied(stops.constLast().second, r, g, b, a);
        } else {
            // Finds the first stop at or past t and blends from the stop before it. With stops red
            // at 0 and blue at 1, t = 0.25 gives k = 0.25. Two stops at one position (span 0) give
            // the later stop's colour.
            for (qsizetype i = 1; i < stops.size(); ++i) {
                if (t > stops.at(i).first)
                    continue;
                const QGradientStop &s0 = stops.at(i - 1);
                const QGradientStop &s1 = stops.at(i);
                const qreal span = s1.first - s0.first;
                const float k = span > 0 ? float((t - s0.first) / span) : 1.0f;
                float r0, g0, b0, a0, r1, g1, b1, a1;
                premultiplied(s0.second, r0, g0, b0, a0);
                premultiplied(s1.second, r1, g1, b1, a1);
                r = r0 + (r1 - r0) * k;
                g = g0 + (g1 - g0) * k;
                b = b0 + (b1 - b0) * k;
                a = a0 + (a1 - a0) * k;
                break;
            }
        }
    } else {
        premultiplied(color, r, g, b, a);
    }
    const float cov = float(std::clamp<qreal>(coverage, 0, 1));
    // Coverage scales every premultiplied channel. Opaque white at coverage 0.5 becomes
    // lround(127.5) = 128 in each byte.
    const auto byte = [cov](float v) { return uchar(std::lround(std::clamp(v * cov, 0.0f, 1.0f) * 255)); };
    QSGGeometry::ColoredPoint2D v;
    v.set(float(p.x()), float(p.y()), byte(r), byte(g), byte(b), byte(a));
    return v;
}

// A pixel size of zero or less falls back to 1, so the half-pixel ramps below never collapse.
ColoredMesh::ColoredMesh(qreal pixel)
    : m_pixel(pixel > 0 ? pixel : 1)
{
}

quint16 ColoredMesh::add(QSGGeometry::ColoredPoint2D v)
{
    m_vertices.push_back(v);
    // Past 65535 vertices the returned index saturates; toNode then refuses the mesh, because the
    // vertex count exceeds the 16-bit limit.
    return quint16(std::min<size_t>(m_vertices.size() - 1, std::numeric_limits<quint16>::max()));
}

void ColoredMesh::triangle(quint16 a, quint16 b, quint16 c)
{
    m_indices.push_back(a);
    m_indices.push_back(b);
    m_indices.push_back(c);
}

QPolygonF ColoredMesh::cutAtStops(const QPolygonF &path, bool closed, const Paint &paint)
{
    if (!paint.isGradient() || path.size() < 2)
        return path;
    QPolygonF out;
    // A closed path also walks the segment from the last point back to the first, without
    // appending the first point again.
    const qsizetype segments = closed ? path.size() : path.size() - 1;
    for (qsizetype i = 0; i < segments; ++i) {
        const QPointF a = path.at(i);
        const QPointF b = path.at((i + 1) % path.size());
        out.append(a);
        const qreal ta = paint.positionAt(a);
        const qreal tb = paint.positionAt(b);
        if (ta == tb)
            continue;
        std::vector<qreal> cuts;
        for (const QGradientStop &s : paint.stops) {
            // k is the fraction along segment a→b where the gradient reaches this stop. With ta
            // 0.2, tb 0.8 and a stop at 0.5, k = 0.5. Only stops strictly inside the segment add a
            // point, so the endpoints are never duplicated.
            const qreal k = (s.first - ta) / (tb - ta);
            if (k > 0 && k < 1)
                cuts.push_back(k);
        }
        std::sort(cuts.begin(), cuts.end());
        for (qreal k : cuts)
            out.append(a + (b - a) * k);
    }
    if (!closed)
        out.append(path.constLast());
    return out;
}

std::vector<QPointF> ColoredMesh::normals(const QPolygonF &path, bool closed)
{
    const qsizetype n = path.size();
    std::vector<QPointF> segment(static_cast<size_t>(std::max<qsizetype>(n, 1)));
    const auto leftOf = [](QPointF d) {
        const qreal len = std::hypot(d.x(), d.y());
        // (dy, −dx): for a segment running right, (1,0), this gives (0,−1), which is up on screen,
        // on the traveller's left, and outward for a clockwise path.
        return len > 0 ? QPointF(d.y() / len, -d.x() / len) : QPointF();
    };
    for (qsizetype i = 0; i < n; ++i) {
        const qsizetype j = i + 1 < n ? i + 1 : (closed ? 0 : i);
        // The last point of an open path has no next segment and reuses the previous one's normal.
        // A zero-length segment yields a null normal, which is replaced below by its neighbour's.
        segment[size_t(i)] = j == i ? (i > 0 ? segment[size_t(i - 1)] : QPointF()) : leftOf(path.at(j) - path.at(i));
    }
    std::vector<QPointF> out(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i) {
        QPointF before = i > 0 ? segment[size_t(i - 1)] : (closed ? segment[size_t(n - 1)] : segment[0]);
        QPointF after = segment[size_t(i)];
        if (!closed && i == n - 1)
            after = before;
        if (before.isNull())
            before = after;
        if (after.isNull())
            after = before;
        // The bisector of the two normals, divided by the cosine of half the turn, puts the offset
        // point on both offset lines. At a right angle with normals (0,−1) and (1,0), the result
        // has length √2 ≈ 1.414. The 0.25 floor limits it to length 4 at sharp turns. Opposite
        // normals sum to zero, and then the next segment's normal is used.
        QPointF m = before + after;
        const qreal len = std::hypot(m.x(), m.y());
        if (len <= 1e-9) {
            out[size_t(i)] = after;
            continue;
        }
        m /= len;
        // Keep the offset lines parallel to both segments.
        const qreal cosHalf = dot(m, after);
        out[size_t(i)] = m / std::max<qreal>(cosHalf, 0.25);
    }
    return out;
}

void ColoredMesh::fan(const QPolygonF &convex, const Paint &paint)
{
    if (convex.size() < 3)
        return;
    // The vertex average lies inside any convex polygon, so every fan triangle keeps the same
    // winding.
    QPointF centre;
    for (const QPointF &p : convex)
        centre += p;
    centre /= qreal(convex.size());
    const quint16 c = add(paint.vertexAt(centre));
    const quint16 first = add(paint.vertexAt(convex.constFirst()));
    quint16 previous = first;
    for (qsizetype i = 1; i < convex.size(); ++i) {
        const quint16 v = add(paint.vertexAt(convex.at(i)));
        triangle(c, previous, v);
        previous = v;
    }
    triangle(c, previous, first);
}

void ColoredMesh::addConvexFill(const QPolygonF &outline, const Paint &paint)
{
    if (outline.size() < 3 || !paint.isVisible())
        return;
    QPolygonF path = outline;
    // A repeated closing point would give a zero-length edge. Reversing to the positive
    // (clockwise) winding makes the normals point outward.
    if (path.isClosed())
        path.removeLast();
    if (signedArea2(path) < 0)
        std::reverse(path.begin(), path.end());
    path = cutAtStops(path, true, paint);
    const qreal f = m_pixel / 2;
    const std::vector<QPointF> n = normals(path, true);

    // The ramp of the edge: half a pixel in at full colour, half out at none.
    QPolygonF inner;
    std::vector<quint16> in, out;
    for (qsizetype i = 0; i < path.size(); ++i) {
        const QPointF p = path.at(i);
        const QPointF nn = n[size_t(i)];
        // Inner ring half a pixel in at full colour, outer ring half a pixel out at coverage 0.
        // The two triangles per edge below form the one-pixel ramp strip.
        inner.append(p - nn * f);
        in.push_back(add(paint.vertexAt(p - nn * f)));
        out.push_back(add(paint.vertexAt(p + nn * f, 0)));
    }
    for (size_t i = 0; i < in.size(); ++i) {
        const size_t j = (i + 1) % in.size();
        triangle(in[i], out[i], in[j]);
        triangle(out[i], out[j], in[j]);
    }

    // The inside, cut along the lines where the gradient passes its stops.
    if (!paint.isGradient()) {
        fan(inner, paint);
        return;
    }
    // Each distinct stop position slices the inner polygon in turn. The part at or below the cut
    // is fanned, and the rest moves on. Stops at 0, 0.5 and 1 give pieces t ≤ 0, 0 to 0.5, 0.5 to
    // 1 and the remaining t ≥ 1. Empty pieces are dropped by fan's size check.
    const auto t = [&paint](QPointF p) { return paint.positionAt(p); };
    std::vector<qreal> cuts;
    for (const QGradientStop &s : paint.stops)
        cuts.push_back(s.first);
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    QPolygonF rest = inner;
    for (qreal cut : cuts) {
        fan(clip(rest, t, cut, false), paint);
        rest = clip(rest, t, cut, true);
        if (rest.size() < 3)
            return;
    }
    fan(rest, paint);
}

void ColoredMesh::addBand(const QPolygonF &line, bool closed, qreal lo, qreal hi, const Paint &paint)
{
    if (line.size() < 2 || hi <= lo || !paint.isVisible())
        return;
    QPolygonF path = line;
    if (closed && path.isClosed())
        path.removeLast();
    path = cutAtStops(path, closed, paint);
    const qreal f = m_pixel / 2;
    const std::vector<QPointF> n = normals(path, closed);

    // Four lines of vertices across the band: none, full, full, none. A band
    // thinner than a pixel keeps its weight by a fainter middle.
    qreal offsets[4];
    qreal coverage = 1;
    // With pixel 1, lo 0 and hi 3, the offsets are −0.5, 0.5, 2.5 and 3.5. A thin band with lo 0
    // and hi 0.5 gets mid 0.25, offsets −0.75, 0.25, 0.25 and 1.25, and coverage 0.5.
    if (hi - lo >= m_pixel) {
        offsets[0] = lo - f;
        offsets[1] = lo + f;
        offsets[2] = hi - f;
        offsets[3] = hi + f;
    } else {
        const qreal mid = (lo + hi) / 2;
        offsets[0] = mid - m_pixel;
        offsets[1] = offsets[2] = mid;
        offsets[3] = mid + m_pixel;
        coverage = (hi - lo) / m_pixel;
    }
    const bool thin = offsets[1] == offsets[2];
    std::vector<std::array<quint16, 4>> rows;
    rows.reserve(size_t(path.size()));
    for (qsizetype i = 0; i < path.size(); ++i) {
        std::array<quint16, 4> row{};
        for (int k = 0; k < 4; ++k) {
            // A thin band reuses its middle vertex and skips the zero-width quad between the two
            // middle rows.
            if (thin && k == 2) {
                row[2] = row[1];
                continue;
            }
            const QPointF p = path.at(i) + n[size_t(i)] * offsets[k];
            row[size_t(k)] = add(paint.vertexAt(p, (k == 0 || k == 3) ? 0 : coverage));
        }
        rows.push_back(row);
    }
    // Open paths join each row only to the next; closed ones also join the last row to the first.
    const size_t segments = closed ? rows.size() : rows.size() - 1;
    for (size_t i = 0; i < segments; ++i) {
        const auto &a = rows[i];
        const auto &b = rows[(i + 1) % rows.size()];
        for (int k = 0; k < 3; ++k) {
            if (thin && k == 1)
                continue;
            triangle(a[size_t(k)], a[size_t(k + 1)], b[size_t(k)]);
            triangle(a[size_t(k + 1)], b[size_t(k + 1)], b[size_t(k)]);
        }
    }
}

void ColoredMesh::addRoundCap(QPointF centre, QPointF direction, qreal radius, const Paint &paint)
{
    const qreal len = std::hypot(direction.x(), direction.y());
    if (radius <= 0 || len <= 0 || !paint.isVisible())
        return;
    const QPointF d = direction / len;
    // The half circle from the left of `direction` round to its right.
    const qreal from = std::atan2(d.y(), d.x()) * 180 / std::numbers::pi - 90;
    const QPolygonF rim = arc(centre, radius, from, 180, 2 * m_pixel, 6);
    const qreal f = m_pixel / 2;
    const quint16 c = add(paint.vertexAt(centre));
    std::vector<quint16> in, out;
    for (const QPointF &p : rim) {
        QPointF r = p - centre;
        r /= std::hypot(r.x(), r.y());
        // A cap narrower than a pixel fades instead of ramping past its centre.
        const qreal inward = std::min(f, radius);
        // If radius is below half a pixel, the inner ring sits at the centre and fades instead.
        // Radius 0.25 with a half-pixel of 0.5 gives coverage 0.5.
        in.push_back(add(paint.vertexAt(centre + r * (radius - inward), radius >= f ? 1 : radius / f)));
        out.push_back(add(paint.vertexAt(centre + r * (radius + f), 0)));
    }
    // A fan from the centre to the inner ring, plus the ramp strip. The straight side has no ramp,
    // since it meets the band it caps.
    for (size_t i = 0; i + 1 < in.size(); ++i) {
        triangle(c, in[i], in[i + 1]);
        triangle(in[i], out[i], in[i + 1]);
        triangle(out[i], out[i + 1], in[i + 1]);
    }
}

QPolygonF ColoredMesh::arc(QPointF centre, qreal radius, qreal fromDegrees, qreal sweepDegrees, qreal step,
                           int minPoints)
{
    // Arc length sets the segment count, with the step floored at 0.25. Radius 10, a 180° sweep
    // and step 2 give a length of about 31.4, so 16 segments and 17 points; the minimum of 6
    // points needs only 5 segments.
    const qreal length = std::abs(sweepDegrees) * std::numbers::pi / 180 * radius;
    const int segments = std::max(minPoints - 1, int(std::ceil(length / std::max<qreal>(step, 0.25))));
    QPolygonF out;
    out.reserve(segments + 1);
    for (int i = 0; i <= segments; ++i) {
        const qreal a = (fromDegrees + sweepDegrees * qreal(i) / segments) * std::numbers::pi / 180;
        out.append(centre + QPointF(std::cos(a), std::sin(a)) * radius);
    }
    return out;
}

QPolygonF ColoredMesh::circle(QPointF centre, qreal radius, qreal step)
{
    QPolygonF ring = arc(centre, radius, 0, 360, step, 16);
    // A 360° arc ends on its starting point, which a closed path must not repeat.
    ring.removeLast(); // the first point again
    return ring;
}

QSGGeometryNode *ColoredMesh::toNode(QSGNode *old) const
{
    auto *node = static_cast<QSGGeometryNode *>(old);
    // When the mesh is empty or too large, the old node is deleted and null is returned, so the
    // caller must drop its pointer to it.
    if (m_indices.empty() || m_vertices.size() > std::numeric_limits<quint16>::max()) {
        delete node;
        return nullptr;
    }
    if (!node) {
        node = new QSGGeometryNode;
        auto *geometry =
            new QSGGeometry(QSGGeometry::defaultAttributes_ColoredPoint2D(), 0, 0, QSGGeometry::UnsignedShortType);
        geometry->setDrawingMode(QSGGeometry::DrawTriangles);
        node->setGeometry(geometry);
        node->setMaterial(new QSGVertexColorMaterial);
        // The node owns its geometry and material, so deleting the node frees both.
        node->setFlags(QSGNode::OwnsGeometry | QSGNode::OwnsMaterial);
    }
    QSGGeometry *geometry = node->geometry();
    // Each call resizes the buffers to the current counts and copies the whole mesh.
    geometry->allocate(int(m_vertices.size()), int(m_indices.size()));
    std::copy(m_vertices.cbegin(), m_vertices.cend(), geometry->vertexDataAsColoredPoint2D());
    quint16 *indices = geometry->indexDataAsUShort();
    // Narrowing from the 32-bit store is lossless, because add already saturates at 65535 and
    // larger meshes were refused above.
    for (size_t i = 0; i < m_indices.size(); ++i)
        indices[i] = quint16(m_indices[i]);
    node->markDirty(QSGNode::DirtyGeometry);
    return node;
}
