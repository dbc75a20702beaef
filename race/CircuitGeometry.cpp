#include "race/CircuitGeometry.h"

#include <algorithm>
#include <cmath>

namespace zun::race {

CircuitMapping fitCircuit(QSizeF picture) {
    CircuitMapping m;
    if (picture.width() <= 0 || picture.height() <= 0) {
        m.scale = 0;
        return m;
    }
    m.scale = std::min(picture.width() / kCircuitWidth, picture.height() / kCircuitHeight);
    m.offsetX = (picture.width() - kCircuitWidth * m.scale) / 2.0;
    m.offsetY = (picture.height() - kCircuitHeight * m.scale) / 2.0;
    return m;
}

std::vector<std::pair<QPointF, QPointF>> trackLines(const std::vector<QPointF>& points) {
    std::vector<std::pair<QPointF, QPointF>> lines;
    for (size_t i = 1; i < points.size(); ++i) {
        lines.emplace_back(points[i - 1], points[i]);
    }
    return lines;
}

FinishArea finishArea(const std::vector<QPointF>& track, int finishers) {
    FinishArea area;
    if (track.empty()) {
        return area;
    }
    constexpr double kPlace = 2.8 * kCarRadiusUnits;  // one car and room around it
    constexpr double kCaption = 70;                   // the caption's band along the top
    constexpr double kAway = 120;                     // from the finish point to the area
    constexpr double kMargin = 20;
    const int n = std::max(1, finishers);
    // At least four by two, so the area reads as one even for the first finisher.
    const int columns = std::min(10, std::max(4, static_cast<int>(std::ceil(std::sqrt(n)))));
    const int rows = std::max(2, (n + columns - 1) / columns);
    const double w = columns * kPlace;
    const double h = rows * kPlace + kCaption;

    // Towards the middle of the circuit: the finish usually lies on its outer edge.
    const QPointF finish = track.back();
    QPointF middle;
    for (const QPointF& p : track) {
        middle += p;
    }
    middle /= static_cast<double>(track.size());
    QPointF d = middle - finish;
    const double length = std::hypot(d.x(), d.y());
    d = length > 1 ? d / length : QPointF(0, 1);
    // The centre stands far enough along d that the area keeps kAway from the finish.
    const double reach = std::abs(d.x()) * w / 2 + std::abs(d.y()) * h / 2;
    QRectF r(0, 0, w, h);
    r.moveCenter(finish + d * (kAway + reach));
    r.moveLeft(std::clamp(r.left(), kMargin, kCircuitWidth - kMargin - w));
    r.moveTop(std::clamp(r.top(), kMargin, kCircuitHeight - kMargin - h));
    area.rect = r;
    for (int k = 0; k < finishers; ++k) {
        const int row = k / columns;
        const int column = k % columns;
        area.cars.emplace_back(r.left() + (column + 0.5) * kPlace,
                               r.top() + kCaption + (row + 0.5) * kPlace);
    }
    // The first to finish nearest the finish.
    const auto away = [&](QPointF p) { return std::hypot(p.x() - finish.x(), p.y() - finish.y()); };
    std::stable_sort(area.cars.begin(), area.cars.end(),
                     [&](QPointF a, QPointF b) { return away(a) < away(b); });
    return area;
}

QRectF carBounds(QPointF centre) {
    return {centre.x() - kCarRadiusUnits, centre.y() - kCarRadiusUnits, 2 * kCarRadiusUnits,
            2 * kCarRadiusUnits};
}

}  // namespace zun::race
