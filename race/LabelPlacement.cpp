#include "race/LabelPlacement.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace zun::race {
namespace {

// Rectangles filed by the coarse cells they touch, so a candidate is checked only against
// its neighbours.
class Buckets {
  public:
    Buckets(double cellW, double cellH) : w_(std::max(1.0, cellW)), h_(std::max(1.0, cellH)) {}

    void add(const QRectF& r) {
        const size_t index = rects_.size();
        rects_.push_back(r);
        forCells(r, [&](long long key) {
            cells_[key].push_back(index);
            return false;
        });
    }

    bool hits(const QRectF& r) const {
        return forCells(r, [&](long long key) {
            const auto it = cells_.find(key);
            if (it == cells_.end()) {
                return false;
            }
            for (size_t i : it->second) {
                if (r.intersects(rects_[i])) {
                    return true;
                }
            }
            return false;
        });
    }

  private:
    template <typename Fn>
    bool forCells(const QRectF& r, Fn fn) const {
        const long long x0 = static_cast<long long>(std::floor(r.left() / w_));
        const long long x1 = static_cast<long long>(std::floor(r.right() / w_));
        const long long y0 = static_cast<long long>(std::floor(r.top() / h_));
        const long long y1 = static_cast<long long>(std::floor(r.bottom() / h_));
        for (long long x = x0; x <= x1; ++x) {
            for (long long y = y0; y <= y1; ++y) {
                if (fn(x * 1000003LL + y)) {
                    return true;
                }
            }
        }
        return false;
    }

    double w_;
    double h_;
    std::vector<QRectF> rects_;
    std::unordered_map<long long, std::vector<size_t>> cells_;
};

struct Offset {
    int i = 0;
    int j = 0;
    double cost = 0;
};

// The grid cells around a car in the order they are tried.
std::vector<Offset> offsetsUpTo(int rings, double stepX, double stepY) {
    std::vector<Offset> all;
    for (int j = -rings; j <= rings; ++j) {
        for (int i = -rings; i <= rings; ++i) {
            if (i == 0 && j == 0) {
                continue;  // a tag never covers its own car
            }
            const double dx = i * stepX;
            const double dy = j * stepY;
            // Above reads best, beside next, below last.
            const double side = j < 0 ? 1.0 : j == 0 ? 1.15 : 1.3;
            all.push_back({i, j, std::sqrt(dx * dx + dy * dy) * side});
        }
    }
    std::stable_sort(all.begin(), all.end(),
                     [](const Offset& a, const Offset& b) { return a.cost < b.cost; });
    return all;
}

QRectF centredAt(QPointF c, QSizeF s) {
    return {c.x() - s.width() / 2, c.y() - s.height() / 2, s.width(), s.height()};
}

}  // namespace

std::vector<PlacedLabel> placeLabels(const std::vector<LabelRequest>& labels,
                                     const std::vector<QRectF>& obstacles, const QRectF& bounds,
                                     double gap) {
    std::vector<PlacedLabel> placed;
    if (labels.empty()) {
        return placed;
    }
    double maxW = 0;
    double maxH = 0;
    for (const LabelRequest& l : labels) {
        maxW = std::max(maxW, l.size.width());
        maxH = std::max(maxH, l.size.height());
    }
    const double stepX = maxW + gap;
    const double stepY = maxH + gap;
    const int rings =
        static_cast<int>(std::ceil(std::max(bounds.width() / std::max(1.0, stepX),
                                            bounds.height() / std::max(1.0, stepY)))) +
        1;
    const std::vector<Offset> offsets = offsetsUpTo(rings, stepX, stepY);

    Buckets taken(stepX, stepY);
    for (const QRectF& o : obstacles) {
        taken.add(o);
    }
    // Tags keep `gap` from each other: each is filed grown by half the gap on every side.
    const double half = gap / 2;
    for (const LabelRequest& l : labels) {
        PlacedLabel result;
        bool found = false;
        for (const Offset& o : offsets) {
            const QRectF r = centredAt(l.anchor + QPointF(o.i * stepX, o.j * stepY), l.size);
            if (!bounds.contains(r)) {
                continue;
            }
            if (taken.hits(r.adjusted(-half, -half, half, half))) {
                continue;
            }
            result.rect = r;
            result.detached = std::abs(o.i) > 1 || std::abs(o.j) > 1;
            found = true;
            break;
        }
        if (!found) {
            result.rect = centredAt(l.anchor + QPointF(0, -stepY), l.size);
            result.crowded = true;
            result.detached = false;
        }
        taken.add(result.rect.adjusted(-half, -half, half, half));
        placed.push_back(result);
    }
    return placed;
}

bool anyOverlap(const std::vector<QRectF>& rects) {
    for (size_t a = 0; a < rects.size(); ++a) {
        for (size_t b = a + 1; b < rects.size(); ++b) {
            if (rects[a].intersects(rects[b])) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace zun::race
