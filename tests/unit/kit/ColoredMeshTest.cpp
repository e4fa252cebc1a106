#include "Utilities/ColoredMesh.h"
#include "Utilities/ContinuousRectangle.h"
#include "Utilities/GradientArc.h"

#include <QSGGeometryNode>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <optional>

namespace {

// The mesh as the scene graph gets it: triangles of coloured vertices.
struct Triangles
{
    std::unique_ptr<QSGGeometryNode> node;

    explicit Triangles(const ColoredMesh &mesh)
        : node(mesh.toNode(nullptr))
    {
    }
    int count() const { return node ? node->geometry()->indexCount() / 3 : 0; }
    const QSGGeometry::ColoredPoint2D &vertex(int triangle, int corner) const
    {
        const QSGGeometry *g = node->geometry();
        return g->vertexDataAsColoredPoint2D()[g->indexDataAsUShort()[triangle * 3 + corner]];
    }
    // The drawn alpha summed over the plane, in square units: what the shape
    // covers, its antialiased edges counted by how much they cover. The blend
    // across a triangle is linear, so its integral is the mean at its corners.
    double coverage() const
    {
        double sum = 0;
        for (int t = 0; t < count(); ++t) {
            const auto &a = vertex(t, 0), &b = vertex(t, 1), &c = vertex(t, 2);
            const double area = std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
            sum += area * (a.a + b.a + c.a) / (3 * 255.0);
        }
        return sum;
    }
    // The premultiplied colour drawn at `p` (0..255 each), blended as the
    // rasteriser blends; absent where no triangle is.
    std::optional<std::array<double, 4>> colourAt(QPointF p) const
    {
        for (int t = 0; t < count(); ++t) {
            const auto &a = vertex(t, 0), &b = vertex(t, 1), &c = vertex(t, 2);
            const double d = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
            if (std::abs(d) < 1e-12)
                continue;
            const double wa = ((b.y - c.y) * (p.x() - c.x) + (c.x - b.x) * (p.y() - c.y)) / d;
            const double wb = ((c.y - a.y) * (p.x() - c.x) + (a.x - c.x) * (p.y() - c.y)) / d;
            const double wc = 1 - wa - wb;
            // Vertices are floats: a point on an edge two triangles share may
            // miss both by a rounding error, where a rasteriser misses neither.
            if (wa < -1e-5 || wb < -1e-5 || wc < -1e-5)
                continue;
            return std::array<double, 4>{wa * a.r + wb * b.r + wc * c.r, wa * a.g + wb * b.g + wc * c.g,
                                         wa * a.b + wb * b.b + wc * c.b, wa * a.a + wb * b.a + wc * c.a};
        }
        return std::nullopt;
    }
};

ColoredMesh::Paint white()
{
    return ColoredMesh::Paint::solid(Qt::white);
}

TEST(ColoredMesh, ShapesCoverTheirAreaWithEdgesRampedOverOnePixel)
{
    const double pi = std::numbers::pi;
    const struct
    {
        const char *name;
        std::function<void(ColoredMesh &)> build;
        double area;
        double tolerance;
    } cases[] = {
        {"rectangle", [](ColoredMesh &m) { m.addConvexFill(QRectF(10, 10, 40, 20), white()); }, 800, 0.5},
        {"rectangle, its points the other way round",
         [](ColoredMesh &m) {
             m.addConvexFill(QPolygonF({QPointF(10, 10), QPointF(10, 30), QPointF(50, 30), QPointF(50, 10)}), white());
         },
         800, 0.5},
        {"disc",
         [](ColoredMesh &m) {
             m.addConvexFill(ColoredMesh::circle({50, 50}, 30, 1), white());
         },
         pi * 900, 3},
        {"ring 6 wide",
         [](ColoredMesh &m) {
             m.addBand(ColoredMesh::circle({50, 50}, 30, 1), true, -3, 3, white());
         },
         2 * pi * 30 * 6, 2},
        // Thinner than a pixel: fainter, never heavier.
        {"ring 0.5 wide",
         [](ColoredMesh &m) {
             m.addBand(ColoredMesh::circle({50, 50}, 30, 1), true, -0.25, 0.25, white());
         },
         2 * pi * 30 * 0.5, 1},
        {"half ring with round caps",
         [](ColoredMesh &m) {
             m.addBand(ColoredMesh::arc({50, 50}, 30, -90, 180, 1), false, -4, 4, white());
             m.addRoundCap({50, 20}, {-1, 0}, 4, white());
             m.addRoundCap({50, 80}, {-1, 0}, 4, white());
         },
         pi * 30 * 8 + pi * 16, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ColoredMesh mesh;
        c.build(mesh);
        EXPECT_NEAR(Triangles(mesh).coverage(), c.area, c.tolerance);
    }
}

TEST(ColoredMesh, EdgesAreFullHalfAPixelInAndClearHalfAPixelOut)
{
    ColoredMesh mesh;
    mesh.addConvexFill(QRectF(10, 10, 40, 20), white());
    const Triangles t(mesh);
    EXPECT_NEAR((*t.colourAt({10.5, 20}))[3], 255, 0.5);
    EXPECT_NEAR((*t.colourAt({10, 20}))[3], 127.5, 1);
    EXPECT_FALSE(t.colourAt({9.4, 20}));
    // A device pixel ratio of 2 halves the ramp.
    ColoredMesh sharp(0.5);
    sharp.addConvexFill(QRectF(10, 10, 40, 20), white());
    EXPECT_NEAR((*Triangles(sharp).colourAt({10.25, 20}))[3], 255, 0.5);
}

// Between two stops a linear gradient is linear, and so is the blend across a
// triangle: cut at the stops, every point gets the gradient's own colour.
TEST(ColoredMesh, GradientsWithSeveralStopsAreExactEverywhere)
{
    QLinearGradient g(QPointF(0, 0), QPointF(0, 100));
    g.setStops({{0, QColor(255, 255, 255, 46)}, {0.5, QColor(255, 255, 255, 0)}, {1, QColor(0, 0, 255, 255)}});
    const ColoredMesh::Paint paint = ColoredMesh::Paint::linear(g);

    ColoredMesh fill;
    fill.addConvexFill(QRectF(0, 0, 60, 100), paint);
    ColoredMesh line;
    line.addBand(QPolygonF(QRectF(2, 2, 56, 96)), true, -1, 1, paint);
    const struct
    {
        const char *name;
        const ColoredMesh &mesh;
        std::vector<QPointF> points;
    } cases[] = {
        {"fill", fill, {{30, 10}, {5, 40}, {30, 50}, {55, 60}, {20, 75}, {30, 95}}},
        {"stroke down the side", line, {{2, 20}, {2, 45}, {2, 50}, {2, 70}, {58, 90}}},
    };
    for (const auto &c : cases) {
        const Triangles t(c.mesh);
        for (const QPointF &p : c.points) {
            SCOPED_TRACE(testing::Message() << c.name << " at " << p.x() << "," << p.y());
            const auto drawn = t.colourAt(p);
            ASSERT_TRUE(drawn);
            const QSGGeometry::ColoredPoint2D want = paint.vertexAt(p);
            EXPECT_NEAR((*drawn)[0], want.r, 1.5);
            EXPECT_NEAR((*drawn)[2], want.b, 1.5);
            EXPECT_NEAR((*drawn)[3], want.a, 1.5);
        }
    }
}

TEST(ColoredMesh, ColoursArePremultiplied)
{
    const QSGGeometry::ColoredPoint2D v = ColoredMesh::Paint::solid(QColor(255, 128, 0, 128)).vertexAt({0, 0});
    EXPECT_EQ(v.a, 128);
    EXPECT_EQ(v.r, 128);
    EXPECT_EQ(v.g, 64);
    EXPECT_EQ(v.b, 0);
    EXPECT_EQ(ColoredMesh::Paint::solid(Qt::white).vertexAt({0, 0}, 0).a, 0);
}

// The kit's painted items, as their meshes draw them for the accelerated
// renderers: the same area as their paint.
TEST(ColoredMesh, KitItemsDrawTheirShapes)
{
    const double pi = std::numbers::pi;
    GradientArc::Look arc;
    arc.bounds = QRectF(0, 0, 108, 108);
    arc.lineWidth = 8;
    arc.color = Qt::white;
    arc.trackColor = QColor(255, 255, 255, 255);
    arc.progress = 0;
    EXPECT_NEAR(Triangles(GradientArc::meshOf(arc, 1)).coverage(), 2 * pi * 50 * 8, 3);
    arc.trackColor = Qt::transparent;
    arc.progress = 0.25;
    EXPECT_NEAR(Triangles(GradientArc::meshOf(arc, 1)).coverage(), 0.25 * 2 * pi * 50 * 8 + pi * 16, 3);
    arc.progress = 1;
    EXPECT_NEAR(Triangles(GradientArc::meshOf(arc, 1)).coverage(), 2 * pi * 50 * 8, 3);
    // The arc starts at 12 o'clock and runs clockwise.
    arc.progress = 0.25;
    const Triangles quarter(GradientArc::meshOf(arc, 1));
    EXPECT_TRUE(quarter.colourAt({89.4, 18.6}));
    EXPECT_FALSE(quarter.colourAt({18.6, 18.6}));
    EXPECT_TRUE(quarter.colourAt({103, 54}));
    EXPECT_FALSE(quarter.colourAt({54, 103}));

    ContinuousRectangle::Look card;
    card.frame = QRectF(0.5, 0.5, 200, 100);
    card.radius = 18;
    card.color = Qt::white;
    const double filled = Triangles(ContinuousRectangle::meshOf(card, 1)).coverage();
    EXPECT_LT(filled, 200 * 100);
    EXPECT_GT(filled, 200 * 100 - 4 * 18 * 18);
    card.color = Qt::transparent;
    card.strokeWidth = 1;
    card.strokeColor = Qt::white;
    const double edge = Triangles(ContinuousRectangle::meshOf(card, 1)).coverage();
    EXPECT_LT(edge, 2 * (200 + 100));
    EXPECT_GT(edge, 2 * (200 + 100) - 8 * 18);
    // Nothing visible, nothing drawn.
    card.strokeColor = Qt::transparent;
    EXPECT_TRUE(ContinuousRectangle::meshOf(card, 1).isEmpty());
}

} // namespace
