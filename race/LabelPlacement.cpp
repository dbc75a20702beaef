/*
 * Places text tags near cars without overlapping obstacles or each other. For each tag in request
 * order, placeLabels tries grid offsets around its anchor in cost order and files each accepted
 * tag in a cell index. A tag with no free cell goes just above its car, clamped into bounds, and
 * is marked crowded. uncross then swaps pairs whose leader lines cross, and detached is recomputed
 * from the final centres. placeLabelsFitting retries with tags a tenth smaller each step until
 * none is crowded or the smallest scale is reached.
 */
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
    // Cells are at least one unit each way, so a zero-sized step never divides by zero.
    Buckets(double cellW, double cellH) : w_(std::max(1.0, cellW)), h_(std::max(1.0, cellH)) {}

    void add(const QRectF& r) {
        const size_t index = rects_.size();
        rects_.push_back(r);
        // The callback returns false, so forCells visits every cell the rectangle touches.
        forCells(r, [&](long long key) {
            cells_[key].push_back(index);
            return false;
        });
    }

    // Stops at the first filed rectangle that intersects; one filed in several cells may be tested
    // more than once.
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
        // Cell range from the floor of each edge: with w_ 50, left -10 and right 60 span cells -1
        // to 1.
        const long long x0 = static_cast<long long>(std::floor(r.left() / w_));
        const long long x1 = static_cast<long long>(std::floor(r.right() / w_));
        const long long y0 = static_cast<long long>(std::floor(r.top() / h_));
        const long long y1 = static_cast<long long>(std::floor(r.bottom() / h_));
        for (long long x = x0; x <= x1; ++x) {
            for (long long y = y0; y <= y1; ++y) {
                // Keys that coincide only merge cell lists; hits still tests each rectangle with
                // intersects.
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

// Whether segments p1-p2 and q1-q2 cross at a point inside both (a shared end does not).
bool segmentsCross(QPointF p1, QPointF p2, QPointF q1, QPointF q2) {
    const auto cross = [](QPointF o, QPointF a, QPointF b) {
        return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
    };
    const double d1 = cross(q1, q2, p1);
    const double d2 = cross(q1, q2, p2);
    const double d3 = cross(p1, p2, q1);
    const double d4 = cross(p1, p2, q2);
    // Strict signs: segments that only touch, or lie on one line, do not count as crossing.
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// The max keeps clamp's upper limit at or above its lower limit; a rectangle larger than bounds
// sticks to the left or top edge.
QRectF insideBounds(QRectF r, const QRectF& bounds) {
    r.moveLeft(
        std::clamp(r.left(), bounds.left(), std::max(bounds.left(), bounds.right() - r.width())));
    r.moveTop(
        std::clamp(r.top(), bounds.top(), std::max(bounds.top(), bounds.bottom() - r.height())));
    return r;
}

// Swaps the places of two tags of different cars whose leader lines cross, when both fit at
// the other's place: the two leaders then no longer cross and are shorter together.
void uncross(const std::vector<LabelRequest>& labels, std::vector<PlacedLabel>& placed,
             const std::vector<QRectF>& obstacles, const QRectF& bounds, double gap) {
    // Against obstacles the tag grows by half the gap, as in placeLabels. Against the other placed
    // tags, which are stored ungrown, it grows by the whole gap.
    const double half = gap / 2;
    const auto fits = [&](const QRectF& r, size_t i, size_t j) {
        if (!bounds.contains(r)) {
            return false;
        }
        const QRectF grown = r.adjusted(-half, -half, half, half);
        for (const QRectF& o : obstacles) {
            if (grown.intersects(o)) {
                return false;
            }
        }
        const QRectF wide = r.adjusted(-gap, -gap, gap, gap);
        for (size_t k = 0; k < placed.size(); ++k) {
            if (k != i && k != j && wide.intersects(placed[k].rect)) {
                return false;
            }
        }
        return true;
    };
    // At most six passes, and a pass with no swap ends the loop early.
    for (int pass = 0; pass < 6; ++pass) {
        bool swapped = false;
        for (size_t i = 0; i < placed.size(); ++i) {
            for (size_t j = i + 1; j < placed.size(); ++j) {
                // Crowded tags, and tags of cars on the same spot, are left where they are.
                if (placed[i].crowded || placed[j].crowded ||
                    labels[i].anchor == labels[j].anchor) {
                    continue;
                }
                const QPointF ci = placed[i].rect.center();
                const QPointF cj = placed[j].rect.center();
                if (!segmentsCross(labels[i].anchor, ci, labels[j].anchor, cj)) {
                    continue;
                }
                QRectF ri(QPointF(), labels[i].size);
                QRectF rj(QPointF(), labels[j].size);
                ri.moveCenter(cj);
                rj.moveCenter(ci);
                // The swapped pair must also keep the gap from each other, since the two tags may
                // differ in size.
                if (ri.adjusted(-gap, -gap, gap, gap).intersects(rj) || !fits(ri, i, j) ||
                    !fits(rj, i, j)) {
                    continue;
                }
                placed[i].rect = ri;
                placed[j].rect = rj;
                swapped = true;
            }
        }
        if (!swapped) {
            break;
        }
    }
}

}  // namespace

std::vector<PlacedLabel> placeLabels(const std::vector<LabelRequest>& labels,
                                     const std::vector<QRectF>& obstacles, const QRectF& bounds,
                                     double gap) {
    std::vector<PlacedLabel> placed;
    if (labels.empty()) {
        return placed;
    }
    // The steps come from the largest tag, so one grid serves every tag.
    double maxW = 0;
    double maxH = 0;
    for (const LabelRequest& l : labels) {
        maxW = std::max(maxW, l.size.width());
        maxH = std::max(maxH, l.size.height());
    }
    const double stepX = maxW + gap;
    const double stepY = maxH + gap;
    // Enough rings to reach across the bounds, plus one: bounds 1000 by 600 with steps 110 by 40
    // give max(9.09, 15), so ceil gives 15, and 16 rings.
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
            // The candidate grows by half the gap. Earlier tags are filed grown by half too, while
            // obstacles are filed ungrown, so tags keep a whole gap from each other and half a gap
            // from obstacles.
            if (taken.hits(r.adjusted(-half, -half, half, half))) {
                continue;
            }
            result.rect = r;
            // Provisional only: it is recomputed after uncross.
            result.detached = std::abs(o.i) > 1 || std::abs(o.j) > 1;
            found = true;
            break;
        }
        if (!found) {
            // The fallback sits one step above the car, clamped into bounds, and may overlap
            // others.
            result.rect = insideBounds(centredAt(l.anchor + QPointF(0, -stepY), l.size), bounds);
            result.crowded = true;
            result.detached = false;
        }
        // Crowded tags are filed as well, so later tags keep clear of them.
        taken.add(result.rect.adjusted(-half, -half, half, half));
        placed.push_back(result);
    }
    uncross(labels, placed, obstacles, bounds, gap);
    // A tag more than one cell away from its car is joined to it by a line.
    for (size_t k = 0; k < placed.size(); ++k) {
        const QPointF d = placed[k].rect.center() - labels[k].anchor;
        // 1.5 steps separates a neighbouring cell, whose centre is one step away, from cells
        // farther out, even after a swap moved tags off the grid.
        placed[k].detached =
            !placed[k].crowded && (std::abs(d.x()) > 1.5 * stepX || std::abs(d.y()) > 1.5 * stepY);
    }
    return placed;
}

