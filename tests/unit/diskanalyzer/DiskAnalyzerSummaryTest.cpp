/*
 * Checks two pure display builders. DiskAnalyzerDial maps a progress value to the arc, the comet
 * and the halo of the scan dial. DiskAnalyzerSummary turns a list of top-level items into totals,
 * counts, a coloured distribution bar and the found and selection texts. A local helper builds
 * item lists with distinct paths and a fixed file count, so every figure can be computed by hand.
 */
#include "Pages/DiskAnalyzer/DiskAnalyzerDial.h"
#include "Pages/DiskAnalyzer/DiskAnalyzerSummary.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The helper names items /r/f0, /r/f1 and so on, each a folder holding filesEach files. With the
// default of 2, the expected file count is twice the number of items.
std::vector<DiskItemPtr> items(const QList<qint64> &sizes, qint64 filesEach = 2)
{
    std::vector<DiskItemPtr> out;
    int n = 0;
    for (qint64 size : sizes)
        out.push_back(std::make_shared<const DiskItem>("/r/f" + QByteArray::number(n++), size, true, filesEach));
    return out;
}

} // namespace

TEST(DiskAnalyzerDial, GeometryAcrossTheWalk)
{
    struct Case
    {
        double p;
        double sweep;
        double cometX;
        double cometY;
        double cometOpacity;
        double haloScale;
        double haloOpacity;
        const char *percent;
    };
    // The expected comet lies on a circle of radius 80. The angle 2πp − π/2 starts at twelve
    // o'clock, so p = 0 gives (0, −80) in coordinates where y grows downward; cos gives x and sin
    // gives y.
    const double s02 = std::sin(2 * M_PI * 0.02 - M_PI / 2) * 80;
    const double c02 = std::cos(2 * M_PI * 0.02 - M_PI / 2) * 80;
    const double s92 = std::sin(2 * M_PI * 0.92 - M_PI / 2) * 80;
    const double c92 = std::cos(2 * M_PI * 0.92 - M_PI / 2) * 80;
    for (const Case &c : {
             // At 0 the arc is empty, the comet is hidden and the halo sits at scale 0.8 and
             // opacity 0.5. From 2% on, the halo is full.
             Case{0, 0, 0, -80, 0, 0.8, 0.5, "0%"},
             Case{0.02, 7.2, c02, s02, 0, 1, 1, "2%"},   // the comet waits until past 2 %
             Case{0.5, 180, 0, 80, 0.8, 1, 1, "50%"},    // six o'clock, 80 below the centre
             Case{0.92, 331.2, c92, s92, 0.8, 1, 1, "92%"},
             Case{1.0, 360, 0, -80, 0.8, 1, 1, "100%"},  // back at twelve o'clock
         }) {
        const DiskAnalyzerDial d = DiskAnalyzerDial::at(c.p);
        SCOPED_TRACE(c.p);
        // Whatever the progress, the arc always starts at −90 degrees, that is at twelve o'clock.
        EXPECT_DOUBLE_EQ(d.arcStartDegrees, -90);
        EXPECT_NEAR(d.arcSweepDegrees, c.sweep, 1e-9);
        EXPECT_NEAR(d.cometX, c.cometX, 1e-9);
        EXPECT_NEAR(d.cometY, c.cometY, 1e-9);
        EXPECT_DOUBLE_EQ(d.cometOpacity, c.cometOpacity);
        EXPECT_DOUBLE_EQ(d.haloScale, c.haloScale);
        EXPECT_DOUBLE_EQ(d.haloOpacity, c.haloOpacity);
        EXPECT_EQ(d.percentText, QLatin1String(c.percent));
    }
    // The comet appears only strictly past 2%: 0.02 keeps it hidden, while 0.021 shows it at 0.8.
    EXPECT_DOUBLE_EQ(DiskAnalyzerDial::at(0.021).cometOpacity, 0.8);
    // A progress above 1 still sweeps at most 360 degrees.
    EXPECT_DOUBLE_EQ(DiskAnalyzerDial::at(1.03).arcSweepDegrees, 360); // a spring's overshoot
}

