#include "Utilities/ContinuousRectangle.h"
#include "Utilities/GradientArc.h"
#include "Utilities/SoftwareLookCache.h"

#include "TestSupport.h"

#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

QImage filled(int width, int height, QColor colour = Qt::red)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

TEST(SoftwareLookCache, KeepsWhatFitsAndLetsTheLeastRecentlyUsedGo)
{
    // 40 KB images fit a 100 KB budget two at a time; one over 50 KB never.
    SoftwareLookCache cache(100'000, 50'000);
    cache.insert("a", filled(100, 100));
    cache.insert("b", filled(100, 100, Qt::green));
    EXPECT_EQ(cache.count(), 2);
    EXPECT_EQ(cache.find("b").pixelColor(0, 0), QColor(Qt::green));
    EXPECT_FALSE(cache.find("a").isNull()); // a is now the more recently used
    cache.insert("c", filled(100, 100));    // so b goes
    EXPECT_EQ(cache.count(), 2);
    EXPECT_EQ(cache.bytes(), 80'000);
    EXPECT_TRUE(cache.find("b").isNull());
    EXPECT_FALSE(cache.find("a").isNull());

    cache.insert("a", filled(50, 50)); // a new image under a kept key replaces it
    EXPECT_EQ(cache.count(), 2);
    EXPECT_EQ(cache.bytes(), 50'000);

    EXPECT_FALSE(cache.keeps(57'600));
    cache.insert("big", filled(120, 120)); // 57.6 KB
    cache.insert("null", QImage());
    EXPECT_EQ(cache.count(), 2);
    EXPECT_TRUE(cache.find("big").isNull());

    cache.clear();
    EXPECT_EQ(cache.count(), 0);
    EXPECT_EQ(cache.bytes(), 0);
}

int largestDifference(const QImage &a, const QImage &b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

TEST(SoftwareLookCache, ShapesBlittedFromTheCacheMatchTheirDirectDrawAndShareOneImage)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    const QColor background(26, 38, 64);
    const struct
    {
        const char *name;
        QPointF place;
        qreal strokeWidth;
        bool strokeInside;
    } cases[] = {
        {"whole points, inside line", {12, 9}, 1, true},
        {"whole points, centred line", {12, 9}, 2, false},
        {"quarter points", {12.25, 9.75}, 1, true},
        {"half points, no line", {7.5, 20.5}, 0, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SoftwareLookCache::shared().clear();
        QQuickWindow window;
        window.setColor(background);
        window.resize(220, 120);
        // Three rows alike, as a list draws them.
        QList<ContinuousRectangle *> shapes;
        for (int row = 0; row < 3; ++row) {
            auto *shape = new ContinuousRectangle(window.contentItem());
            shape->setPosition(c.place + QPointF(0, row * 30));
            shape->setSize(QSizeF(180, 24));
            shape->setRadius(8);
            shape->setColor(QColor(255, 255, 255, 40));
            shape->setStrokeWidth(c.strokeWidth);
            shape->setStrokeColor(QColor(120, 200, 255, 180));
            shape->setStrokeInside(c.strokeInside);
            shapes.append(shape);
        }
        window.show();
        // A new look is drawn directly, and kept once it is drawn again.
        const QImage direct = window.grabWindow().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ASSERT_EQ(window.rendererInterface()->graphicsApi(), QSGRendererInterface::Software);
        EXPECT_EQ(SoftwareLookCache::shared().count(), 0);
        for (ContinuousRectangle *shape : shapes)
            shape->update();
        const QImage grabbed = window.grabWindow().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(SoftwareLookCache::shared().count(), 1) << "one image for the three alike";

        QImage expected = filled(grabbed.width(), grabbed.height(), background);
        for (const ContinuousRectangle *shape : shapes) {
            QPainter painter(&expected);
            // The renderer keeps a shape's drawing within its bounds.
            painter.setClipRect(QRectF(shape->position(), shape->size()).toAlignedRect());
            painter.translate(shape->position());
            ContinuousRectangle::paintLook(&painter, shape->look());
        }
        // One image laid over the background against a fill and a line laid
        // one after the other: the same up to rounding.
        EXPECT_LE(largestDifference(direct, expected), 1);
        EXPECT_LE(largestDifference(grabbed, expected), 2);
    }
    SoftwareLookCache::shared().clear();
}

// A redraw of a small region (the renderer clips each item to the region
// being redrawn) gives the very pixels that drawing the whole shape gives
// there, wherever the region lies: deep inside the fill, or on the corners,
// the line and the antialiased edge. (Qt steps a gradient from the start of
// each span it fills, so any clipped draw of a gradient may differ by a level.)
TEST(SoftwareLookCache, ARedrawOfAnyRegionOfAShapeMatchesTheWholeDraw)
{
    const QColor background(26, 38, 64);
    GradientValue gradient;
    gradient.start = {0, 0};
    gradient.end = {1, 1};
    gradient.stops = {{0, QColor(90, 140, 255, 90)}, {1, QColor(180, 90, 255, 60)}};
    const struct
    {
        const char *name;
        QPointF place;
        qreal radius;
        bool continuous;
        bool gradientFill;
        QColor color;
        qreal strokeWidth;
        bool strokeInside;
    } cases[] = {
        {"translucent fill, inside line", {10, 10}, 16, true, false, QColor(255, 255, 255, 40), 1, true},
        {"gradient fill, wide centred line, quarter points", {10.25, 9.75}, 12, true, true, {}, 3, false},
        {"circular corners, opaque fill, no line", {11.5, 10.5}, 20, false, false, QColor(40, 60, 90), 0, true},
        {"line only", {10, 10}, 16, true, false, QColor(0, 0, 0, 0), 2, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ContinuousRectangle::Look look;
        look.frame = QRectF(0, 0, 160, 110);
        look.radius = c.radius;
        look.continuous = c.continuous;
        look.color = c.color;
        if (c.gradientFill)
            look.fill = gradient;
        look.strokeWidth = c.strokeWidth;
        look.strokeColor = QColor(120, 200, 255, 180);
        look.strokeInside = c.strokeInside;

        QImage whole(190, 140, QImage::Format_ARGB32_Premultiplied);
        whole.fill(background);
        {
            QPainter painter(&whole);
            painter.setClipRect(whole.rect());
            painter.translate(c.place);
            ContinuousRectangle::paintLook(&painter, look);
        }
        // Regions of 9 x 7 pixels from the top corner to the centre, along
        // the middle from the leading edge in, and along the top edge from
        // the corner on, a few pixels below it.
        QList<QRect> regions;
        for (int step = 0; step <= 60; step += 3)
            regions << QRect(10 + step, 10 + step * 45 / 60, 9, 7) << QRect(8 + step, 60, 9, 7)
                    << QRect(10 + step, 15, 9, 7);
        for (const QRect &region : regions) {
            QImage part(whole.size(), QImage::Format_ARGB32_Premultiplied);
            part.fill(background);
            {
                QPainter painter(&part);
                painter.setClipRect(region);
                painter.translate(c.place);
                ContinuousRectangle::paintLook(&painter, look);
            }
            EXPECT_LE(largestDifference(part.copy(region), whole.copy(region)), c.gradientFill ? 1 : 0)
                << "region at " << region.x() << ", " << region.y();
        }
    }
}

TEST(SoftwareLookCache, RingsAtRestAreBlittedAsTheyWouldBeDrawn)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    SoftwareLookCache::shared().clear();
    const QColor background(26, 38, 64);
    QQuickWindow window;
    window.setColor(background);
    window.resize(200, 200);
    auto *ring = new GradientArc(window.contentItem());
    ring->setPosition(QPointF(20, 30));
    ring->setSize(QSizeF(120, 120));
    ring->setProgress(0.62);
    ring->setLineWidth(10);
    ring->setColor(QColor(80, 200, 120));
    ring->setTrackColor(QColor(255, 255, 255, 30));
    window.show();
    window.grabWindow();
    ring->update();
    const QImage grabbed = window.grabWindow().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_EQ(SoftwareLookCache::shared().count(), 1);

    QImage expected = filled(grabbed.width(), grabbed.height(), background);
    QPainter painter(&expected);
    painter.setClipRect(QRectF(ring->position(), ring->size()).toAlignedRect());
    painter.translate(ring->position());
    GradientArc::Look look;
    look.bounds = QRectF(QPointF(0, 0), ring->size());
    look.progress = ring->progress();
    look.lineWidth = ring->lineWidth();
    look.color = ring->color();
    look.trackColor = ring->trackColor();
    GradientArc::paintLook(&painter, look);
    painter.end();
    EXPECT_LE(largestDifference(grabbed, expected), 2);
    SoftwareLookCache::shared().clear();
}

TEST(SoftwareLookCache, BlittedShapesStayWithinTheirParentsClip)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    SoftwareLookCache::shared().clear();
    QQuickWindow window;
    window.setColor(Qt::black);
    window.resize(200, 100);
    // A list's viewport: the shape runs past its right edge.
    auto *viewport = new QQuickItem(window.contentItem());
    viewport->setPosition(QPointF(20, 10));
    viewport->setSize(QSizeF(100, 60));
    viewport->setClip(true);
    auto *shape = new ContinuousRectangle(viewport);
    shape->setPosition(QPointF(10, 10));
    shape->setSize(QSizeF(150, 40));
    shape->setRadius(6);
    shape->setColor(Qt::white);
    window.show();
    window.grabWindow();
    shape->update();
    const QImage image = window.grabWindow();
    ASSERT_EQ(SoftwareLookCache::shared().count(), 1);
    EXPECT_EQ(image.pixelColor(60, 40), QColor(Qt::white));  // inside both
    EXPECT_EQ(image.pixelColor(125, 40), QColor(Qt::black)); // past the viewport's edge
    EXPECT_EQ(image.pixelColor(60, 15), QColor(Qt::black));  // above the shape
    SoftwareLookCache::shared().clear();
}

TEST(SoftwareLookCache, TranslucentOrTurnedShapesAreDrawnDirectly)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    SoftwareLookCache::shared().clear();
    QQuickWindow window;
    window.resize(200, 200);
    auto *faded = new ContinuousRectangle(window.contentItem());
    faded->setSize(QSizeF(60, 30));
    faded->setRadius(6);
    faded->setColor(Qt::white);
    faded->setOpacity(0.5);
    auto *turned = new ContinuousRectangle(window.contentItem());
    turned->setPosition(QPointF(80, 80));
    turned->setSize(QSizeF(60, 30));
    turned->setRadius(6);
    turned->setColor(Qt::white);
    turned->setRotation(30);
    window.show();
    window.grabWindow();
    faded->update();
    turned->update();
    window.grabWindow();
    EXPECT_EQ(SoftwareLookCache::shared().count(), 0);
}

} // namespace
