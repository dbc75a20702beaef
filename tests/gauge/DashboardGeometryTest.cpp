/*
 * Tests the pure geometry behind the dial gauge, with no widget involved. dialScale takes its
 * range from the first segment's lower value and the last segment's upper value. plotAngles turns
 * each segment into start and end angles across a half circle from 270 to 450 degrees.
 * bandPolygon, needlePolygon and bandLabels then turn angles into points and text around a centre.
 * The text helpers format numbers in the default locale.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <cmath>

#include "gauge/DashboardGeometry.h"

using namespace zun::gauge;

namespace {

// Labels are compared in the C locale's notation.
struct CLocale : ::testing::Environment {
    // Runs once before any test, so label texts compare in C notation unless a test sets the
    // locale itself and restores it.
    void SetUp() override { QLocale::setDefault(QLocale::c()); }
};
const auto* const cLocale = ::testing::AddGlobalTestEnvironment(new CLocale);

// Four half-unit bands over a 0 to 2 scale, so each band spans 45 of the 180 degrees.
clsDashboard_Segments speedSegments() {
    clsDashboard_Segments s;
    s.Add_Segment(0, 0.5, rgbValue(255, 0, 0));
    s.Add_Segment(0.5, 1.0, rgbValue(255, 128, 0));
    s.Add_Segment(1.0, 1.5, rgbValue(0, 255, 0));
    s.Add_Segment(1.5, 2.0, rgbValue(255, 0, 255));
    return s;
}

void expectNear(QPointF actual, QPointF expected) {
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
}

}  // namespace

// With range 2, one unit is 90 degrees: value 0.5 maps to 270 + 0.5 × 90 = 315, and each boundary
// lands 45 degrees after the last.
TEST(DashboardGeometry, fourEqualSegmentsHaveBoundariesAtQuarterTurnsOfTheHalfCircle) {
    clsDashboard_Segments segments = speedSegments();
    const auto scale = dialScale(segments);
    ASSERT_TRUE(scale);
    EXPECT_EQ(scale->minimum, 0);
    EXPECT_EQ(scale->maximum, 2);
    ASSERT_TRUE(plotAngles(segments, *scale));
    const float expected[5] = {270, 315, 360, 405, 450};
    for (int i = 1; i <= 4; ++i) {
        EXPECT_FLOAT_EQ(segments.Item(i)->PlotX_Start, expected[i - 1]) << i;
        EXPECT_FLOAT_EQ(segments.Item(i)->PlotX_End, expected[i]) << i;
    }
}

TEST(DashboardGeometry, aSingleSegmentFillsTheWholeHalfCircle) {
    clsDashboard_Segments segments;
    segments.Add_Segment(0, 2, rgbValue(0, 255, 0));
    const auto scale = dialScale(segments);
    ASSERT_TRUE(scale);
    ASSERT_TRUE(plotAngles(segments, *scale));
    EXPECT_FLOAT_EQ(segments.Item(1)->PlotX_Start, 270);
    EXPECT_FLOAT_EQ(segments.Item(1)->PlotX_End, 450);
    // Centre (150,150), outer radius 100, inner radius 50. A point at angle a is at x = cx + r·sin
    // a, y = cy − r·cos a, so 270 is the left end and 360 is the top. 180 degrees in half-degree
    // steps gives 361 outer points, 361 inner points back, and one closing point.
    const auto band = bandPolygon({150, 150}, 270, 450);
    EXPECT_EQ(band.size(), 2u * 361u + 1u);
    expectNear(band.front(), {50, 150});  // left end, outer radius
    expectNear(band[360], {250, 150});    // right end, outer radius
    expectNear(band[180], {150, 50});     // top
    expectNear(band[361], {200, 150});    // inner arc starts back at the right end
    expectNear(band[band.size() - 2], {100, 150});
    expectNear(band.back(), band.front());  // closed
}

TEST(DashboardGeometry, aRangeOfZeroOrNoSegmentDrawsNothing) {
    clsDashboard_Segments none;
    EXPECT_FALSE(dialScale(none));
    clsDashboard_Segments flat;
    flat.Add_Segment(1, 3, 0);
    // The scale runs from the first segment's lower value 1 to the last segment's upper value 1, a
    // range of zero.
    flat.Add_Segment(3, 1, 0);  // the last upper value equals the first lower value
    EXPECT_FALSE(dialScale(flat));
}

TEST(DashboardGeometry, aSegmentValueOutsideTheScaleStopsThePlot) {
    clsDashboard_Segments segments;
    // The scale is 0 to 2, taken from this lower 0 and the last segment's upper 2, so the upper
    // value 5 falls outside it. plotAngles returns false and leaves PlotX_End at its initial 0.
    segments.Add_Segment(0, 5, 0);  // beyond the last segment's upper value
    segments.Add_Segment(1, 2, 0);
    const auto scale = dialScale(segments);
    ASSERT_TRUE(scale);
    EXPECT_FALSE(plotAngles(segments, *scale));
    EXPECT_EQ(segments.Item(1)->PlotX_End, 0);
}

TEST(DashboardGeometry, theNeedlePointsUpAtTheMiddleAndDownBeyondTheScale) {
    // Angle = 270 + (value − minimum) / range × 180, so 1 gives 360 and 3 gives 540, which points
    // straight down.
    const DialScale scale{0, 2, 2};
    EXPECT_DOUBLE_EQ(angleOfValue(scale, 1.0), 360);
    EXPECT_DOUBLE_EQ(angleOfValue(scale, 3.0), 540);
    const QPointF c(150, 160);
    // The needle is centre, side point, tip at radius 100, side point, centre. The side points sit
    // at radius 50, five degrees either side of the tip.
    const auto up = needlePolygon(c, angleOfValue(scale, 1.0));
    ASSERT_EQ(up.size(), 5u);
    expectNear(up[0], c);
    expectNear(up[2], {150, 60});
    expectNear(up[4], c);
    EXPECT_NEAR(up[1].x(), 150 - 50 * std::sin(5 * M_PI / 180), 1e-9);
    EXPECT_NEAR(up[3].x(), 150 + 50 * std::sin(5 * M_PI / 180), 1e-9);
    const auto down = needlePolygon(c, angleOfValue(scale, 3.0));
    expectNear(down[2], {150, 260});
}

TEST(DashboardGeometry, bandsUseHalfDegreeStepsAndNeverExceedTheirPointLimit) {
    // 45 degrees: 91 points out, 91 back, one to close.
    EXPECT_EQ(bandPolygon({0, 0}, 270, 315).size(), 183u);
    // The fraction of a degree is dropped from the span.
    EXPECT_EQ(bandPolygon({0, 0}, 270, 315.9).size(), 183u);
    // An end below the start goes round through 360: a 350 degree band still fits and still
    // reaches its end.
    const auto wide = bandPolygon({0, 0}, 400, 390);
    // 400 to 390 is taken as 400 to 750, which is 350 degrees. The outer arc's last point is the
    // one before the middle of the polygon, and it must still reach 750.
    EXPECT_LE(wide.size(), static_cast<size_t>(kMaxBandPoints));
    const size_t outerEnd = (wide.size() - 1) / 2 - 1;
    expectNear(wide[outerEnd], pointOnDial({0, 0}, kOuterRadius, 750));
}

TEST(DashboardGeometry, numbersArePrintedShortWithTheLocalesDecimalSeparator) {
    // Keeps the default locale so it can be put back at the end, because the global environment
    // sets it only once.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia));
    EXPECT_EQ(decimalText(0.5), "0,5");
    EXPECT_EQ(decimalText(2500), "2500");
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(decimalText(0.01), "0.01");
    // A float widened to double still prints as 0.33, and a tiny negative value prints as 0, not
    // -0.
    EXPECT_EQ(decimalText(0.33000001311302185), "0.33");  // a single-precision speed
    EXPECT_EQ(decimalText(-0.0000001), "0");
    QLocale::setDefault(saved);
}

TEST(DashboardGeometry, labelsSitAtTheOuterBandEndsAndAlignAwayFromTheCentre) {
    clsDashboard_Segments segments = speedSegments();
    // The labels are the start of each band plus the end of the last band, which gives five texts
    // for four bands.
    ASSERT_TRUE(plotAngles(segments, *dialScale(segments)));
    const QPointF c(150, 160);
    const auto labels = bandLabels(segments, c, 0, 0);
    ASSERT_EQ(labels.size(), 5u);
    const QString texts[5] = {"0", "0.5", "1", "1.5", "2"};
    const TextAlign aligns[5] = {TextAlign::Right, TextAlign::Right, TextAlign::Centre,
                                 TextAlign::Left, TextAlign::Left};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(labels[i].text, texts[i]);
        EXPECT_EQ(labels[i].align, aligns[i]) << i;
    }
    // The first start label and the last end label are not raised; the others are raised
    // by 240 twips (16 pixels).
    EXPECT_DOUBLE_EQ(labels[0].top, 160);
    // A raised label's top is its anchor's y minus 16 pixels, so the top label anchored at y 60
    // has its top at 44.
    EXPECT_DOUBLE_EQ(labels[4].top, 160);
    EXPECT_NEAR(labels[2].top, 60 - 16, 1e-9);
    expectNear(labels[2].anchor, {150, 60});
}

TEST(DashboardGeometry, aPointJustRightOfTheCentreIsCentredWithinTenTwips) {
    // Ten twips is 10/15 of a pixel at 15 twips per pixel, the same ratio as 240 twips to 16
    // pixels. A point within that distance right of the centre counts as centred, and any point
    // left of the centre aligns right.
    EXPECT_EQ(labelAlignment(150 - 0.01, 150), TextAlign::Right);
    EXPECT_EQ(labelAlignment(150 + 10.0 / 15, 150), TextAlign::Centre);
    EXPECT_EQ(labelAlignment(150 + 11.0 / 15, 150), TextAlign::Left);
}

TEST(DashboardGeometry, theCurrencyStyleDecidesTheLabelAndValuePrefix) {
    clsDashboard_Segments segments;
    segments.Add_Segment(0, 2, 0);
    ASSERT_TRUE(plotAngles(segments, *dialScale(segments)));
    const QPointF c(150, 160);
    // The third argument is the display style and the fourth is the currency. Style 1 with
    // currency 1 prefixes a dollar sign, currency 2 prefixes a euro sign, currency 0 prefixes a
    // space, and any other currency prefixes nothing.
    EXPECT_EQ(bandLabels(segments, c, 1, 1)[0].text, "$0");
    EXPECT_EQ(bandLabels(segments, c, 1, 1)[1].text, "$2");
    EXPECT_EQ(bandLabels(segments, c, 1, 2)[1].text, QString::fromUtf8("\u20ac2"));
    EXPECT_EQ(bandLabels(segments, c, 1, 0)[1].text, " 2");
    EXPECT_EQ(bandLabels(segments, c, 1, 7)[1].text, "2");
    EXPECT_EQ(bandLabels(segments, c, 0, 1)[1].text, "2");
    // Any other display style leaves the band labels empty but still prints the value.
    EXPECT_EQ(bandLabels(segments, c, 2, 1)[1].text, "");
    // valueText takes value, style, currency. Only style 1 adds the prefix, but unlike the band
    // labels every style still prints the number.
    EXPECT_EQ(valueText(2, 2, 1), "2");
    EXPECT_EQ(valueText(2, 1, 1), "$2");
    EXPECT_EQ(valueText(2, 0, 1), "2");
}

TEST(DashboardGeometry, theErrorMessageNamesTheNumberAndThePlace) {
    // The message has three lines: number, place in quotes, description.
    EXPECT_EQ(gaugeErrorMessage(6, " :- Main() (Private Sub)", "Overflow"),
              "Error Number: 6\nError found in ' :- Main() (Private Sub)'\nOverflow");
}
