#include <gtest/gtest.h>

#include "race/CircuitGeometry.h"

using namespace zun::race;

TEST(CircuitGeometry, fourPointsInStoredOrderDrawThreeSidesOfARectangle) {
    const std::vector<QPointF> points = {{100, 100}, {2900, 100}, {2900, 1900}, {100, 1900}};
    const auto lines = trackLines(points);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], std::make_pair(QPointF(100, 100), QPointF(2900, 100)));
    EXPECT_EQ(lines[1], std::make_pair(QPointF(2900, 100), QPointF(2900, 1900)));
    EXPECT_EQ(lines[2], std::make_pair(QPointF(2900, 1900), QPointF(100, 1900)));
}

TEST(CircuitGeometry, aTrackOfOneOrNoPointDrawsNoLine) {
    EXPECT_TRUE(trackLines({}).empty());
    EXPECT_TRUE(trackLines({{5, 5}}).empty());
}

TEST(CircuitGeometry, theCircuitSpaceFillsAPictureOfItsShapeExactly) {
    const CircuitMapping m = fitCircuit(QSizeF(480, 320));
    EXPECT_DOUBLE_EQ(m.scale, 0.16);
    EXPECT_EQ(m.toPicture({0, 0}), QPointF(0, 0));
    EXPECT_EQ(m.toPicture({3000, 2000}), QPointF(480, 320));
    EXPECT_DOUBLE_EQ(m.lengthToPicture(kCarRadiusUnits), 3.2);
}

TEST(CircuitGeometry, aPictureOfAnotherShapeKeepsCirclesRoundAndCentresTheCircuit) {
    // Twice as wide as the circuit's shape: the height decides and the sides stay empty.
    const CircuitMapping wide = fitCircuit(QSizeF(1200, 400));
    EXPECT_DOUBLE_EQ(wide.scale, 0.2);
    EXPECT_EQ(wide.toPicture({0, 0}), QPointF(300, 0));
    EXPECT_EQ(wide.toPicture({1500, 1000}), QPointF(600, 200));
    const CircuitMapping tall = fitCircuit(QSizeF(300, 1000));
    EXPECT_DOUBLE_EQ(tall.scale, 0.1);
    EXPECT_EQ(tall.toPicture({3000, 2000}), QPointF(300, 600));
    EXPECT_EQ(fitCircuit(QSizeF(0, 100)).scale, 0);
}

TEST(CircuitGeometry, aCarIsACircleOfRadiusTwentyUnits) {
    EXPECT_EQ(carBounds({2900, 1900}), QRectF(2880, 1880, 40, 40));
}
