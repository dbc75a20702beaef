#pragma once

// Where the name tags of the cars go on a picture, so that no two tags overlap even when
// many cars share a point (everybody stands on the start at first).

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <vector>

namespace zun::race {

struct LabelRequest {
    QPointF anchor;  // the car, in picture pixels
    QSizeF size;     // the tag's size in pixels
};

struct PlacedLabel {
    QRectF rect;
    // True when the tag stands away from its car, so the picture joins them with a line.
    bool detached = false;
    // True when no free place was found inside the bounds (the tag may overlap others).
    bool crowded = false;
};

// Places the tags in the order given (earlier tags get the nearer places): each on the
// nearest free cell of a grid around its car, above the car first, then beside it, then
// below, ring by ring outwards. A tag covers no other tag and no obstacle (the cars' discs)
// and stays inside bounds while there is room; `gap` pixels separate neighbouring tags. Tags
// of different cars then trade places where that uncrosses their leader lines. A tag with no
// free place is crowded: it stands above its car, moved inside bounds.
std::vector<PlacedLabel> placeLabels(const std::vector<LabelRequest>& labels,
                                     const std::vector<QRectF>& obstacles, const QRectF& bounds,
                                     double gap);

// placeLabels at the largest scale of the tags' sizes (1, 0.9, ... down to `smallest`) at
// which every tag finds a free place; `scale` tells the size the view draws them at. Only
// when even the smallest tags do not fit are some crowded (still inside bounds).
struct LabelLayout {
    std::vector<PlacedLabel> labels;
    double scale = 1;
    bool crowded = false;
};
LabelLayout placeLabelsFitting(const std::vector<LabelRequest>& labels,
                               const std::vector<QRectF>& obstacles, const QRectF& bounds,
                               double gap, double smallest = 0.5);

// True when the leader lines from each tag's car to its tag cross (each from the anchor to
// the tag's centre); leaders from one point never count as crossing.
bool leadersCross(const std::vector<LabelRequest>& labels, const std::vector<PlacedLabel>& placed);

// True when two of the rectangles overlap (touching edges do not count).
bool anyOverlap(const std::vector<QRectF>& rects);

}  // namespace zun::race