TEST(DiskAnalyzerSummary, FiguresAndDistribution)
{
    // Twelve folders: nine segments from the largest down, in the palette's
    // order; the three smallest have none.
    const QList<qint64> sizes = {400, 200, 100, 80, 60, 50, 40, 30, 20, 10, 6, 4};
    // Twelve sizes that add up to 1000 bytes show as "1 KB". There are 12 items, each with 2
    // files, so 24 files.
    const DiskAnalyzerSummary s = DiskAnalyzerSummary::of(items(sizes));
    EXPECT_EQ(s.totalBytes, 1000);
    EXPECT_EQ(s.totalText, QStringLiteral("1 KB"));
    EXPECT_EQ(s.itemsText, QStringLiteral("12"));
    EXPECT_EQ(s.filesText, QStringLiteral("24"));
    // Only nine segments are made, one per palette colour, taken from the largest item down.
    ASSERT_EQ(s.segments.size(), 9);
    const QStringList colours = {"blue", "teal", "green", "yellow", "orange", "red", "purple", "pink", "cyan"};
    double x = 0;
    for (int i = 0; i < 9; ++i) {
        const DiskAnalyzerSummary::Segment &seg = s.segments.at(i);
        EXPECT_EQ(seg.colorKey, colours.at(i));
        EXPECT_DOUBLE_EQ(seg.share, double(sizes.at(i)) / 1000);
        // A segment's width is its share of 140 points. Each x moves on by the previous width plus
        // a 1-point gap; for example the second x is 0.4 × 140 + 1 = 57.
        EXPECT_DOUBLE_EQ(seg.width, double(sizes.at(i)) / 1000 * 140);
        EXPECT_DOUBLE_EQ(seg.x, x);
        x += seg.width + 1;
    }
    // 96 % of the bar and eight gaps pass its end: the ninth is clipped away.
    EXPECT_DOUBLE_EQ(s.segments.last().visibleWidth, 0);

    // Nine equal folders fill the whole share: the gaps push the last
    // segment's end past 140 points, where the clip cuts it.
    const DiskAnalyzerSummary nine = DiskAnalyzerSummary::of(items(QList<qint64>(9, 100)));
    const DiskAnalyzerSummary::Segment &last = nine.segments.last();
    // Each width is 140 / 9 ≈ 15.56, so the last segment starts at ≈ 132.44 and only ≈ 7.56 points
    // of it remain visible.
    EXPECT_DOUBLE_EQ(last.x, 8 * (140.0 / 9) + 8);
    EXPECT_DOUBLE_EQ(last.visibleWidth, 140 - last.x);
    EXPECT_LT(last.visibleWidth, last.width);

    // One folder: one blue segment across the bar.
    const DiskAnalyzerSummary one = DiskAnalyzerSummary::of(items({5000}));
    ASSERT_EQ(one.segments.size(), 1);
    EXPECT_EQ(one.segments.first().colorKey, QStringLiteral("blue"));
    // A single item takes the whole share, so it shows all 140 points.
    EXPECT_DOUBLE_EQ(one.segments.first().visibleWidth, 140);

    // Sizes of 0: each segment still 1 point wide.
    const DiskAnalyzerSummary zeros = DiskAnalyzerSummary::of(items({0, 0}));
    ASSERT_EQ(zeros.segments.size(), 2);
    // Zero-sized items still get a 1-point width, so the second segment starts at 1 + 1 gap = 2. A
    // zero total is written "Zero KB".
    EXPECT_DOUBLE_EQ(zeros.segments.at(0).width, 1);
    EXPECT_DOUBLE_EQ(zeros.segments.at(1).x, 2);
    EXPECT_EQ(zeros.totalText, QStringLiteral("Zero KB"));

    // Nothing: zero figures, no bar.
    const DiskAnalyzerSummary none = DiskAnalyzerSummary::of({});
    EXPECT_EQ(none.totalText, QStringLiteral("Zero KB"));
    EXPECT_EQ(none.itemsText, QStringLiteral("0"));
    EXPECT_EQ(none.filesText, QStringLiteral("0"));
    // An empty list gives zero figures and no segments at all.
    EXPECT_TRUE(none.segments.isEmpty());
}

TEST(DiskAnalyzerSummary, Texts)
{
    // With no items the found text is empty, not "0 items found".
    EXPECT_EQ(DiskAnalyzerSummary::foundText({}), QString());
    // 85,000,000,000 + 300,000,000 bytes add up to 85.3 GB in decimal units with one decimal
    // place.
    EXPECT_EQ(DiskAnalyzerSummary::foundText(items({85'000'000'000, 300'000'000})),
              QStringLiteral("2 items found \u2014 85.3 GB"));
    struct Case
    {
        qsizetype ids;
        qint64 bytes;
        const char *text;
    };
    // The selection text shows the id count without digit grouping, so 1234 stays "1234", and 0
    // bytes is written "Zero KB".
    for (const Case &c : {Case{0, 0, "0 selected \u2014 Zero KB"}, Case{1, 2'500'000, "1 selected \u2014 2.5 MB"},
                          Case{1234, 1'200'000'000, "1234 selected \u2014 1.2 GB"}}) {
        EXPECT_EQ(DiskAnalyzerSummary::selectionText(c.ids, c.bytes), QString::fromUtf8(c.text));
    }
}