LabelLayout placeLabelsFitting(const std::vector<LabelRequest>& labels,
                               const std::vector<QRectF>& obstacles, const QRectF& bounds,
                               double gap, double smallest) {
    LabelLayout layout;
    for (int step = 0;; ++step) {
        // Scales run 1.0, 0.9, 0.8 and so on down to smallest, and the gap shrinks with them:
        // smallest 0.65 ends after 0.7 with 0.65.
        const double scale = std::max(smallest, 1.0 - 0.1 * step);
        std::vector<LabelRequest> sized = labels;
        for (LabelRequest& l : sized) {
            l.size = QSizeF(l.size.width() * scale, l.size.height() * scale);
        }
        layout.labels = placeLabels(sized, obstacles, bounds, gap * scale);
        layout.scale = scale;
        layout.crowded = std::any_of(layout.labels.begin(), layout.labels.end(),
                                     [](const PlacedLabel& p) { return p.crowded; });
        // The first layout with no crowded tag is returned, or else the one at the smallest scale,
        // crowded or not.
        if (!layout.crowded || scale <= smallest) {
            return layout;
        }
    }
}

bool leadersCross(const std::vector<LabelRequest>& labels, const std::vector<PlacedLabel>& placed) {
    for (size_t i = 0; i < placed.size(); ++i) {
        for (size_t j = i + 1; j < placed.size(); ++j) {
            // Pairs sharing an anchor are skipped as in uncross, but crowded tags are included
            // here.
            if (labels[i].anchor != labels[j].anchor &&
                segmentsCross(labels[i].anchor, placed[i].rect.center(), labels[j].anchor,
                              placed[j].rect.center())) {
                return true;
            }
        }
    }
    return false;
}

bool anyOverlap(const std::vector<QRectF>& rects) {
    // Pairwise test over all rectangles, quadratic in their count.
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
