#pragma once

// Where the circuit's user coordinates land in a picture of any size. The circuit is drawn
// in a space 3000 units wide and 2000 high, origin top left, y downwards; a car is a circle
// of radius 20 units.

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <utility>
#include <vector>

namespace zun::race {

inline constexpr double kCircuitWidth = 3000;
inline constexpr double kCircuitHeight = 2000;
inline constexpr double kCarRadiusUnits = 20;

// A uniform scale and an offset from circuit units to picture pixels. The whole circuit
// space fits the picture and is centred in it, so circles stay round at any picture shape.
struct CircuitMapping {
    double scale = 1;  // pixels per unit
    double offsetX = 0;
    double offsetY = 0;

    QPointF toPicture(QPointF units) const {
        return {offsetX + units.x() * scale, offsetY + units.y() * scale};
    }
    double lengthToPicture(double units) const { return units * scale; }
    // The picture rectangle the circuit space occupies.
    QRectF circuitRect() const {
        return {offsetX, offsetY, kCircuitWidth * scale, kCircuitHeight * scale};
    }
};

// The mapping of the circuit space into a picture of the given size (empty picture: scale 0).
CircuitMapping fitCircuit(QSizeF picture);

// The straight lines of the track: one from each point to the next, in stored order. The
// track is open: n points give n - 1 lines, and none back from the last to the first.
std::vector<std::pair<QPointF, QPointF>> trackLines(const std::vector<QPointF>& points);

// The square enclosing a car's circle centred on a point, in circuit units.
QRectF carBounds(QPointF centre);

// Where finished cars stand, in circuit units: an area of its own beside the track's last
// point, towards the middle of the circuit, so a finisher is never mistaken for a car still
// on the start (a lap that looks closed ends where it began). One place per finisher, in
// finish order from the side nearest the finish, in rows of up to ten; the area stays inside
// the circuit space.
struct FinishArea {
    QRectF rect;                // the area, with room for a caption along its top
    std::vector<QPointF> cars;  // the finishers' places, in finish order
};
FinishArea finishArea(const std::vector<QPointF>& track, int finishers);

}  // namespace zun::race
