#include "race/CircuitGeometry.h"

#include <algorithm>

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

QRectF carBounds(QPointF centre) {
    return {centre.x() - kCarRadiusUnits, centre.y() - kCarRadiusUnits, 2 * kCarRadiusUnits,
            2 * kCarRadiusUnits};
}

}  // namespace zun::race
