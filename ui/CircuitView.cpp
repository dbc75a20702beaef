/*
 * Paints the race circuit: the grass field fitted to the widget, the track as a thick polyline
 * with start and end flags, each car as a coloured disc, and a name tag for each named car.
 * setTrack and setCars store their data and schedule a repaint. paintEvent works everything out
 * again from these: where finished cars stand and where the tags go. It leaves the tag rectangles,
 * the crowded flag and the circuit rectangle in members to be read later.
 */
#include "ui/CircuitView.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "race/CircuitGeometry.h"
#include "race/LabelPlacement.h"
#include "ui/FinishAreaPainting.h"

namespace zun::ui {

namespace {

const QColor kGrass(222, 238, 214);
const QColor kOutside(246, 248, 244);
const QColor kRoad(74, 79, 87);
const QColor kCentreLine(250, 250, 250);

// Draws a square 2·cell wide centred on the point: plain green for the start, or a 4x4 chequer of
// cell/2 squares that exactly fills the 2·cell side.
void drawFlag(QPainter& p, QPointF at, double cell, bool chequered) {
    const QRectF box(at.x() - cell, at.y() - cell, 2 * cell, 2 * cell);
    p.setPen(QPen(QColor(30, 30, 30), 1));
    p.setBrush(chequered ? Qt::white : QColor(60, 170, 80));
    p.drawRect(box);
    if (chequered) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 30, 30));
        const double h = cell / 2;
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c) {
                if ((r + c) % 2 == 0) {
                    p.drawRect(QRectF(box.left() + c * h, box.top() + r * h, h, h));
                }
            }
        }
    }
}

}  // namespace

CircuitView::CircuitView(QWidget* parent) : QWidget(parent) {
    // Every paint fills the whole rectangle first, so Qt need not clear the background.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CircuitView::setTrack(std::vector<QPointF> points, int lineWidth) {
    track_ = std::move(points);
    trackLineWidth_ = lineWidth;
    update();
}

void CircuitView::setCars(std::vector<CircuitCar> cars) {
    cars_ = std::move(cars);
    update();
}

void CircuitView::clearPicture() {
    track_.clear();
    cars_.clear();
    update();
}

