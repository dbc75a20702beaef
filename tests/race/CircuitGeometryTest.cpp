/*
 * Checks the circuit geometry. trackLines joins consecutive points, and fitCircuit maps circuit
 * units to a picture with one uniform scale, centring the circuit. carBounds gives a car's square,
 * and finishArea places finishers in a rectangle clear of the track and the start.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "race/CircuitGeometry.h"

using namespace zun::race;

// The last point is not joined back to the first, so four points give three segments.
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
    // Both 480/3000 and 320/2000 are 0.16, so there is no offset, and a radius of 20 units becomes
    // 3.2.
    const CircuitMapping m = fitCircuit(QSizeF(480, 320));
    EXPECT_DOUBLE_EQ(m.scale, 0.16);
    EXPECT_EQ(m.toPicture({0, 0}), QPointF(0, 0));
    EXPECT_EQ(m.toPicture({3000, 2000}), QPointF(480, 320));
    EXPECT_DOUBLE_EQ(m.lengthToPicture(kCarRadiusUnits), 3.2);
}

TEST(CircuitGeometry, aPictureOfAnotherShapeKeepsCirclesRoundAndCentresTheCircuit) {
    // Twice as wide as the circuit's shape: the height decides and the sides stay empty.
    const CircuitMapping wide = fitCircuit(QSizeF(1200, 400));
    // The scale is min(1200/3000, 400/2000) = 0.2. The circuit is then 600 wide, leaving 300 empty
    // on each side.
    EXPECT_DOUBLE_EQ(wide.scale, 0.2);
    EXPECT_EQ(wide.toPicture({0, 0}), QPointF(300, 0));
    EXPECT_EQ(wide.toPicture({1500, 1000}), QPointF(600, 200));
    const CircuitMapping tall = fitCircuit(QSizeF(300, 1000));
    // Here the scale is min(300/3000, 1000/2000) = 0.1, giving a height of 200 and a top offset of
    // (1000 - 200) / 2 = 400, so (3000, 2000) maps to (300, 600). A zero-width picture gives scale
    // 0.
    EXPECT_DOUBLE_EQ(tall.scale, 0.1);
    EXPECT_EQ(tall.toPicture({3000, 2000}), QPointF(300, 600));
    EXPECT_EQ(fitCircuit(QSizeF(0, 100)).scale, 0);
}

TEST(CircuitGeometry, aCarIsACircleOfRadiusTwentyUnits) {
    // The square reaches kCarRadiusUnits to each side of the centre.
    EXPECT_EQ(carBounds({2900, 1900}), QRectF(2880, 1880, 40, 40));
}

namespace {

// A lap like the stored circuits: an oval of 60 points that ends where it starts.
std::vector<QPointF> ovalLap() {
    // Dividing by 59 puts point 59 at angle 2π, on top of point 0, so the lap closes.
    std::vector<QPointF> points;
    for (int i = 0; i < 60; ++i) {
        const double a = 2 * M_PI * i / 59.0;
        points.emplace_back(1500 + 1250 * std::cos(a), 1000 + 750 * std::sin(a));
    }
    return points;
}

}  // namespace

// Finishers stand apart from the start, never on the track, each on a place of its own.
TEST(CircuitGeometry, finishersStandInAnAreaOfTheirOwnAwayFromTheStart) {
    const std::vector<QPointF> lap = ovalLap();
    const QPointF start = lap.front();
    ASSERT_LT(std::hypot(lap.back().x() - start.x(), lap.back().y() - start.y()), 1e-6);
    // For each count, the area must lie inside the circuit space and more than 60 units from the
    // start. It must contain no track point and each car whole, keep cars at least two radii
    // apart, and put the first finisher nearest the start.
    for (const int n : {1, 5, 30, 100}) {
        const FinishArea area = finishArea(lap, n);
        ASSERT_EQ(area.cars.size(), static_cast<size_t>(n));
        EXPECT_TRUE(QRectF(0, 0, kCircuitWidth, kCircuitHeight).contains(area.rect)) << n;
        EXPECT_FALSE(area.rect.adjusted(-60, -60, 60, 60).contains(start)) << n;
        for (const QPointF& p : lap) {
            EXPECT_FALSE(area.rect.contains(p))
                << n << " covers the track at " << p.x() << "," << p.y();
        }
        for (size_t i = 0; i < area.cars.size(); ++i) {
            EXPECT_TRUE(area.rect.contains(carBounds(area.cars[i]))) << n;
            for (size_t j = i + 1; j < area.cars.size(); ++j) {
                const QPointF d = area.cars[i] - area.cars[j];
                EXPECT_GE(std::hypot(d.x(), d.y()), 2 * kCarRadiusUnits) << n;
            }
        }
        // The first finisher stands nearest the finish.
        const auto toStart = [&](QPointF p) {
            return std::hypot(p.x() - start.x(), p.y() - start.y());
        };
        for (const QPointF& p : area.cars) {
            EXPECT_LE(toStart(area.cars.front()), toStart(p) + 1e-6) << n;
        }
    }
    // A finish at the edge of the circuit space keeps its area inside.
    const FinishArea corner = finishArea({{2990, 1990}}, 100);
    EXPECT_TRUE(QRectF(0, 0, kCircuitWidth, kCircuitHeight).contains(corner.rect));
    EXPECT_TRUE(finishArea({}, 3).cars.empty());
}
