#include "Utilities/AngularGradientRing.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

using Look = AngularGradientRing::Look;

// A ring of diameter 100 (line 3 wide, so its pixels are easy to find) in a
// 103 x 103 item, drawn on transparent.
QImage drawn(qreal turn, qreal lineWidth = 3)
{
    Look look;
    look.bounds = QRectF(0, 0, 103, 103);
    look.lineWidth = lineWidth;
    look.fromColor = QColor(0, 0, 255);
    look.toColor = QColor(255, 0, 0);
    look.turn = turn;
    QImage image(103, 103, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    AngularGradientRing::paintLook(&painter, look);
    return image;
}

// The colour on the ring's centre line `degrees` clockwise from 3 o'clock.
QColor onRing(const QImage &image, qreal degrees)
{
    const qreal a = degrees * M_PI / 180;
    return image.pixelColor(int(std::lround(51.5 + 50 * std::cos(a) - 0.5)),
                            int(std::lround(51.5 + 50 * std::sin(a) - 0.5)));
}

TEST(AngularGradientRing, RunsClockwiseFromTheTurnedStartToTheSeam)
{
    struct Case
    {
        qreal turn;
        qreal at; // degrees clockwise from 3 o'clock
        double towardsTo; // 0: fromColor, 1: toColor
    };
    // The start sits at 3 o'clock turned clockwise by `turn`; any turn is
    // taken round the circle.
    const Case cases[] = {
        {0, 5, 0.0},   {0, 180, 0.5},   {0, 355, 1.0},  {0, 90, 0.25},   {90, 95, 0.0},   {90, 270, 0.5},
        {90, 85, 1.0}, {90, 180, 0.25}, {450, 95, 0.0}, {-270, 95, 0.0}, {-90, 275, 0.0}, {-90, 265, 1.0},
    };
    for (const Case &c : cases) {
        const QColor colour = onRing(drawn(c.turn), c.at);
        SCOPED_TRACE(testing::Message() << "turn " << c.turn << " at " << c.at);
        ASSERT_GT(colour.alpha(), 200);
        EXPECT_NEAR(colour.redF(), c.towardsTo, 0.04);
        EXPECT_NEAR(colour.blueF(), 1 - c.towardsTo, 0.04);
    }
}

TEST(AngularGradientRing, TurningTheGradientDrawsTheTurnedRing)
{
    // A turn of the gradient is the picture of the whole ring turned about its
    // centre: what the page asks of its turning layer.
    const QImage turned = drawn(90);
    const QImage still = drawn(0);
    QImage rotated(still.size(), QImage::Format_ARGB32_Premultiplied);
    rotated.fill(Qt::transparent);
    {
        QPainter p(&rotated);
        p.translate(51.5, 51.5);
        p.rotate(90);
        p.translate(-51.5, -51.5);
        p.drawImage(0, 0, still);
    }
    int worst = 0;
    for (int degrees = 0; degrees < 360; degrees += 3) {
        if (std::abs(degrees - 90) < 6)
            continue; // the seam, where one pixel holds both ends
        const QColor a = onRing(turned, degrees);
        const QColor b = onRing(rotated, degrees);
        worst = std::max(
            {worst, std::abs(a.red() - b.red()), std::abs(a.blue() - b.blue()), std::abs(a.alpha() - b.alpha())});
    }
    EXPECT_LE(worst, 6);
}

TEST(AngularGradientRing, DrawsNothingWithoutRoom)
{
    for (const qreal lineWidth : {0.0, -1.0, 103.0}) {
        const QImage image = drawn(0, lineWidth);
        SCOPED_TRACE(lineWidth);
        EXPECT_EQ(image, [] {
            QImage blank(103, 103, QImage::Format_ARGB32_Premultiplied);
            blank.fill(Qt::transparent);
            return blank;
        }());
    }
}

} // namespace
