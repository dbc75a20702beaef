/*
 * Draws a CircuitView at 480x320 and samples its pixels to check that the track is drawn as an
 * open line, that cars are drawn in their colours with later cars on top, and that clearPicture
 * returns the view to a blank picture. Circuit coordinates run up to about 3000x2000, and px
 * scales them by 0.16 to image pixels, so (1500, 100) lands at (240, 16).
 */
#include <gtest/gtest.h>

#include <QImage>

#include "ui/CircuitView.h"

using zun::ui::CircuitCar;
using zun::ui::CircuitView;

namespace {

// The picture at the circuit's own shape: 0.16 pixels per unit.
QImage render(CircuitView& view) {
    // 480x320 is 3000x2000 units at 0.16, which matches the factor used in px.
    view.resize(480, 320);
    return view.grab().toImage();
}

QPoint px(double x, double y) {
    // int() truncates, so a point such as 2900*0.16 = 464 lands exactly on its pixel.
    return QPoint(int(x * 0.16), int(y * 0.16));
}

}  // namespace

TEST(CircuitView, theTrackIsOpenAndCarsStandOnItInTheirColours) {
    CircuitView view;
    view.setTrack({{100, 100}, {2900, 100}, {2900, 1900}, {100, 1900}}, 10);
    CircuitCar leader{{2900, 1900}, QColor(0, 0, 255), "Ani", 10, false};
    view.setCars({leader});
    const QImage image = render(view);
    // Three pixels off the line's centre still fall on the road drawn at width 10, on both the top
    // edge and the right edge.
    const QColor road = image.pixelColor(px(1500, 100) + QPoint(0, -3));
    const QColor side = image.pixelColor(px(2900, 1000) + QPoint(-3, 0));
    // The middle of the left side is where a closing segment would run.
    const QColor closingSide = image.pixelColor(px(100, 1000));
    EXPECT_EQ(road, side);
    EXPECT_NE(closingSide, road);  // no line from the last point back to the first
    EXPECT_EQ(image.pixelColor(px(2900, 1900)), QColor(0, 0, 255));
}

TEST(CircuitView, aLaterCarOnTheSamePointIsDrawnOnTop) {
    CircuitView view;
    view.setTrack({{100, 1000}, {2900, 1000}}, 10);
    view.setCars({{{1500, 1000}, QColor(255, 0, 0), "Ani", 10, false},
                  {{1500, 1000}, QColor(0, 255, 0), "Budi", 10, true}});
    const QImage image = render(view);
    // Both cars stand on the same point, and the one listed last in setCars shows.
    EXPECT_EQ(image.pixelColor(px(1500, 1000)), QColor(0, 255, 0));
}

TEST(CircuitView, aClearedPictureShowsNeitherTrackNorCars) {
    CircuitView view;
    const QImage empty = render(view);
    view.setTrack({{100, 1000}, {2900, 1000}}, 10);
    view.setCars({{{1500, 1000}, QColor(255, 0, 0), "Ani", 10, false}});
    view.clearPicture();
    // A cleared view renders pixel for pixel like a view that never had a track.
    EXPECT_EQ(render(view), empty);
}
