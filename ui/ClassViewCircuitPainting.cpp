// The class view's circuit: the track, the finish area and the cars with their tags.
#include "ui/ClassView.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>

#include "config/Long2Time.h"
#include "race/CircuitGeometry.h"
#include "race/LabelPlacement.h"
#include "race/Podium.h"
#include "ui/ClassViewLook.h"
#include "ui/FinishAreaPainting.h"

namespace zun::ui {

// Paints the circuit panel from the logic's state. As side effects it appends each drawn tag
// rectangle to tagRects_ and sets tagsCrowded_ and fieldRect_, all in the painter's scaled units;
// paintEvent clears these before the call and converts them to widget pixels after it.
void ClassView::paintCircuit(QPainter& p, const QRectF& area) {
    const race::ClassViewState& st = logic_.state();
    p.setPen(QPen(QColor(205, 212, 222), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(area, 10, 10);
    const QRectF inner = area.adjusted(12, 12, -12, -12);
    race::CircuitMapping map = race::fitCircuit(inner.size());
    // A non-positive scale means nothing could be fitted, so only the white frame is painted and
    // the tag and field members keep the values paintEvent cleared.
    if (map.scale <= 0) {
        return;
    }
    // The mapping was fitted to a size only, so it is shifted onto the inset panel here, before
    // any point is converted.
    map.offsetX += inner.left();
    map.offsetY += inner.top();
    const QRectF field = map.circuitRect();
    p.setPen(Qt::NoPen);
    p.setBrush(kGrass);
    p.drawRoundedRect(field, 8, 8);

    const auto toPicture = [&](const race::CircuitPoint& c) {
        return map.toPicture(QPointF(c.x, c.y));
    };
    // The road grows with the field, a ninety-fifth of its width, but is never thinner than 8; a
    // 1900-wide field gives 20.
    const double road = std::max(8.0, field.width() / 95);
    if (st.track.size() > 1) {
        QPainterPath path(toPicture(st.track.front()));
        for (size_t i = 1; i < st.track.size(); ++i) {
            path.lineTo(toPicture(st.track[i]));
        }
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kRoad, road, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(path);
        // A second pass over the same path draws a thin dashed centre line, an eighth of the road
        // width and at least 1.
        p.setPen(QPen(QColor(250, 250, 250), std::max(1.0, road / 8), Qt::DashLine));
        p.drawPath(path);
    }
    // The track in circuit units, because finishArea works in those units; its results are
    // converted through map afterwards.
    std::vector<QPointF> lap;
    for (const race::CircuitPoint& c : st.track) {
        lap.emplace_back(c.x, c.y);
    }
    if (!lap.empty()) {
        // The start; where the lap ends elsewhere, a chequered mark there too.
        const QPointF start = map.toPicture(lap.front());
        const double cell = road * 1.6;
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(60, 170, 80));
        p.drawRect(QRectF(start.x() - cell / 2, start.y() - cell / 2, cell, cell));
        const QPointF end = map.toPicture(lap.back());
        // The chequer is drawn only when the lap's end lies more than one cell from its start, so
        // a closed loop shows just the green start square; with road 20 the cell is 32.
        if (QLineF(start, end).length() > cell) {
            drawChequer(p, QRectF(end.x() - cell / 2, end.y() - cell / 2, cell, cell));
        }
    }
    if (st.track.empty()) {
        p.setPen(kMuted);
        p.setFont(sized(font(), 28));
        p.drawText(field, Qt::AlignCenter, QStringLiteral("Menunggu data sirkuit…"));
    }

    // Cars: finishers in the finish area in finish order, the others on their points.
    const double radius = std::max(11.0, map.lengthToPicture(race::kCarRadiusUnits));
    std::vector<const race::ClassLine*> cars;
    int finishers = 0;
    // Only lines with a position become cars. Finishers are counted among them so that finishArea
    // can lay out a slot for each.
    for (const race::ClassLine& line : st.lines) {
        if (line.at) {
            cars.push_back(&line);
            finishers += line.finished ? 1 : 0;
        }
    }
    const race::FinishArea finish = race::finishArea(lap, finishers);
    std::vector<QPointF> where;
    size_t nextPlace = 0;
    // Finishers take finish-area slots in the order they appear in st.lines; a finisher beyond the
    // last slot stays on its own point. where[k] belongs to cars[k].
    for (const race::ClassLine* line : cars) {
        where.push_back(line->finished && nextPlace < finish.cars.size()
                            ? map.toPicture(finish.cars[nextPlace++])
                            : toPicture(*line->at));
    }
    if (finishers > 0) {
        const QRectF a = finish.rect;
        paintFinishArea(p, QRectF(map.toPicture(a.topLeft()), map.toPicture(a.bottomRight())),
                        map.lengthToPicture(70));
    }
    // Tags: number and initials, never on top of each other and never off the circuit.
    const QFont fullFont = sized(font(), 19, true);
    const QFontMetricsF fm(fullFont);
    const double swatch = 12;
    std::vector<race::LabelRequest> requests;
    std::vector<QRectF> discs;
    // Each tag request is sized for its label plus swatch and padding, and each disc is grown by 2
    // so tags keep a gap from the car. requests, discs before sorting, cars and where share one
    // index, which the loops below rely on.
    for (size_t k = 0; k < cars.size(); ++k) {
        const QPointF c = where[k];
        requests.push_back(
            {c, QSizeF(fm.horizontalAdvance(cars[k]->label) + swatch + 18, fm.height() + 6)});
        discs.push_back(
            QRectF(c.x() - radius - 2, c.y() - radius - 2, 2 * radius + 4, 2 * radius + 4));
    }
    // Several cars on one point are one disc: it is an obstacle once.
    std::sort(discs.begin(), discs.end(), [](const QRectF& a, const QRectF& b) {
        return std::pair(a.x(), a.y()) < std::pair(b.x(), b.y());
    });
    discs.erase(std::unique(discs.begin(), discs.end()), discs.end());
    // Tags must stay inside the field inset by 2. The layout's scale t is then applied to the
    // font, border, swatch and padding, so the drawing matches the sizes that were placed.
    const race::LabelLayout layout =
        race::placeLabelsFitting(requests, discs, field.adjusted(2, 2, -2, -2), 4);
    const double t = layout.scale;
    const QFont tagFont = sized(font(), 19 * t, true);
    // The lines to detached tags go under the cars.
    for (size_t i = 0; i < layout.labels.size(); ++i) {
        if (!layout.labels[i].detached) {
            continue;
        }
        const QRectF& tag = layout.labels[i].rect;
        const QPointF c = requests[i].anchor;
        QColor lead = colourOf(cars[i]->colour);
        lead.setAlpha(170);
        p.setPen(QPen(lead, 1.6));
        p.drawLine(c, QPointF(std::clamp(c.x(), tag.left(), tag.right()),
                              std::clamp(c.y(), tag.top(), tag.bottom())));
    }
    // The test k-- > 0 counts down from the last index to 0 without wrapping the unsigned size_t.
    for (size_t k = cars.size(); k-- > 0;) {  // the leaders on top, so they are drawn last
        const QColor colour = colourOf(cars[k]->colour);
        p.setPen(QPen(Qt::white, 3));
        p.setBrush(colour);
        p.drawEllipse(where[k], radius, radius);
        if (cars[k]->finished) {
            paintFinishFlag(p, where[k], radius);
        }
    }

    // Tags are painted last, over every car and lead. The border is inset by half its 3*t pen
    // width so the stroke stays inside the placed rectangle.
    for (size_t i = 0; i < layout.labels.size(); ++i) {
        const race::ClassLine& line = *cars[i];
        const QColor colour = colourOf(line.colour);
        const QRectF& tag = layout.labels[i].rect;
        p.setPen(QPen(colour, 3 * t));
        p.setBrush(QColor(255, 255, 255, 240));
        p.drawRoundedRect(tag.adjusted(1.5 * t, 1.5 * t, -1.5 * t, -1.5 * t), 6 * t, 6 * t);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(QPointF(tag.left() + (8 + swatch / 2) * t, tag.center().y()), swatch / 2 * t,
                      swatch / 2 * t);
        p.setPen(kInk);
        p.setFont(tagFont);
        p.drawText(tag.adjusted((swatch + 12) * t, 0, -4 * t, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   line.label);
        tagRects_.push_back(tag);
    }
    tagsCrowded_ = layout.crowded;
    fieldRect_ = field;
}

}  // namespace zun::ui
