#include "ui/CircuitView.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <map>

#include "race/CircuitGeometry.h"

namespace zun::ui {

namespace {

const QColor kGrass(222, 238, 214);
const QColor kOutside(246, 248, 244);
const QColor kRoad(74, 79, 87);
const QColor kCentreLine(250, 250, 250);

// The stacking key of a car: cars on the same point share their name tags' column.
std::pair<long long, long long> spot(QPointF p) {
    return {static_cast<long long>(p.x() * 10), static_cast<long long>(p.y() * 10)};
}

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
    const race::CircuitMapping map = race::fitCircuit(size());
    if (map.scale <= 0) {
        return;
    }
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF field = map.circuitRect();
    p.setPen(QPen(QColor(190, 210, 185), 1));
    p.setBrush(kGrass);
    p.drawRoundedRect(field.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);

    const double lineScale = field.width() / kDesignWidth;
    const auto widthOf = [&](int lineWidth) { return std::max(1.0, lineWidth * lineScale); };

    // The track: straight lines from each point to the next, never back to the first.
    const auto lines = race::trackLines(track_);
    if (!lines.empty()) {
        QPen road(kRoad, widthOf(trackLineWidth_), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(road);
        p.setBrush(Qt::NoBrush);
        QPainterPath path(map.toPicture(track_.front()));
        for (const auto& [from, to] : lines) {
            path.lineTo(map.toPicture(to));
        }
        p.drawPath(path);
        if (road.widthF() >= 6) {
            QPen centre(kCentreLine, std::max(1.0, road.widthF() / 8), Qt::DashLine);
            p.setPen(centre);
            p.drawPath(path);
        }
        const double cell = std::max(4.0, widthOf(trackLineWidth_) * 0.7);
        drawFlag(p, map.toPicture(track_.front()), cell, false);
        drawFlag(p, map.toPicture(track_.back()), cell, true);
    }

    // The cars, in the order given: later ones on top.
    QFont nameFont = font();
    nameFont.setPixelSize(static_cast<int>(std::max(11.0, 13 * lineScale)));
    QFont ownFont = nameFont;
    ownFont.setBold(true);
    std::map<std::pair<long long, long long>, int> tagsAt;
    for (const CircuitCar& car : cars_) {
        const QPointF c = map.toPicture(car.at);
        const double r = map.lengthToPicture(race::kCarRadiusUnits);
        const double w = widthOf(car.lineWidth);
        const double outer = r + w / 2;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255));
        p.drawEllipse(c, outer + 1.5, outer + 1.5);
        p.setPen(QPen(car.colour, w));
        p.setBrush(car.colour);
        p.drawEllipse(c, r, r);
        if (car.own) {
            p.setPen(QPen(QColor(20, 20, 20), 2.5));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(c, outer + 4, outer + 4);
        }
    }
    // Name tags above the cars; tags of cars on one point stack upwards.
    for (const CircuitCar& car : cars_) {
        if (car.name.isEmpty()) {
            continue;
        }
        const QPointF c = map.toPicture(car.at);
        const double outer = map.lengthToPicture(race::kCarRadiusUnits) +
                             widthOf(car.lineWidth) / 2 + (car.own ? 6 : 2);
        const QFont& f = car.own ? ownFont : nameFont;
        const QFontMetricsF fm(f);
        const int level = tagsAt[spot(car.at)]++;
        QRectF tag(0, 0, fm.horizontalAdvance(car.name) + 8, fm.height() + 2);
        tag.moveCenter(QPointF(c.x(), c.y() - outer - tag.height() / 2 - level * tag.height()));
        // Keep the tag inside the picture.
        tag.moveLeft(std::clamp(tag.left(), 1.0, std::max(1.0, width() - tag.width() - 1)));
        tag.moveTop(std::clamp(tag.top(), 1.0, std::max(1.0, height() - tag.height() - 1)));
        p.setPen(QPen(car.own ? QColor(20, 20, 20) : QColor(150, 150, 150), 1));
        p.setBrush(car.own ? QColor(255, 236, 140) : QColor(255, 255, 255, 225));
        p.drawRoundedRect(tag, 4, 4);
        p.setFont(f);
        p.setPen(QColor(20, 20, 20));
        p.drawText(tag, Qt::AlignCenter, car.name);
    }
}

}  // namespace zun::ui