void CircuitView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), kOutside);
    // Reset before the early return, so a widget too small to draw on reports no tags.
    tagRects_.clear();
    tagsCrowded_ = false;
    const race::CircuitMapping map = race::fitCircuit(size());
    // With a non-positive scale nothing fits, and only the background is drawn.
    if (map.scale <= 0) {
        return;
    }
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF field = map.circuitRect();
    p.setPen(QPen(QColor(190, 210, 185), 1));
    p.setBrush(kGrass);
    p.drawRoundedRect(field.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);

    // Line widths are in design units and scale with the field: a field drawn at half the design
    // width halves them, but widthOf never goes below 1 pixel.
    const double lineScale = field.width() / kDesignWidth;
    const auto widthOf = [&](int lineWidth) { return std::max(1.0, lineWidth * lineScale); };

    // The track: straight lines from each point to the next, never back to the first.
    const auto lines = race::trackLines(track_);
    if (!lines.empty()) {
        QPen road(kRoad, widthOf(trackLineWidth_), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(road);
        p.setBrush(Qt::NoBrush);
        // The path starts at the first point and adds each segment's end, so the segments become
        // one stroke with round joins.
        QPainterPath path(map.toPicture(track_.front()));
        for (const auto& [from, to] : lines) {
            path.lineTo(map.toPicture(to));
        }
        p.drawPath(path);
        // The dashed centre line appears only on a road at least 6 pixels wide and is an eighth of
        // its width: a 16-pixel road gets a 2-pixel line.
        if (road.widthF() >= 6) {
            QPen centre(kCentreLine, std::max(1.0, road.widthF() / 8), Qt::DashLine);
            p.setPen(centre);
            p.drawPath(path);
        }
        const double cell = std::max(4.0, widthOf(trackLineWidth_) * 0.7);
        drawFlag(p, map.toPicture(track_.front()), cell, false);
        // A lap that ends elsewhere gets its chequered mark there; finishers have their area.
        if (QLineF(track_.front(), track_.back()).length() > 2 * race::kCarRadiusUnits) {
            drawFlag(p, map.toPicture(track_.back()), cell, true);
        }
    }

    // Finishers stand in their own area, in the order given, the others on their points.
    int finishers = 0;
    for (const CircuitCar& car : cars_) {
        finishers += car.finished ? 1 : 0;
    }
    const race::FinishArea finish = race::finishArea(track_, finishers);
    std::vector<QPointF> where;
    size_t nextPlace = 0;
    // Finished cars take the finish area's places in list order; if there are fewer places than
    // finishers, the rest stay on their own points.
    for (const CircuitCar& car : cars_) {
        where.push_back(map.toPicture(
            car.finished && nextPlace < finish.cars.size() ? finish.cars[nextPlace++] : car.at));
    }
    if (finishers > 0) {
        paintFinishArea(
            p,
            QRectF(map.toPicture(finish.rect.topLeft()), map.toPicture(finish.rect.bottomRight())),
            map.lengthToPicture(70));
    }

    // Where each car's disc reaches: the tags keep clear of it.
    const double r = map.lengthToPicture(race::kCarRadiusUnits);
    const auto outerOf = [&](const CircuitCar& car) { return r + widthOf(car.lineWidth) / 2; };
    std::vector<QRectF> discs;
    for (size_t k = 0; k < cars_.size(); ++k) {
        // The own car reaches 6 pixels further to cover its ring, drawn at outer + 4 with a
        // 2.5-pixel pen; the others get 2.
        const double reach = outerOf(cars_[k]) + (cars_[k].own ? 6 : 2);
        discs.push_back(QRectF(where[k].x() - reach, where[k].y() - reach, 2 * reach, 2 * reach));
    }
    // Sorting by position and then unique removes equal rectangles, leaving one disc for cars of
    // the same kind and line width on one point.
    std::sort(discs.begin(), discs.end(), [](const QRectF& a, const QRectF& b) {
        return std::pair(a.x(), a.y()) < std::pair(b.x(), b.y());
    });
    discs.erase(std::unique(discs.begin(), discs.end()), discs.end());

    // Name tags: never on top of each other and never off the circuit; cars that share a
    // point get theirs around it, joined by a line where they stand further off.
    const double namePixels = std::max(11.0, 13 * lineScale);
    QFont nameFont = font();
    nameFont.setPixelSize(static_cast<int>(namePixels));
    QFont ownFont = nameFont;
    ownFont.setBold(true);
    std::vector<race::LabelRequest> requests;
    std::vector<size_t> named;
    for (size_t k = 0; k < cars_.size(); ++k) {
        if (cars_[k].name.isEmpty()) {
            continue;
        }
        const QFontMetricsF fm(cars_[k].own ? ownFont : nameFont);
        // A tag is the text width plus 8 and the line height plus 2 pixels, measured in the bold
        // font for the own car.
        requests.push_back(
            {where[k], QSizeF(fm.horizontalAdvance(cars_[k].name) + 8, fm.height() + 2)});
        named.push_back(k);
    }
    // The labels follow the requests index for index, which is how named maps each tag back to its
    // car; tags stay 1 pixel inside the field.
    const race::LabelLayout layout =
        race::placeLabelsFitting(requests, discs, field.adjusted(1, 1, -1, -1), 2);

    // The lines to detached tags go under the cars.
    for (size_t i = 0; i < layout.labels.size(); ++i) {
        if (!layout.labels[i].detached) {
            continue;
        }
        const QRectF& tag = layout.labels[i].rect;
        const QPointF c = requests[i].anchor;
        QColor lead = cars_[named[i]].colour;
        lead.setAlpha(180);
        p.setPen(QPen(lead, 1.2));
        // The line runs from the car's centre to the nearest point of the tag, found by clamping
        // the centre into the tag's rectangle.
        p.drawLine(c, QPointF(std::clamp(c.x(), tag.left(), tag.right()),
                              std::clamp(c.y(), tag.top(), tag.bottom())));
    }

    // The cars, in the order given: later ones on top.
    for (size_t k = 0; k < cars_.size(); ++k) {
        const CircuitCar& car = cars_[k];
        const QPointF c = where[k];
        const double w = widthOf(car.lineWidth);
        const double outer = outerOf(car);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255));
        // A white halo 1.5 pixels beyond the outline keeps overlapping cars apart.
        p.drawEllipse(c, outer + 1.5, outer + 1.5);
        p.setPen(QPen(car.colour, w));
        p.setBrush(car.colour);
        p.drawEllipse(c, r, r);
        if (car.own) {
            p.setPen(QPen(QColor(20, 20, 20), 2.5));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(c, outer + 4, outer + 4);
        }
        if (car.finished) {
            paintFinishFlag(p, c, outer);
        }
    }

    tagRects_.clear();
    for (size_t i = 0; i < layout.labels.size(); ++i) {
        const CircuitCar& car = cars_[named[i]];
        const QRectF& tag = layout.labels[i].rect;
        p.setPen(QPen(car.own ? QColor(20, 20, 20) : car.colour, car.own ? 1.5 : 1.2));
        p.setBrush(car.own ? QColor(255, 236, 140) : QColor(255, 255, 255, 230));
        p.drawRoundedRect(tag, 4, 4);
        QFont f = car.own ? ownFont : nameFont;
        // The text shrinks with the layout's scale, but never below 1 pixel.
        f.setPixelSize(std::max(1, static_cast<int>(namePixels * layout.scale)));
        p.setFont(f);
        p.setPen(QColor(20, 20, 20));
        p.drawText(tag, Qt::AlignCenter, car.name);
        tagRects_.push_back(tag);
    }
    tagsCrowded_ = layout.crowded;
    // Updated only on a full paint; after the early return it keeps the previous field.
    circuitRect_ = field;
}

}  // namespace zun::ui
