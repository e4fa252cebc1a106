#include "Utilities/ContinuousRectangle.h"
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
