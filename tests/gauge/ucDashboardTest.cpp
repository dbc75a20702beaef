/*
 * Tests the dial gauge widget built on the geometry functions. A new gauge starts with two
 * demonstration bands and eight persisted properties. Setters mark the gauge changed until
 * persistedProperties is read, and restore sets every name in the bag and gives missing names
 * their defaults. Drawing is checked by sampling pixels of picture() at points the geometry
 * predicts. Errors go to an installed sink rather than stopping the drawing.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>

#include "gauge/ucDashboard.h"

using namespace zun::gauge;

namespace {

// Renders the whole gauge afresh on each call, so every check sees the current properties.
QColor pixelAt(ucDashboard& dial, QPointF p) {
    const QImage image = dial.picture();
    return image.pixelColor(p.toPoint());
}

}  // namespace

TEST(ucDashboard, aNewGaugeShowsTheDemonstrationBandsWithDefaultProperties) {
    ucDashboard dial;
    // Segment items are numbered from 1.
    ASSERT_EQ(dial.segmentList().Count(), 2);
    EXPECT_EQ(dial.segmentList().Item(1)->SegmentTo, 1000);
    EXPECT_EQ(dial.segmentList().Item(1)->Colour, rgbValue(0, 0, 255));
    EXPECT_EQ(dial.segmentList().Item(2)->SegmentFrom, 1000);
    EXPECT_EQ(dial.segmentList().Item(2)->SegmentTo, 2500);
    EXPECT_EQ(dial.segmentList().Item(2)->Index, 2);
    const QVariantMap bag = dial.persistedProperties();
    EXPECT_EQ(bag.value("Title").toString(), "");
    EXPECT_EQ(bag.value("Footer").toString(), "");
    EXPECT_EQ(bag.value("DisplayAs").toInt(), 0);
    EXPECT_EQ(bag.value("DisplayValue").toBool(), true);
    EXPECT_EQ(bag.value("CurrencyAs").toInt(), 0);
    EXPECT_EQ(bag.value("NeedleValue").toDouble(), 0);
    EXPECT_EQ(bag.value("NeedleColour").toUInt(), 0u);
    // Colours pack as red + 256·green + 65536·blue, so 16777215 is white, matching the default
    // checked after restore.
    EXPECT_EQ(bag.value("BackColor").toUInt(), 16777215u);
    EXPECT_EQ(bag.size(), 8);
}

TEST(ucDashboard, changedPropertiesAreMarkedAndSurviveARestore) {
    ucDashboard dial;
    EXPECT_FALSE(dial.isChangedForPersistence());
    dial.setTitle("Answer Speed Meter");
    dial.setNeedleColour(rgbValue(10, 20, 30));
    dial.setCurrencyAs(2);
    EXPECT_TRUE(dial.isChangedForPersistence());
    const QVariantMap bag = dial.persistedProperties();
    // Reading the bag clears the changed mark.
    EXPECT_FALSE(dial.isChangedForPersistence());
    EXPECT_EQ(bag.value("NeedleColour").toUInt(), 10u + 256u * 20u + 65536u * 30u);

    ucDashboard other;
    other.restore(bag);
    EXPECT_EQ(other.Title(), "Answer Speed Meter");
    EXPECT_EQ(other.CurrencyAs(), 2);
    EXPECT_EQ(other.NeedleColour(), rgbValue(10, 20, 30));
    // Names missing from the bag take their defaults.
    other.restore({{"Footer", "Kec.Hitung"}});
    EXPECT_EQ(other.Title(), "");
    EXPECT_EQ(other.Footer(), "Kec.Hitung");
    EXPECT_TRUE(other.DisplayValue());
    EXPECT_EQ(other.BackColor(), rgbValue(255, 255, 255));
}

TEST(ucDashboard, theSegmentCollectionKeepsOrderKeysAndReportsMissingItems) {
    clsDashboard_Segments s;
    EXPECT_EQ(s.Count(), 0);
    s.Add_Segment(0, 1, 0);
    s.Add_Segment(1, 2, 0);
    s.Add_Segment(2, 3, 0);
    EXPECT_EQ(s.Item(3)->Index, 3);
    // Index 0 and any index past Count return null rather than failing.
    EXPECT_EQ(s.Item(0), nullptr);
    EXPECT_EQ(s.Item(4), nullptr);
    const QString key = s.KeyOf(2);
    ASSERT_TRUE(key.startsWith("KEY_"));
    // Keys carry a "KEY_" prefix, and ItemByKey expects the key without it.
    EXPECT_EQ(s.ItemByKey(key.mid(4)), s.Item(2));
    EXPECT_EQ(s.ItemByKey("nothing"), nullptr);
    EXPECT_FALSE(s.Remove(5));
    EXPECT_TRUE(s.Remove(1));
    EXPECT_EQ(s.Count(), 2);
    // Removing item 1 shifts the rest down, so the old second segment, from 1, becomes item 1. The
    // loop then sums the remaining lower values, 1 + 2.
    EXPECT_EQ(s.Item(1)->SegmentFrom, 1);
    double sum = 0;
    for (const auto& segment : s)
        sum += segment.SegmentFrom;
    EXPECT_EQ(sum, 3);
    s.RemoveAll();
    EXPECT_EQ(s.Count(), 0);
}

TEST(ucDashboard, bandsAndNeedleAreDrawnWhereTheGeometrySays) {
    ucDashboard dial;
    // Clear_Segments drops the demonstration bands before the test adds its own 0 to 1 and 1 to 2
    // bands.
    dial.resize(ucDashboard::naturalSize());
    dial.Clear_Segments();
    dial.setNeedleValue(1.0);
    dial.Segments(0, 1, rgbValue(255, 0, 0));
    dial.Segments(1, 2, rgbValue(0, 0, 255));
    // No title: the centre is at (half the width, 150). Left band red, right band blue,
    // needle up.
    const double cx = ucDashboard::naturalSize().width() / 2.0;
    // Two pixels above the centre line at radius 75 lie between the inner radius 50 and the outer
    // radius 100. On the left that is the red band and on the right the blue band.
    EXPECT_EQ(pixelAt(dial, {cx - 75, 148}), QColor(255, 0, 0));
    EXPECT_EQ(pixelAt(dial, {cx + 75, 148}), QColor(0, 0, 255));
    EXPECT_EQ(pixelAt(dial, {cx, 150 - 75}), QColor(0, 0, 0));
    // Radius 120 is beyond the outer radius 100, so the default white background shows there.
    EXPECT_EQ(pixelAt(dial, {cx, 150 - 120}), QColor(255, 255, 255));
}

TEST(ucDashboard, aRangeOfZeroLeavesTheGaugeBlank) {
    ucDashboard dial;
    dial.resize(ucDashboard::naturalSize());
    dial.setBackColor(rgbValue(0, 0, 0));
    dial.Clear_Segments();
    dial.Segments(1, 1, rgbValue(255, 255, 255));
    // A zero range gives no scale, so nothing but the black background is painted. The loop checks
    // every seventh pixel in both directions.
    EXPECT_FALSE(dial.scale());
    const QImage image = dial.picture();
    for (int y = 0; y < image.height(); y += 7) {
        for (int x = 0; x < image.width(); x += 7) {
            ASSERT_EQ(image.pixelColor(x, y), QColor(0, 0, 0)) << x << "," << y;
        }
    }
}

TEST(ucDashboard, anUnplottableNeedleIsReportedAndTheDialStaysDrawn) {
    ucDashboard dial;
    QStringList errors;
    dial.setErrorSink([&](const QString& m) { errors << m; });
    dial.resize(ucDashboard::naturalSize());
    // An infinite value cannot be given an angle. The sink receives exactly one message in the
    // same format gaugeErrorMessage produces.
    dial.setNeedleValue(std::numeric_limits<double>::infinity());
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.first(),
              "Error Number: 6\nError found in ' :- Main() (Private Sub)'\nOverflow");
    // The demonstration bands are still drawn. The blue first band spans 0 to 1000 of 2500, which
    // covers the left end of the dial.
    EXPECT_EQ(pixelAt(dial, {ucDashboard::naturalSize().width() / 2.0 - 75, 148}),
              QColor(0, 0, 255));
}

TEST(ucDashboard, editCopyPutsThePictureOnTheClipboard) {
    ucDashboard dial;
    dial.resize(ucDashboard::naturalSize());
    // Placing text first shows that the copy replaces the clipboard's contents rather than adding
    // an image beside them.
    QGuiApplication::clipboard()->setText("old");
    dial.EditCopy();
    const QImage copied = QGuiApplication::clipboard()->image();
    ASSERT_FALSE(copied.isNull());
    EXPECT_EQ(copied.size(), ucDashboard::naturalSize());
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
}
